/*
 * Eases the shown amount toward its target and scales by it the emission range that Awake read
 * from the particle system.
 */
#include "vehicle/ParticleController.h"

#include "engine/core/GameObject.h"
#include "foundation/CTime.h"

void ParticleController::Awake() {
    if (!particle) particle = GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* p = particle.get()) {
        _minEmission = p->emission.rateOverDistance.constantMin;
        _maxEmission = p->emission.rateOverDistance.constantMax;
    }
}

void ParticleController::SetQuantity(float value) {
    _quantityFollow.target = value;
    // Update does nothing while the effect is off, so it has to be switched on here.
    if (value > 0) SetActive(true);
}

void ParticleController::SetActive(bool value) {
    if (_active == value) return;
    _active = value;
    gameObject()->SetActive(value);
}

void ParticleController::Update() {
    if (!_active) return;
    if (_quantityFollow.target <= 0) {
        // Zero or less cuts the effect at once, without a fade; the next start then rises from 0
        // instead of from the old amount.
        _quantityFollow.value = 0;
        SetActive(false);
        return;
    }
    const float shown = _quantityFollow.Update(quantityFade * CTime::deltaTime());
    if (engine::ParticleSystem* p = particle.get())
        p->emission.rateOverDistance = engine::MinMaxCurve(_minEmission * shown, _maxEmission * shown);
}
