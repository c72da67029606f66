// A whole race, headless: ten bikes, three laps on a long circuit, every bike on a computer rider.
// Reports simulated seconds per wall second at the 1/60 s frame step and the peak resident memory.
#include "support/RaceFixture.h"

#include "race/InGameManager.h"
#include "race/RoadData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

// Peak resident set size of this process in MiB (VmHWM).
double PeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_Race(benchmark::State& state) {
    for (auto _ : state) {
        racefixture::Options o;
        o.level = 12;
        o.track = "Lightning Speedway";
        o.racers = 10;
        o.laps = 3;
        o.seed = 7;
        o.timeLimit = static_cast<float>(state.range(0));
        racefixture::RaceFixture race(o);
        if (!race.Load()) {
            state.SkipWithError("the race scene did not load");
            return;
        }
        race.StartSignal();
        const auto begin = std::chrono::steady_clock::now();
        const racefixture::Result r = race.Run();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(wall);
        state.counters["sim_s_per_wall_s"] = wall > 0 ? r.raceTime / wall : 0;
        state.counters["sim_s"] = r.raceTime;
        state.counters["frames"] = r.frames;
        state.counters["finished"] = 0;
        for (const auto& b : r.bikes) state.counters["finished"] += b.finished ? 1 : 0;
        if (InGameManager* m = race.manager(); m && m->roadData)
            state.counters["lap_m"] = m->roadData->TotalRoadDistance(1);
    }
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_Race)->Arg(600)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
