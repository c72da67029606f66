/*
 * Loads the shared camera curves through the resource system and caches them; a missing asset is
 * replaced once by a registered fallback, which later calls then find like any other.
 */
#include "race/CameraSettings.h"

#include "engine/core/Debug.h"

namespace Vor::Settings {

CameraSettings* CameraSettings::Instance() {
    if (!_instance.get()) {
        CameraSettings* loaded = LoadAsset(RESOURCE_PATH);
        if (!loaded) {
            // Without the asset the curves stay empty; a flat 1 keeps the mode's own field of view.
            engine::Debug::LogWarning(std::string("No camera settings at ") + RESOURCE_PATH + "; the field of view stays flat");
            auto made = std::make_unique<CameraSettings>();
            made->cameraFovCurve = engine::AnimationCurve::Constant(0, 1, 1);
            made->cameraRubberFovCurve = engine::AnimationCurve::Constant(0, 1, 1);
            // The move hands ownership to the resource registry and leaves the local pointer
            // empty, so the instance is fetched back through LoadAsset.
            engine::Resources::RegisterAsset(RESOURCE_PATH, std::move(made));
            loaded = LoadAsset(RESOURCE_PATH);
        }
        _instance = loaded;
    }
    return _instance.get();
}

void CameraSettings::Deserialize(const engine::Json& json) {
    // A key absent from the JSON leaves that curve as it was.
    if (auto it = json.find("cameraFovCurve"); it != json.end()) cameraFovCurve = engine::AnimationCurve::FromJson(*it);
    if (auto it = json.find("cameraRubberFovCurve"); it != json.end())
        cameraRubberFovCurve = engine::AnimationCurve::FromJson(*it);
}

}  // namespace Vor::Settings
