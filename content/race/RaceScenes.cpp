/*
 * Registers the computer driver and finish-marker templates and gives the track builder a callback
 * that makes the race manager from a built track. Register is the entry point; SetUpRace only
 * copies references out of the track it is handed.
 */
#include "content/race/RaceScenes.h"

#include "content/tracks/TrackLayers.h"
#include "content/tracks/TrackScenes.h"
#include "data/GameEnvironment.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/scene/Resources.h"
#include "race/AIController.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"

namespace {
constexpr int kBikeLayer = 9;

void SetUpRace(const TrackScenes::BuiltTrack& track, const std::string&) {
    // Built inactive so that the authored fields are in place before the set-up starts.
    engine::GameObject* go = engine::GameObject::Create("InGameManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<InGameManager>();
    // A track without a root gives an empty map name, and one without a light object leaves the
    // manager's light as it was.
    manager->mapName = track.root ? track.root->name() : std::string();
    manager->roadData = track.roadData;
    manager->motorbikeStartPosition = track.motorbikeStartPosition;
    manager->finishLine = track.finishLine;
    if (track.light) manager->light = track.light->GetComponent<engine::Light>();
    manager->lensFlare = track.lensFlare;
    go->SetActive(true);
}
}  // namespace

// Reads the path through the environment instance without a null check, so the environment must
// exist before this is called.
void RaceScenes::RegisterAIControllerTemplate() {
    const std::string path = GameEnvironment::instance()->motorbike.AIController;
    engine::Resources::RegisterTemplate(path, [] {
        engine::GameObject* go = engine::GameObject::Create("AIController");
        auto* ai = go->AddComponent<AIController>();
        // The masks hold one bit per layer, so bike layer 9 becomes 1 << 9 = 512.
        ai->raycastRoadLineLayerMask = 1 << TrackLayers::RoadLimit;
        ai->raycastMotorbikeLayerMask = 1 << kBikeLayer;
        return go;
    });
}

void RaceScenes::Register() {
    RegisterAIControllerTemplate();
    engine::Resources::RegisterTemplate(InGameManager::FINISH_LINE_MINIMAP_PATH, [] {
        return engine::GameObject::Create("FinishLineMinimap");
    });
    TrackScenes::SetRaceSetup(SetUpRace);
}
