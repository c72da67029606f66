#pragma once
// A bike on a flat road in a headless world: the road, a bike from its template, a rider, a
// scripted driver and the racer link, with the race start done by hand.
#include "support/ScriptedInputController.h"
#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTemplates.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/testing/TestWorld.h"
#include "foundation/SceneObjectTool.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bikerig {

constexpr int kNormalLayer = 11;
constexpr float kGroundHeight = 2.5f;

// A flat road whose surface lies at kGroundHeight.
inline engine::GameObject* FlatRoad(float size = 4000) {
    engine::GameObject* ground = engine::GameObject::Create("Road");
    ground->SetLayer(kNormalLayer);
    ground->transform()->SetPosition(engine::Vector3(0, kGroundHeight - 0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(size, 1, size));
    return ground;
}

inline MotorbikeController* MakeBike(const std::string& name) {
    content::RegisterAudioControllerTemplate();
    BikeTemplates::RegisterAll();
    return SceneObjectTool::InstantiateResources<MotorbikeController>(BikeTemplates::TemplatePath(name), false);
}

struct Racer {
    MotorbikeController* bike = nullptr;
    RiderController* rider = nullptr;
    ScriptedInputController* driver = nullptr;
    std::shared_ptr<LinkController> link;

    // Set-up as the race manager does it: the racer is built and the engine put in neutral.
    void SetUp(const std::string& name, bool user, engine::Vector3 position = engine::Vector3(0, 0, -1500)) {
        bike = MakeBike(name);
        ASSERT_NE(bike, nullptr) << name;
        rider = engine::GameObject::Create("Rider " + name)->AddComponent<RiderController>();
        driver = engine::GameObject::Create("Driver " + name)->AddComponent<ScriptedInputController>();
        link = LinkController::InitializePlay(bike, 0, position, engine::Vector3::forward(), rider, driver, user);
        ASSERT_TRUE(bike->play);
        bike->SetNeutralRPMEnable(true);
    }
    // "GO!": riders and bikes act on the controls; the engine leaves neutral.
    void Go() {
        rider->accelerationBrakeHandleEnable = true;
        bike->accelerationBrakeHandleEnable = true;
        bike->SetNeutralRPMEnable(false);
    }
    void Pedal(float value) { driver->Send(InputController::InputCode::AcceleratorBrake, value); }
};

}  // namespace bikerig
