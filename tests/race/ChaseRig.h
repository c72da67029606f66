/*
 * Builds the smallest scene in which a ridden bike can be driven and filmed: a flat road, a bike
 * and rider linked to a scripted driver, and the race camera rig. The racer part stands alone, so
 * a test can also put it on a real track. The camera fixture lays the road first, places the racer
 * on it, builds the rig and steps one frame. The chase camera does not follow anything until a
 * test calls Start, and the bike stays in neutral until Go.
 */
#pragma once
// A player's bike on a flat road with the race camera rig, for the camera tests.
#include "support/ScriptedInputController.h"

#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTemplates.h"
#include "content/cameras/CameraRigs.h"
#include "content/rider/RiderTemplate.h"
#include "foundation/CTime.h"
#include "foundation/SceneObjectTool.h"
#include "race/InGameCameraEffect.h"
#include "race/MotorbikeCamera.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShaker.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace chaserig {

constexpr int kNormalLayer = 11;
// Height of the road's surface, not of its centre: the box is 1 high and centred at 2.0, so its
// top lies at 2.5, where the bike is set down.
constexpr float kGroundHeight = 2.5f;

inline engine::GameObject* FlatRoad(float size = 4000) {
    engine::GameObject* ground = engine::GameObject::Create("Road");
    ground->SetLayer(kNormalLayer);
    ground->transform()->SetPosition(engine::Vector3(0, kGroundHeight - 0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(size, 1, size));
    return ground;
}

struct Racer {
    MotorbikeController* bike = nullptr;
    RiderController* rider = nullptr;
    ScriptedInputController* driver = nullptr;
    std::shared_ptr<LinkController> link;

    void SetUp(engine::Vector3 position, engine::Vector3 forward = engine::Vector3::forward()) {
        content::RegisterAudioControllerTemplate();
        BikeTemplates::RegisterAll();
        const std::string name = BikeTemplates::Tunings().front().name;
        bike = SceneObjectTool::InstantiateResources<MotorbikeController>(BikeTemplates::TemplatePath(name), false);
        // A failed ASSERT leaves only this method, so callers check HasFatalFailure before they
        // use the racer.
        ASSERT_NE(bike, nullptr);
        content::RegisterRiderTemplates();
        rider = SceneObjectTool::InstantiateResources<RiderController>("Prefab/Rider/RiderLeo", false);
        ASSERT_NE(rider, nullptr);
        driver = engine::GameObject::Create("Driver")->AddComponent<ScriptedInputController>();
        // The link ties the three parts together, so bike, rider and driver must all exist by now.
        link = LinkController::InitializePlay(bike, 0, position, forward, rider, driver, true);
        bike->SetNeutralRPMEnable(true);
    }
    void Go() {
        // Both the rider and the bike gate the pedal, so both flags are needed before it drives
        // the bike.
        rider->accelerationBrakeHandleEnable = true;
        bike->accelerationBrakeHandleEnable = true;
        bike->SetNeutralRPMEnable(false);
    }
    void Pedal(float value) { driver->Send(InputController::InputCode::AcceleratorBrake, value); }
};

// The bike, the race camera rig and the chase camera started on a slot.
class ChaseCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTime::instance();
        FlatRoad();
        racer.SetUp(engine::Vector3(0, kGroundHeight, -1500));
        if (HasFatalFailure()) return;
        rig = content::BuildRaceCamera(nullptr);
        chase = rig->GetComponent<MotorbikeCamera>();
        camera = rig->GetComponent<engine::Camera>();
        tw.Step(1);
    }
    void Start(int slot) {
        chase->Initialize(racer.bike, racer.rider, slot);
        tw.Step(1);
    }
    // These two are static members of the camera class, so they are shared by all its instances.
    engine::Transform* pivot() const { return MotorbikeCamera::_transform.get(); }
    engine::Transform* target() const { return MotorbikeCamera::_target.get(); }
    engine::CameraShaker* shaker() const { return rig->GetComponent<engine::CameraShaker>(); }

    // Declared first and so destroyed last: the racer's link is released while the world still
    // exists.
    engine::testing::TestWorld tw;
    Racer racer;
    engine::GameObject* rig = nullptr;
    MotorbikeCamera* chase = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace chaserig
