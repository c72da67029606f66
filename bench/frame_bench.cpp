// Cost of the frame loop itself: one frame with many updating behaviours and running routines.
#include "engine/Engine.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

namespace {

// Gives the frame loop simple work to time: objects that turn a little each frame, some with a
// routine that keeps waking. A second benchmark times the creation and destruction of short-lived
// objects.
class Spinner : public engine::Behaviour {
public:
    void Update() override { transform()->Rotate({0, 90.0f * engine::Time::deltaTime(), 0}); }
};

engine::Routine Pulse() {
    // Never finishes, so the number of running routines stays the same throughout the measurement.
    for (;;) co_await engine::WaitForSeconds(0.1f);
}

void BM_FrameWithBehaviours(benchmark::State& state) {
    engine::testing::TestWorld tw;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* go = engine::GameObject::Create("spinner " + std::to_string(i));
        auto* s = go->AddComponent<Spinner>();
        // Every fourth object gets a routine: 100 objects run 25.
        if (i % 4 == 0) s->StartCoroutine(Pulse());
    }
    for (auto _ : state) tw.Step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(100)->Arg(1000)->Arg(10000);

void BM_CreateAndDestroyObjects(benchmark::State& state) {
    engine::testing::TestWorld tw;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) engine::Object::Destroy(engine::GameObject::Create("temp"));
        // The step is timed too, so the figure includes the frame that follows the 100 destroy
        // calls.
        tw.Step();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateAndDestroyObjects);

}  // namespace
