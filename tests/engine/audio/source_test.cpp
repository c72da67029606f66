/*
 * Drives AudioSource and AudioListener through the null backend, which keeps a readable record of
 * each voice instead of making sound. A test sets up a source, calls Play and advances time with
 * tw.Step, 0.02 s a frame. It then compares what the source reports with what reached the voice,
 * found through voiceId(). Pause and volume on AudioListener are static and act on the whole
 * output, not on one source.
 */
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Clips at 1000 samples per second, so lengths are exact in milliseconds.
std::shared_ptr<AudioClip> Clip(float seconds) {
    // Rounding instead of truncating keeps a float product just under a whole number from losing a
    // sample: 0.085 s must give 85.
    return AudioClip::Create("clip", std::vector<float>(static_cast<size_t>(std::lround(seconds * 1000)), 0.1f), 1,
                             1000);
}

// Gives each test its own TestWorld, built before the test body runs.
class AudioSourceTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw{0.02f};
    // The reference cast throws std::bad_cast if another backend is active, so a wrong setup fails
    // at once instead of reading a bad object.
    NullAudioBackend& out() { return dynamic_cast<NullAudioBackend&>(AudioSystem::instance().backend()); }

    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "speaker") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }
};

}  // namespace

// The rest of the fixture rests on this, since out() casts the backend to the null one.
TEST_F(AudioSourceTest, HeadlessRunsUseTheNullOutput) { EXPECT_EQ(AudioSystem::instance().backend().name(), "null"); }

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOverPitch) {
    struct Case {
        float length, pitch;
        int framesPlaying;  // frames of 0.02 s after which it still plays
    };
    // Playing time is length over pitch: 85 ms, 42.5 ms and 170 ms. At 20 ms a frame the clip
    // still plays after 80, 40 and 160 ms and has ended one frame later. No length is a multiple
    // of the frame, so rounding cannot tip the result.
    const Case cases[] = {{0.085f, 1.0f, 4}, {0.085f, 2.0f, 2}, {0.085f, 0.5f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = MakeSource(Clip(c.length));
        s->SetPitch(c.pitch);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        tw.Step(c.framesPlaying);
        EXPECT_TRUE(s->isPlaying());
        tw.Step();
        EXPECT_FALSE(s->isPlaying());
        Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioSourceTest, ALoopingClipWrapsUntilStopped) {
    AudioSource* s = MakeSource(Clip(0.05f));
    s->SetLoop(true);
    s->Play();
    // 10 frames are 0.2 s, four times the clip's length, so the position must have wrapped to stay
    // below 0.05.
    tw.Step(10);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.05f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // Wrapping happens inside the voice and is not a new start. The voice can still be read after
    // Stop.
    EXPECT_EQ(out().voice(s->voiceId())->plays, 1);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource* s = MakeSource(Clip(1.0f));
    s->Play();
    tw.Step(5);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    float held = s->time();
    tw.Step(10);
    EXPECT_FLOAT_EQ(s->time(), held);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    tw.Step();
    EXPECT_GT(s->time(), held);
}

TEST_F(AudioSourceTest, SettingsReachTheVoiceAndItStartsFromThem) {
    AudioSource* s = MakeSource(Clip(1.0f));
    s->SetVolume(1.5f);  // clamped
    s->SetPitch(1.25f);
    s->SetLoop(true);
    s->Play();
    // The pointer is kept while settings change below, so each later check reads what the source
    // has just passed on to the voice.
    const auto* v = out().voice(s->voiceId());
    ASSERT_TRUE(v);
    EXPECT_FLOAT_EQ(v->volume, 1.0f);
    EXPECT_FLOAT_EQ(v->pitch, 1.25f);
    EXPECT_TRUE(v->loop);
    s->SetMute(true);
    EXPECT_FLOAT_EQ(v->volume, 0.0f);
    // Mute silences the voice only; the source remembers its own volume.
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    // Changed while muted, so the new volume has to be remembered and reach the voice on unmuting.
    s->SetVolume(0.3f);
    s->SetMute(false);
    EXPECT_FLOAT_EQ(v->volume, 0.3f);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsTheSound) {
    AudioSource* a = MakeSource(Clip(1.0f), "a");
    AudioSource* b = MakeSource(Clip(1.0f), "b");
    a->Play();
    b->Play();
    // Read now, because b must not be used once its object has been destroyed.
    int voiceB = b->voiceId();
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    Object::Destroy(b->gameObject());
    // Destroy gets a frame to take effect before the voice is looked up.
    tw.Step();
    EXPECT_EQ(out().voice(voiceB), nullptr);  // its voice is released
}

TEST_F(AudioSourceTest, PlayOnADisabledSourceWarnsAndDoesNothing) {
    AudioSource* s = MakeSource(Clip(1.0f));
    s->SetEnabled(false);
    engine::testing::LogCapture log;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("cannot play a disabled audio source on speaker"));
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOne) {
    AudioSource* s = MakeSource(Clip(1.0f));
    s->Play();
    // Replacing the clip leaves the source stopped, and the new clip needs its own Play.
    s->SetClip(Clip(0.5f));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(out().voice(s->voiceId())->clip->length(), 0.5f);
}

TEST_F(AudioSourceTest, SpatialSourcesAndTheListenerFollowTheirTransforms) {
    auto* parent = GameObject::Create("bike");
    auto* go = GameObject::Create("engine", parent->transform());
    go->transform()->SetLocalPosition({0, 1, 0});
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(Clip(5.0f));
    s->SetSpatialBlend(1.0f);
    auto* flat = MakeSource(Clip(5.0f), "music");
    auto* ears = GameObject::Create("camera");
    ears->AddComponent<AudioListener>();
    ears->transform()->SetPosition({3, 0, 0});
    // A quarter turn about the y axis swings forward from +z to +x, which is the right() expected
    // below.
    ears->transform()->SetEulerAngles({0, 90, 0});
    s->Play();
    flat->Play();
    // No frame has run yet, so Play itself must pass on the position; otherwise the sound would
    // start at a stale place.
    EXPECT_EQ(out().voice(s->voiceId())->position, (Vector3{0, 1, 0}));  // placed when it starts

    parent->transform()->SetPosition({10, 0, 5});
    tw.Step();
    EXPECT_TRUE(out().voice(s->voiceId())->spatial);
    // The parent's (10, 0, 5) plus the local offset (0, 1, 0). Only the parent moved, so the
    // source has to follow its world position.
    EXPECT_EQ(out().voice(s->voiceId())->position, (Vector3{10, 1, 5}));
    EXPECT_FALSE(out().voice(flat->voiceId())->spatial);
    // A source without spatial blend never has its position sent, so the voice stays at the
    // origin.
    EXPECT_EQ(out().voice(flat->voiceId())->position, Vector3::zero());
    EXPECT_EQ(out().listenerPosition(), (Vector3{3, 0, 0}));
    EXPECT_EQ(out().listenerForward(), Vector3::right());
    EXPECT_EQ(AudioListener::current(), ears->GetComponent<AudioListener>());
}

TEST_F(AudioSourceTest, MasterPauseHoldsOnlyWhatWasPlaying) {
    AudioSource* playing = MakeSource(Clip(1.0f), "playing");
    AudioSource* ownPause = MakeSource(Clip(1.0f), "paused");
    AudioSource* idle = MakeSource(Clip(1.0f), "idle");
    playing->Play();
    ownPause->Play();
    ownPause->Pause();
    (void)idle;
    AudioListener::SetPause(true);
    EXPECT_FALSE(playing->isPlaying());
    tw.Step(3);
    // The pause came before the first frame, so the position is still 0 after three more.
    EXPECT_FLOAT_EQ(playing->time(), 0.0f);
    AudioListener::SetPause(false);
    // Lifting the master pause resumes only the sources it had stopped itself.
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_FALSE(ownPause->isPlaying());  // still paused by its own Pause
    EXPECT_FALSE(idle->isPlaying());
}

TEST_F(AudioSourceTest, MasterVolumeIsClampedAndReachesTheOutput) {
    AudioListener::SetVolume(0.4f);
    EXPECT_FLOAT_EQ(out().masterVolume(), 0.4f);
    AudioListener::SetVolume(-2.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(AudioSourceTest, ClonedSourcesKeepTheirSettingsButNotTheirSound) {
    AudioSource* s = MakeSource(Clip(1.0f));
    s->SetLoop(true);
    s->SetVolume(0.5f);
    s->SetSpatialBlend(1.0f);
    s->Play();
    // Copied while the original is playing, so the last check shows that the playing state stays
    // behind. The clip itself is shared, not duplicated.
    GameObject* copy = Object::Instantiate(s->gameObject());
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->clip(), s->clip());
    EXPECT_TRUE(c->loop());
    EXPECT_FLOAT_EQ(c->volume(), 0.5f);
    EXPECT_FLOAT_EQ(c->spatialBlend(), 1.0f);
    EXPECT_FALSE(c->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWheneverTheSourceIsEnabled) {
    auto* go = GameObject::Create("jukebox");
    AudioSource* s = nullptr;
    {
        // The clip and the flag are set inside the scope, and the source plays as soon as it
        // closes, with no Play or Step in between.
        BuildScope build;
        s = go->AddComponent<AudioSource>();
        s->SetClip(Clip(1.0f));
        s->SetPlayOnAwake(true);
    }
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // One start from the first enabling and one from the reactivation. Both are counted on the
    // same voice, so deactivating stops a voice without releasing it, unlike destroying the
    // object.
    EXPECT_EQ(out().voice(s->voiceId())->plays, 2);
}
