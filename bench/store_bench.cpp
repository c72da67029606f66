// Cost of the save store's whole-file rebuild and of reading it back, for a player state of a
// realistic size (a few hundred keys: counters, owned items with their decals, options).
#include "data/PlayerPrefsTool.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Times building the save text from a filled store and parsing such text back. Both benchmarks
// fill the same static store through fillStore, which clears it first so that keys of an earlier,
// larger run do not remain. This folder, named after the process id, keeps parallel runs apart.
struct BenchFolder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("motorace-store-bench-" + std::to_string(::getpid()));
    BenchFolder() {
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        engine::Debug::SetEchoToStderr(false);
    }
    ~BenchFolder() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void fillStore(int bikes) {
    // Built on the first call, so the data path is set before DeleteAll, and kept until the
    // program exits, across all benchmark runs.
    static BenchFolder folder;
    PlayerPrefsTool::DeleteAll();
    // The category is shared state that stays until reassigned, so it has to be set before the
    // writes meant for it.
    PlayerPrefsTool::category = "[GameSetting] ";
    for (int i = 0; i < 40; ++i) PlayerPrefsTool::SetFloat("option" + std::to_string(i), 0.5f + i);
    PlayerPrefsTool::category = "[GameData] ";
    // Only the length matters, as the callback ignores the element it is given.
    std::vector<int> list(bikes);
    PlayerPrefsTool::SetList("purchaseMotorbikes", list, [](int) {
        for (const char* f : {"ID", "upgradeSpeedLevel", "upgradeTorqueLevel", "upgradeCurveLevel",
                              "upgradeBrakeLevel", "selectedDecalId"})
            PlayerPrefsTool::SetInt(f, 3);
        PlayerPrefsTool::SetList("decals", std::vector<int>(4), [](int d) { PlayerPrefsTool::SetInt("decalID", d); });
    });
    PlayerPrefsTool::SetString("campaignDatas", std::string(150, '3'));
}

void BM_BuildSaveContents(benchmark::State& state) {
    fillStore(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Vor::PlayerPrefs::BuildSaveContents());
    state.counters["keys"] = static_cast<double>(Vor::PlayerPrefs::Entries().size());
}
BENCHMARK(BM_BuildSaveContents)->Arg(10)->Arg(40);

void BM_Parse(benchmark::State& state) {
    fillStore(static_cast<int>(state.range(0)));
    // Built once outside the loop, so only Parse is timed.
    const std::string text = Vor::PlayerPrefs::BuildSaveContents();
    for (auto _ : state) benchmark::DoNotOptimize(Vor::PlayerPrefs::Parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse)->Arg(10)->Arg(40);

}  // namespace
