#pragma once
// The race camera's field-of-view curves: one over the speed ratio, one for the short stretch and
// squeeze when the throttle or brake is first held. Authored at "Settings/Camera".
#include "foundation/DataAsset.h"

#include "engine/math/AnimationCurve.h"

namespace Vor::Settings {

class CameraSettings : public DataAsset<CameraSettings> {
public:
    static constexpr const char* RESOURCE_PATH = "Settings/Camera";

    engine::AnimationCurve cameraFovCurve;
    engine::AnimationCurve cameraRubberFovCurve;

    // Loaded on first use, and again if the cached asset has gone.
    static CameraSettings* Instance();
    float EvaluateFOV(float t) const { return cameraFovCurve.Evaluate(t); }
    float RubberBandFOV(float t) const { return cameraRubberFovCurve.Evaluate(t); }

    void Deserialize(const engine::Json& json) override;

private:
    static inline engine::Ref<CameraSettings> _instance;
};

}  // namespace Vor::Settings
