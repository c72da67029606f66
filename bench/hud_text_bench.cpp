// Cost of the texts the race HUD builds several times a frame, and of the per-frame main-thread
// queue check and event dispatch.
#include "foundation/DoubleTool.h"
#include "foundation/EventDispatcher.h"
#include "foundation/RunOnGameThread.h"
#include "foundation/StringBuilderTool.h"
#include "foundation/Utility.h"

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

namespace {

// Times small pieces of per-frame work one by one, each with input that changes or a state set up
// before the loop. The text benchmarks pass their results to DoNotOptimize so that the compiler
// cannot drop the formatting. The queue and event benchmarks need a test world for the objects
// they use.
void BM_SpeedText(benchmark::State& state) {
    double speed = 0;
    for (auto _ : state) {
        speed += 0.37;
        if (speed > 400) speed = 0;
        benchmark::DoNotOptimize(DoubleTool::ToStringN_(speed));
    }
}
BENCHMARK(BM_SpeedText);

void BM_CashText(benchmark::State& state) {
    double cash = 1;
    for (auto _ : state) {
        // Grows by more than 1.7 times a step (1, 4.7, 10.99), so the conversion meets numbers of
        // many sizes before the reset.
        cash = cash * 1.7 + 3;
        if (cash > 1e40) cash = 1;
        benchmark::DoNotOptimize(Utility::Convert(cash));
    }
}
BENCHMARK(BM_CashText);

void BM_LapTextInSharedBuilder(benchmark::State& state) {
    int ms = 0;
    for (auto _ : state) {
        // Wraps at one hour, which keeps the minutes within two digits; 83456 is written as
        // 01:23.456.
        ms = (ms + 16) % 3'600'000;
        std::string& sb = StringBuilderTool::Empty();
        fmt::format_to(std::back_inserter(sb), "{:02}:{:02}.{:03}", ms / 60000, ms / 1000 % 60, ms % 1000);
        benchmark::DoNotOptimize(sb.data());
    }
}
BENCHMARK(BM_LapTextInSharedBuilder);

void BM_EmptyQueueFrame(benchmark::State& state) {
    engine::testing::TestWorld tw;
    RunOnGameThread* service = RunOnGameThread::instance();
    // The benchmark posts nothing, so this is the cost of finding no work.
    for (auto _ : state) service->Drain();
}
BENCHMARK(BM_EmptyQueueFrame);

struct Counter {
    int n = 0;
    void On() { ++n; }
};

void BM_DispatchToTenListeners(benchmark::State& state) {
    engine::testing::TestWorld tw;
    auto* bus = engine::GameObject::Create("bus")->AddComponent<EventDispatcher>();
    Counter counters[10];
    // Each listener is bound to the address of its own counter, so the array must stay in place
    // until the last dispatch.
    for (auto& c : counters) bus->addListener(1003, EventDispatcherDelegateNonParams(&c, &Counter::On));
    for (auto _ : state) bus->dispatch(1003);
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_DispatchToTenListeners);

}  // namespace
