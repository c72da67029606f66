#pragma once
// A catalogue rider on a bike on the flat test road, built as the race manager builds a racer.
#include "BikeRig.h"

#include "content/rider/RiderTemplate.h"
#include "vehicle/BipController.h"
#include "vehicle/RagdollController.h"
#include "vehicle/RiderModel.h"

#include <string>

namespace riderrig {

inline RiderController* MakeRider(const std::string& name = "RiderLeo") {
    content::RegisterRiderTemplates();
    return SceneObjectTool::InstantiateResources<RiderController>("Prefab/Rider/" + name, false);
}

struct RiderRace {
    MotorbikeController* bike = nullptr;
    RiderController* rider = nullptr;
    ScriptedInputController* driver = nullptr;
    std::shared_ptr<LinkController> link;

    void SetUp(const std::string& bikeName, bool user = true, engine::Vector3 position = engine::Vector3(0, 0, -1500)) {
        bike = bikerig::MakeBike(bikeName);
        ASSERT_NE(bike, nullptr);
        rider = MakeRider();
        ASSERT_NE(rider, nullptr);
        driver = engine::GameObject::Create("Driver")->AddComponent<ScriptedInputController>();
        link = LinkController::InitializePlay(bike, 0, position, engine::Vector3::forward(), rider, driver, user);
        bike->SetNeutralRPMEnable(true);
    }
    void Go() {
        rider->accelerationBrakeHandleEnable = true;
        bike->accelerationBrakeHandleEnable = true;
        bike->SetNeutralRPMEnable(false);
    }
    void Pedal(float value) { driver->Send(InputController::InputCode::AcceleratorBrake, value); }
    BipController& bip() { return rider->model->bip; }
    engine::Transform* bone(int index) { return bip().bips[static_cast<size_t>(index)].get(); }
};

// Steps until the start clip has played and the riding motions run.
inline void PastStartClip(engine::testing::TestWorld& tw) { tw.StepSeconds(2.2f); }

}  // namespace riderrig
