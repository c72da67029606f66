#pragma once
// A particle effect whose amount follows a wanted quantity 0..1 (wheel dust, skid dust): the shown
// amount walks toward it at `quantityFade` per second and scales the emission over distance.
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/floatFollow.h"

class ParticleController : public engine::Behaviour {
public:
    float quantityFade = 1;
    floatFollow _quantityFollow;
    engine::Ref<engine::ParticleSystem> particle;
    float _minEmission = 0, _maxEmission = 0;
    bool _active = false;

    float quantity() const { return _quantityFollow.target; }
    // Above 0 switches the effect on; 0 or less switches it off at the next step.
    void SetQuantity(float value);
    bool active() const { return _active; }
    // A change switches the effect's scene object on or off.
    void SetActive(bool value);

    void Awake() override;
    void Update() override;
};
