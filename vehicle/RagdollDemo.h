#pragma once
// Test-scene helper: shows a rider idling on a bike, in a random suit and a copy of a helmet, so
// its ragdoll can be tried.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
class MotorbikeController;
class RiderController;

class RagdollDemo : public engine::Behaviour {
public:
    engine::Ref<RiderController> rider;
    engine::Ref<MotorbikeController> motorbike;
    engine::Ref<engine::GameObject> helmet;  // copied; the original stays as it is

    void Start() override;
};
