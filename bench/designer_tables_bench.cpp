// Cost of the developer reload of the eight designer tables (files read and parsed), and of
// applying the shipped tables to the campaign, the catalogue, the tournaments and the power formula.
#include "data/GameData.h"
#include "data/GameDesignerDataContainer.h"
#include "data/ReadGameDesignerData.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ReadTables(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    GameDesignerDataContainer tables;
    const std::string folder = engine::Application::streamingAssetsPath();
    for (auto _ : state) benchmark::DoNotOptimize(ReadGameDesignerData::Read(tables, folder));
}
BENCHMARK(BM_ReadTables)->Unit(benchmark::kMicrosecond);

// With the game manager's 50-level campaign list, as at its creation.
void BM_ParseData(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::testing::TestWorld world;
    GameData::instance()->Load();
    TournamentGameData::Instance();
    engine::GameObject::Create("VeskManager")->AddComponent<VeskManager>();
    GameDesignerDataContainer* tables = GameDesignerDataContainer::instance();
    for (auto _ : state) tables->ParseData();
}
BENCHMARK(BM_ParseData)->Unit(benchmark::kMicrosecond);

}  // namespace
