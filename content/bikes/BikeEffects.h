#pragma once
// The effects a bike model carries (skid-mark emitters, brake lamps, exhaust flash, wheel and skid
// dust) and the template of the race's shared skid-mark mesh.
class MotorbikeModel;
namespace engine {
class Transform;
}

class BikeEffects {
public:
    // Adds the effects: skid emitters and dust under the render, lamps and exhaust flash on the body.
    static void AddTo(MotorbikeModel& model, engine::Transform* body, float wheelBase, float wheelRadius);
    // Registers "Prefab/Tool/TireSkidManager" (once).
    static void RegisterTireSkidManager();
};
