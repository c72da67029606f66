// Cost of the sound manager: a play and stop from the warm pool, and a frame with a race's worth
// of bike sounds whose volume and pitch change every frame.
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/testing/TestWorld.h"
#include "foundation/AudioController.h"
#include "foundation/AudioObject.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Builds a sound manager from generated samples, so no audio file is needed, and times it in two
// ways. One benchmark plays and stops a single sound; the other keeps three looping sounds per
// bike, changes them through their handles and steps the whole test world. Both need a TestWorld
// before the manager is made.
AudioController* MakeManager() {
    auto* ac = engine::GameObject::Create("AudioController")->AddComponent<AudioController>();
    ac->categorys = {{"Music", 1.0f}, {"Effect", 1.0f}};
    auto clip = engine::AudioClip::Create("loop", std::vector<float>(22050, 0.1f), 1, 22050);
    for (const char* id : {"Engine1", "Engine2", "Skid", "Beep"}) {
        AudioController::Item item;
        item.ID = id;
        item.categoryID = "Effect";
        item.clips = {clip};
        // The engine and skid sounds loop so that they last through the measured frames; Beep is
        // the one that plays once.
        item.loop = std::string(id) != "Beep";
        ac->items.push_back(item);
    }
    // The count is a field of its own, so it has to be set after the list is filled.
    ac->itemCount = static_cast<int>(ac->items.size());
    AudioController::AllocInstance(ac);
    return ac;
}

void BM_PlayAndStopFromTheWarmPool(benchmark::State& state) {
    engine::testing::TestWorld tw;
    AudioController* ac = MakeManager();
    auto* bike = engine::GameObject::Create("bike");
    // One play and stop before the loop keeps the cost of the first use out of the timing.
    ac->Play("Beep", bike->transform()).Stop();
    for (auto _ : state) {
        AudioHandle h = ac->Play("Beep", bike->transform(), 1.0f);
        h.Stop();
    }
}
BENCHMARK(BM_PlayAndStopFromTheWarmPool);

void BM_FrameOfBikeSounds(benchmark::State& state) {
    engine::testing::TestWorld tw;
    AudioController* ac = MakeManager();
    const int bikes = static_cast<int>(state.range(0));
    std::vector<AudioHandle> sounds;
    for (int i = 0; i < bikes; ++i) {
        auto* bike = engine::GameObject::Create("bike");
        bike->transform()->SetPosition({static_cast<float>(i) * 3.0f, 0, 0});
        for (const char* id : {"Engine1", "Engine2", "Skid"}) sounds.push_back(ac->Play(id, bike->transform(), 0.0f));
    }
    float t = 0;
    for (auto _ : state) {
        t += 0.016f;
        for (auto& s : sounds) {
            // Sine and cosine keep both values between 0 and 1 and a quarter turn apart, so they
            // change from frame to frame.
            s.SetVolume(0.5f + 0.5f * std::sin(t));
            s.SetPitch(0.5f + 0.5f * std::cos(t));
        }
        tw.Step();
    }
    // Counts sounds, not frames: 10 bikes give 30 items per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(sounds.size()));
}
BENCHMARK(BM_FrameOfBikeSounds)->Arg(10)->Arg(30);

}  // namespace
