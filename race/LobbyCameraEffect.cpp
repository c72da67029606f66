/*
 * Holds a goal view and moves the cameras and the touch orbit towards it every frame.
 * SetLobbyCameraData only replaces the goal; Update then eases the live values, which are kept in
 * the background camera and the orbit themselves, and UpdateNow writes them in one go. Awake
 * applies the graphics option to blur and draw distance. The orbit accessors read as false, null
 * or zero when there is no orbit, and their setters then do nothing.
 */
#include "race/LobbyCameraEffect.h"

#include "race/TouchRotationZoom.h"

#include "data/GameSetting.h"
#include "foundation/CTime.h"
#include "foundation/SingleTool.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

#include <cmath>

using engine::Mathf;
using engine::Vector3;

void LobbyCameraEffect::SetLobbyCameraData(const LobbyCameraData& data) {
    fieldOfView = data.fov;
    basePosition = data.basePosition;
    baseRotation = data.baseRotation;
    // Drops whole turns but keeps the sign: -433 becomes -73, while 247 stays 247.
    beginRotationAngle = std::fmod(data.beginRotationAngle, 360.0f);
}

void LobbyCameraEffect::UpdateNow() {
    if (engine::Camera* c = backgroundCamera.get()) c->SetFieldOfView(fieldOfView);
    if (engine::Camera* c = actorCamera.get()) c->SetFieldOfView(fieldOfView);
    if (AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get()) {
        orbit->basePosition = basePosition;
        orbit->baseRotation = baseRotation;
        orbit->beginRotationAngle = beginRotationAngle;
    }
}

void LobbyCameraEffect::Awake() {
    GameSetting* setting = GameSetting::instance();
    // Without a GameSetting the lobby is set up as High, with a far plane of 1500.
    auto graphics = setting ? setting->graphics : GameSetting::Graphics::High;
    float farClip = 1500;
    if (actorCamera) {
        actorCamera->gameObject()->SetActive(true);
        if (graphics <= GameSetting::Graphics::Low)
            if (engine::Behaviour* blur = actorBackgroundBlur.get()) blur->SetEnabled(false);
        // Unlike the background blur above, this one goes off at every graphics level.
        if (engine::Behaviour* blur = allBlur.get()) blur->SetEnabled(false);
    }
    if (graphics <= GameSetting::Graphics::Low)
        farClip = 750;
    else if (graphics == GameSetting::Graphics::Medium)
        farClip = 1000;
    engine::RenderSettings::fog = true;
    // The far plane is set on the camera of this same object, which may be absent.
    if (engine::Camera* own = GetComponent<engine::Camera>()) own->farClipPlane = farClip;
    if (AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get()) orbit->SetAutoRotation(true);
}

void LobbyCameraEffect::Update() {
    _deltaTime = CTime::deltaTime();
    float dt = _deltaTime;
    if (engine::Camera* bg = backgroundCamera.get()) {
        // Easing from the live value closes a share of the remaining gap each frame: at dt = 0.02
        // the share is 6 * 0.02 = 0.12, so going from 40 to 50 first gives 41.2.
        bg->SetFieldOfView(Mathf::Lerp(bg->fieldOfView(), fieldOfView, FOV_FOLLOW * dt));
        // Copied from the background camera rather than eased separately, so the two views stay
        // matched.
        if (engine::Camera* actor = actorCamera.get()) actor->SetFieldOfView(bg->fieldOfView());
    }
    AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get();
    if (!orbit) return;
    orbit->basePosition = Vector3::Lerp(orbit->basePosition, basePosition, POSITION_FOLLOW * dt);
    orbit->baseRotation = Vector3::Lerp(orbit->baseRotation, baseRotation, ROTATION_FOLLOW * dt);
    // Headings need an angle blend: -105 and 247 lie 8 degrees apart on the circle, but a plain
    // Lerp between them would sweep 352.
    orbit->beginRotationAngle = SingleTool::LerpAngle(orbit->beginRotationAngle, beginRotationAngle, ROTATION_FOLLOW * dt);
    // While this is set, the x part of the touch rotation and the zoom drain back to zero,
    // whatever the player's touch added.
    if (noneRotationXZoom) {
        orbit->touchRotation.x = Mathf::Lerp(orbit->touchRotation.x, 0, ROTATION_FOLLOW * dt);
        orbit->touchZoomRatio = Mathf::Lerp(orbit->touchZoomRatio, 0, POSITION_FOLLOW * dt);
    }
}

bool LobbyCameraEffect::autoRotation() const {
    AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get();
    return orbit && orbit->autoRotation;
}
void LobbyCameraEffect::SetAutoRotation(bool value) {
    if (AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get()) orbit->SetAutoRotation(value);
}
engine::Transform* LobbyCameraEffect::touchRotationArea() const {
    AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get();
    return orbit ? orbit->activeTarget.get() : nullptr;
}
void LobbyCameraEffect::SetTouchRotationArea(engine::Transform* area) {
    if (AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get()) orbit->activeTarget = area;
}
bool LobbyCameraEffect::touchRotation() const {
    AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get();
    return orbit && orbit->rotation;
}
void LobbyCameraEffect::SetTouchRotation(bool value) {
    if (AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get()) orbit->rotation = value;
}
bool LobbyCameraEffect::touchZoom() const {
    AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get();
    return orbit && orbit->zoom;
}
void LobbyCameraEffect::SetTouchZoom(bool value) {
    if (AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get()) orbit->zoom = value;
}
engine::Vector2 LobbyCameraEffect::touchRotationXLimit() const {
    AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get();
    // The limit travels as a vector, with x as the minimum and y as the maximum; the setter uses
    // the same order.
    return orbit ? engine::Vector2(orbit->touchRotationXLimit.min, orbit->touchRotationXLimit.max) : engine::Vector2::zero();
}
void LobbyCameraEffect::SetTouchRotationXLimit(engine::Vector2 limit) {
    if (AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get()) orbit->touchRotationXLimit = floatMinMax(limit.x, limit.y);
}
Vector3 LobbyCameraEffect::touchZoomPositionOffset() const {
    AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get();
    return orbit ? orbit->touchZoomPositionOffset : Vector3::zero();
}
void LobbyCameraEffect::SetTouchZoomPositionOffset(Vector3 offset) {
    if (AutoTouchRotationZoom* orbit = autoTouchRotationZoom.get()) orbit->touchZoomPositionOffset = offset;
}
// Reports the background blur alone; allBlur has no part in the answer.
bool LobbyCameraEffect::blurEnable() const {
    engine::Behaviour* blur = actorBackgroundBlur.get();
    return blur && blur->enabled();
}
