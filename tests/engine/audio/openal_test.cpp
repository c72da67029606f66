#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

using namespace engine;

namespace {
// OpenAL Soft reads ALSOFT_DRIVERS once, when the process first opens a device; a test that needs
// a given driver list can only have it in a process where no device was opened before.
bool g_openedBefore = false;
void SetDrivers(const char* list) {
    setenv("ALSOFT_DRIVERS", list, 1);
}
bool DriversFixedAlready() { return std::exchange(g_openedBefore, true); }
}  // namespace

// Whatever the machine has (a sound card, a server, or nothing), opening the output either gives a
// working backend or says why not; a played clip then reports itself playing.
TEST(OpenALBackend, OpensTheDefaultDeviceOrReportsThatThereIsNone) {
    g_openedBefore = true;
    std::string error;
    auto backend = OpenALBackend::Open(&error);
    if (!backend) {
        EXPECT_FALSE(error.empty());
        GTEST_SKIP() << "no sound device here: " << error;
    }
    EXPECT_EQ(backend->name().rfind("OpenAL", 0), 0u);
    auto clip = AudioClip::Create("tone", std::vector<float>(22050, 0.0f), 1, 22050);
    auto voice = backend->CreateVoice();
    backend->SetClip(voice, clip);
    backend->SetVolume(voice, 0.0f);
    backend->SetPitch(voice, -3.0f);  // clamped, not an error
    backend->SetSpatial(voice, true, 1.0f, 50.0f);
    backend->SetPosition(voice, {1, 2, 3});
    backend->SetListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    backend->Play(voice);
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->Pause(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
    backend->Resume(voice);
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
    backend->DestroyVoice(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));  // unknown voices are simply silent
}

// A windowed run without a sound device falls back to silence with one log line.
TEST(OpenALBackend, AWindowedRunWithoutADeviceRunsSilent) {
    // OpenAL Soft's driver list: "none" of the real outputs, so opening fails.
    SetDrivers("-alsa,-pulse,-oss,-jack,-portaudio,-sndio,-wave,-null,-sdl2,-pipewire");
    g_openedBefore = true;
    Application::SetHeadless(false);
    AudioSystem::instance().ResetBackend();
    engine::testing::LogCapture log;
    AudioBackend& b = AudioSystem::instance().backend();
    if (b.name() == "null") {
        EXPECT_EQ(log.Count("the game runs without sound"), 1);
    } else {
        EXPECT_EQ(b.name().rfind("OpenAL", 0), 0u);  // this OpenAL build ignored the list
    }
    AudioSystem::instance().backend();
    EXPECT_LE(log.Count("the game runs without sound"), 1);
}

// OpenAL Soft's own silent output runs the real backend on any machine: sources through the
// engine's AudioSource, with the backend chosen by the audio system for a windowed run.
TEST(OpenALBackend, SourcesPlayThroughOpenALSoftsSilentOutput) {
    if (DriversFixedAlready())
        GTEST_SKIP() << "OpenAL Soft took its driver list from an earlier test of this process; run alone (as ctest does)";
    SetDrivers("null");
    engine::testing::TestWorld tw;
    Application::SetHeadless(false);
    AudioSystem::instance().ResetBackend();
    ASSERT_EQ(AudioSystem::instance().backend().name().rfind("OpenAL", 0), 0u);
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->SetClip(AudioClip::Create("stereo", std::vector<float>(2 * 4410, 0.0f), 2, 44100));
    s->SetSpatialBlend(1.0f);
    s->SetLoop(true);
    s->Play();
    tw.Step(3);
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    // Quitting closes the device; what is left plays on, silently.
    s->Play();
    Application::NotifyQuitting();
    EXPECT_EQ(AudioSystem::instance().backend().name(), "null");
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    tw.Step();
    EXPECT_TRUE(s->isPlaying());
}
