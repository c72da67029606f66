/*
 * Sets up the idle show once at the start and then dresses the rider; without a rider it only logs
 * a warning.
 */
#include "vehicle/RagdollDemo.h"

#include "data/GameData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "foundation/SceneObjectTool.h"
#include "vehicle/RiderController.h"

void RagdollDemo::Start() {
    RiderController* r = rider.get();
    if (!r) {
        engine::Debug::LogWarning("[RagdollDemo] no rider to show");
        return;
    }
    engine::GameObject* helmetCopy = helmet ? SceneObjectTool::Instantiate(helmet.get(), false) : nullptr;
    r->InitializeShow(motorbike.get(), RiderController::ShowType::IdleOnly);
    // Without game data the suit is skipped, but the helmet step still runs, with null if no
    // helmet was set.
    if (GameData* data = GameData::instance()) GameData::SetSuitToRider(r->gameObject(), data->CreateRandomSuit());
    GameData::SetHelmetToRider(r->gameObject(), helmetCopy);
}
