// Cost of saving the whole player state in one batch (every key set, the file written once) and of
// loading it back, for a player who owns the whole catalogue with decals, lap times and stars.
#include "data/GameData.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

namespace {

GameData* fullPlayer(engine::testing::TestWorld& world) {
    engine::Debug::SetEchoToStderr(false);
    GameData* data = GameData::instance();
    auto plain = [](const auto& items) {
        for (const auto& item : items)
            engine::Resources::RegisterTemplate(item.template_, [name = item.name] { return engine::GameObject::Create(name); });
    };
    plain(data->motorbikeDatas);
    plain(data->riderDatas);
    plain(data->suitDatas);
    plain(data->helmetDatas);
    Vor::PlayerPrefs::Restart();
    data->Load();
    data->UnlockAll();
    for (std::size_t i = 0; i < data->_purchaseMotorbikes.size(); ++i)
        for (int d = 1; d < 6; ++d) data->AddDecal(static_cast<int>(i), d);
    data->UnlockCampaign();
    for (const auto& track : GameData::MAP_NAMES_ARR()) {
        auto& laps = data->GetLapTimeData(GameData::RaceType::Campaign, track);
        for (int i = 0; i < 10; ++i) laps.PutTotalTime(ResultBoard::LapTime(60.0f + i * 0.37f));
        for (int i = 0; i < 10; ++i) laps.PutBestTime(ResultBoard::LapTime(30.0f + i * 0.21f));
    }
    world.Step();
    return data;
}

void BM_SaveWholeState(benchmark::State& state) {
    engine::testing::TestWorld world;
    GameData* data = fullPlayer(world);
    const int before = Vor::PlayerPrefs::fileWriteCount();
    for (auto _ : state) data->Save();
    state.counters["keys"] = static_cast<double>(Vor::PlayerPrefs::Entries().size());
    state.counters["writesPerSave"] =
        static_cast<double>(Vor::PlayerPrefs::fileWriteCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveWholeState)->Unit(benchmark::kMicrosecond);

void BM_LoadWholeState(benchmark::State& state) {
    engine::testing::TestWorld world;
    GameData* data = fullPlayer(world);
    data->Save();
    for (auto _ : state) {
        data->Load();
        world.Step();  // the replaced showroom objects go at the end of the frame
    }
    state.counters["bikes"] = static_cast<double>(data->_purchaseMotorbikes.size());
}
BENCHMARK(BM_LoadWholeState)->Unit(benchmark::kMicrosecond);

}  // namespace
