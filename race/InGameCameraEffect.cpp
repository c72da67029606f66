/*
 * Prepares the race camera on waking, then feeds the wind strength held by CameraVFXController
 * into a particle effect attached to the camera. Without a usable template or a controller the
 * wind is left alone and the camera works as usual.
 */
#include "race/InGameCameraEffect.h"

#include "race/CameraVFXController.h"
#include "race/MotorbikeCamera.h"

#include "data/GameSetting.h"
#include "data/VeskManager.h"
#include "foundation/SceneObjectTool.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

void InGameCameraEffect::Awake() {
    instance = this;
    if (!camera) camera = GetComponent<engine::Camera>();
    if (!motorbikeCamera) motorbikeCamera = GetComponent<MotorbikeCamera>();
    GameSetting* setting = GameSetting::instance();
    // Fog is left on when there are no settings to consult.
    engine::RenderSettings::fog = !setting || setting->graphics != GameSetting::Graphics::VeryLow;
    if (engine::Camera* cam = camera.get()) cam->farClipPlane = FAR_CLIP_PLANE;

    VeskManager* manager = VeskManager::Instance.get();
    const std::string windTemplate = manager ? manager->fx_wind_speed : std::string();
    if (windTemplate.empty() || !engine::Resources::LoadTemplate(windTemplate)) {
        if (manager) engine::Debug::LogWarning("No wind effect template \"" + windTemplate + "\" for the race camera");
        // Leaves fx_wind unset, which Update takes as no wind; setup that does not depend on the
        // wind has to come before this point.
        return;
    }
    engine::GameObject* wind = SceneObjectTool::InstantiateResources(windTemplate, false);
    if (!wind) return;
    wind->transform()->SetParent(transform(), false);
    // Set after parenting, because these values are relative to the camera.
    wind->transform()->SetLocalPosition(engine::Vector3(0, 0.62f, 11.57f));
    wind->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
    fx_wind = wind->GetComponentInChildren<engine::ParticleSystem>(true);
}

void InGameCameraEffect::Update() {
    engine::ParticleSystem* wind = fx_wind.get();
    if (!wind || !CameraVFXController::IsInstanceExisting()) return;
    // The curve may leave the 0 to 1 range, so it is clamped first; a strength of 0.5 emits at
    // half of WIND_MAX_RATE.
    wind->emission.rateOverTime = engine::Mathf::Clamp01(CameraVFXController::Instance()->WindAlpha()) * WIND_MAX_RATE;
}

void InGameCameraEffect::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}
