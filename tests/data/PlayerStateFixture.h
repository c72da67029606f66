#pragma once
// A headless world with the shipped GameData asset, a hand-set local date, a fresh store folder and
// templates for every catalogue item (bikes carry a customiser of six decal slots on one renderer and a level of
// detail switch), so the player state can be loaded, saved and restarted as the game does.
#include "StoreTestFolder.h"

#include "data/GameData.h"
#include "data/PlayerPrefsTool.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "race/DistanceLOD.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "vehicle/MotorbikeCustomizer.h"

#include <chrono>
#include <memory>
#include <string>

class PlayerStateTest : public StoreTestFolder {
protected:
    void SetUp() override {
        assetsPath = engine::Application::dataPath();
        world = std::make_unique<engine::testing::TestWorld>();
        StoreTestFolder::SetUp();  // the store folder of this test, after the world's own
        data = GameData::instance();
        ASSERT_NE(data, nullptr);
        SetDate(2026, 6, 15);
        RegisterTemplates();
        Vor::PlayerPrefs::Restart();
    }
    void TearDown() override {
        StoreTestFolder::TearDown();
        world.reset();
        engine::Application::SetDataPath(assetsPath);  // a test may point the assets elsewhere
    }

    // Local midday (or the given time) of a date; the clock's zone is UTC.
    void SetDate(int year, unsigned month, unsigned day, int hour = 12, int minute = 0) {
        using namespace std::chrono;
        const auto days = sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
        world->clock().Set(engine::Clock::UnixEpochTicks + days * engine::Clock::TicksPerDay +
                           (hour * 3600LL + minute * 60LL) * engine::Clock::TicksPerSecond);
    }

    void RegisterTemplates() {
        for (const auto& bike : data->motorbikeDatas) {
            engine::Resources::RegisterTemplate(bike.template_, [name = bike.name] {
                auto* go = engine::GameObject::Create(name);
                // Six decals, each a material named "decal <id>" for the bike's one renderer.
                auto* renderer = go->AddComponent<engine::MeshRenderer>();
                renderer->SetSharedMaterials({nullptr});
                auto* customizer = go->AddComponent<MotorbikeCustomizer>();
                for (int id = 0; id < 6; ++id) {
                    MotorbikeCustomizer::RenderPair pair;
                    pair.material = std::make_shared<engine::Material>(nullptr, "decal " + std::to_string(id));
                    pair.meshRenderers.push_back({renderer, 0});
                    customizer->decalHolders.push_back(std::move(pair));
                }
                go->AddComponent<DistanceLOD>();
                return go;
            });
        }
        auto plain = [](const auto& items) {
            for (const auto& item : items)
                engine::Resources::RegisterTemplate(item.template_,
                                                    [name = item.name] { return engine::GameObject::Create(name); });
        };
        plain(data->riderDatas);
        plain(data->suitDatas);
        plain(data->helmetDatas);
    }

    static std::string key(const std::string& name) { return "[GameData] " + name; }

    // Writes a store file by hand from records and reads it as at a new start.
    void WriteStore(const std::string& records) {
        writeFile(file("QuilPlayerPrefs.dat"), base64(records));
        Vor::PlayerPrefs::Restart();
    }
    // The store's own restart (the file read again), then the player state's load.
    void RestartAndLoad() {
        Vor::PlayerPrefs::Restart();
        data->Load();
    }
    int writes() const { return writesSinceStart(); }

    std::unique_ptr<engine::testing::TestWorld> world;
    GameData* data = nullptr;
    std::string assetsPath;
};
