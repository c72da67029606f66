#pragma once
// The race camera's effect strength: how strongly the speed wind blows, from the speed ratio.
#include "foundation/SingletonComponent.h"

#include "engine/math/AnimationCurve.h"

class CameraVFXController : public SingletonComponent<CameraVFXController> {
public:
    engine::AnimationCurve windVfxCurve;
    float windAlpha = 0;

    float WindAlpha() const { return windAlpha; }
    void CheckForTheWind(float alphaSpeed) { windAlpha = windVfxCurve.Evaluate(alphaSpeed); }
};
