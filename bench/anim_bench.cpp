// Cost of posing riders: 10 riders blending their recorded motions every frame the way a race
// poses them (base motions chosen by steering, leg-down ratio by speed, offsets written, then one
// exponential step toward the target), and 10 show riders sampling and cross-fading idle clips.
// Both report allocations per frame, which must be 0 once the clips play.
#include "content/rider/RiderTemplate.h"
#include "vehicle/BipDatas.h"
#include "vehicle/RiderModel.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/scene/Resources.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {
// Counts heap allocations while two benchmarks pose ten riders, one through motion blending and
// one through clip playback. The replaced global operator new raises this counter; each benchmark
// reads it before and after the work of a frame and adds up the difference. Set-up and clip
// restarts fall outside those two readings. The counter is atomic because operator new can be
// called from any thread, so allocations made elsewhere during a frame count too.
std::atomic<long long> g_allocations{0};
}

// The replacement pair below counts every allocation; GCC cannot tell it is a matched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++g_allocations;
    // malloc(0) may return null, which would be taken for a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The memory comes from malloc, so both forms must give it back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kRiders = 10;

std::vector<RiderModel*> MakeRiders() {
    content::RegisterRiderTemplates();
    const auto* tmpl = engine::Resources::LoadTemplate(std::string(content::RIDER_MODEL_FOLDER) + "/RiderLeo");
    std::vector<RiderModel*> riders;
    for (int i = 0; i < kRiders; ++i) riders.push_back(engine::Object::Instantiate(tmpl)->GetComponent<RiderModel>());
    return riders;
}

void BM_RidersBlendMotions(benchmark::State& state) {
    engine::testing::TestWorld tw;
    auto riders = MakeRiders();
    BipDatas* motions = BipDatas::instance();
    auto left = motions->GetMotion("Hang Off Left"), right = motions->GetMotion("Hang Off Right");
    auto leftDown = motions->GetMotion("Hang Off Left Leg Down"), rightDown = motions->GetMotion("Hang Off Right Leg Down");
    // The bones whose offsets change every frame; the loop that writes them has the length, 13, as
    // a literal, so the two must change together.
    const int offsets[] = {BipManager::BIP_L_THIGH, BipManager::BIP_L_CALF, BipManager::BIP_L_FOOT, BipManager::BIP_R_THIGH,
                           BipManager::BIP_R_CALF, BipManager::BIP_R_FOOT, BipManager::BIP_SPINE1, BipManager::BIP_SPINE2,
                           BipManager::BIP_HEAD, BipManager::BIP_L_FINGER1, BipManager::BIP_L_FINGER11, BipManager::BIP_R_FINGER1,
                           BipManager::BIP_R_FINGER11};
    const float dt = 1.0f / 60.0f;
    float t = 0;
    long long frames = 0;
    long long allocations = 0;
    for (auto _ : state) {
        long long before = g_allocations.load();
        t += dt;
        for (int r = 0; r < kRiders; ++r) {
            BipController& bip = riders[static_cast<size_t>(r)]->bip;
            // Adding r shifts each rider's phase by one radian, so the riders hold different poses
            // within a frame. The sign picks the left or right pair of motions and the size picks
            // the frame: -0.5 reads the left pair at ratio 0.5.
            float handle = std::sin(t * 0.7f + static_cast<float>(r));
            float speed = 60 + 50 * std::sin(t * 0.3f + static_cast<float>(r));
            if (handle < 0) {
                bip.base1Motion = leftDown;
                bip.base2Motion = left;
            } else {
                bip.base1Motion = rightDown;
                bip.base2Motion = right;
            }
            bip.SetBaseMotionFrameRatio(std::fabs(handle));
            bip.base1ToBase2CrossFadeRatio = std::min(1.0f, speed / 10.0f);
            for (int i = 0; i < 13; ++i)
                bip.offsetMotion.bipDatas[static_cast<size_t>(offsets[i])].SetEulerAngles(
                    {5.0f * handle, static_cast<float>(i), 3.0f * std::sin(t + static_cast<float>(i))});
            bip.MixMotion(14 * dt);
        }
        allocations += g_allocations.load() - before;
        ++frames;
    }
    // Iterations times riders over elapsed time, then inverted, gives seconds per rider: a 20
    // microsecond frame shows as 2 microseconds.
    state.counters["per_rider"] = benchmark::Counter(kRiders, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(std::max(1LL, frames));
}
BENCHMARK(BM_RidersBlendMotions);

void BM_ShowRidersSampleIdleClips(benchmark::State& state) {
    engine::testing::TestWorld tw;
    auto riders = MakeRiders();
    const char* variations[] = {"Idle1", "Idle3", "Idle6"};
    for (int r = 0; r < kRiders; ++r) {
        engine::Animation* a = riders[static_cast<size_t>(r)]->clipPlayer();
        a->Play("Idle Base1");
        a->CrossFade(variations[r % 3], 0.3f);
        a->CrossFadeQueued("Idle Base1", 0.3f);
    }
    // Stepping here keeps the first use of the clips out of both the timing and the allocation
    // count.
    tw.Step(2);  // every state bound
    const float dt = 1.0f / 60.0f;
    long long frames = 0, allocations = 0;
    for (auto _ : state) {
        long long before = g_allocations.load();
        // Ticks the animation system directly, so the rest of an engine frame is not in the
        // figure.
        engine::AnimationSystem::instance().Tick(dt);
        allocations += g_allocations.load() - before;
        ++frames;
        // Keep the fades and queues going; restarting them is outside the measured frame.
        if (frames % 240 == 0) {
            // The allocation difference was added before this block, so pausing the timer is
            // enough to leave the restart out of both results.
            state.PauseTiming();
            for (int r = 0; r < kRiders; ++r) {
                engine::Animation* a = riders[static_cast<size_t>(r)]->clipPlayer();
                // Moves each rider on by one variation every 240 frames, 4 seconds of animation:
                // at frame 240 rider 0 goes from Idle1 to Idle3 and rider 2 wraps round to Idle1.
                a->CrossFade(variations[(r + frames / 240) % 3], 0.3f);
                a->CrossFadeQueued("Idle Base1", 0.3f);
            }
            state.ResumeTiming();
        }
    }
    state.counters["per_rider"] = benchmark::Counter(kRiders, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(std::max(1LL, frames));
}
BENCHMARK(BM_ShowRidersSampleIdleClips);

}  // namespace
