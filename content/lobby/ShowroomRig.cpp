/*
 * Keeps the showroom camera's pivot on the bike nearest the stand. Target picks the bike, Place
 * moves the rig and the orbit's axis together, Start tries to snap there and Update glides after
 * later changes. LateUpdate then rescales the camera's distance from the rig.
 */
#include "content/lobby/ShowroomRig.h"

#include "content/lobby/CardStudio.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "race/TouchRotationZoom.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <limits>

using engine::Vector3;

// Writes target only when it returns true. Distance is compared at the stand's height, so a raised
// bike is not penalised; on a tie the first one found stays.
bool ShowroomRig::Target(Vector3& target) const {
    engine::Transform* on = stand.get();
    if (!on) return false;
    const Vector3 at = on->position();
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (MotorbikeController* bike : engine::FindObjectsOfType<MotorbikeController>()) {
        engine::GameObject* go = bike->gameObject();
        if (!go->activeInHierarchy() || go->layer() == CardStudio::CARD_LAYER) continue;
        MotorbikeModel* model = bike->modelOriginal.get();
        engine::Transform* front = model ? model->position.frontWheelBottom.get() : nullptr;
        engine::Transform* rear = model ? model->position.rearWheelBottom.get() : nullptr;
        if (!front || !rear || !model->gameObject()->activeInHierarchy()) continue;
        const Vector3 middle = (front->position() + rear->position()) * 0.5f;
        const float d = (Vector3(middle.x, at.y, middle.z) - at).sqrMagnitude();
        if (d >= best) continue;
        best = d;
        // The height comes from the stand, not the wheels, so a bike moving up or down does not
        // shift the view.
        target = Vector3(middle.x, at.y + HEIGHT, middle.z);
        found = true;
    }
    return found;
}

void ShowroomRig::Place(Vector3 position) {
    transform()->SetPosition(position);
    // The orbit turns about the vertical through the rig.
    if (AutoTouchRotationZoom* o = orbit.get()) o->autoRotationAxis = position;
}

// Without a bike _placed stays false, and Update tries again.
void ShowroomRig::Snap() {
    Vector3 target;
    if (!Target(target)) return;
    Place(target);
    _placed = true;
}

void ShowroomRig::Start() { Snap(); }

void ShowroomRig::Update() {
    Vector3 target;
    if (!Target(target)) return;
    // The first bike on the stand is met at once, later ones glided to.
    if (!_placed) return Snap();
    // Unscaled time keeps the glide going when the game's time is slowed or stopped. The clamp
    // makes a long frame land on the target, not overshoot it.
    const float t = engine::Mathf::Clamp01(FOLLOW * engine::Time::unscaledDeltaTime());
    Place(Vector3::Lerp(transform()->position(), target, t));
}

void ShowroomRig::LateUpdate() {
    AutoTouchRotationZoom* o = orbit.get();
    if (!o) return;
    engine::Transform* camera = o->transform();
    const Vector3 centre = transform()->position();
    // Multiplies the camera's present offset, so the direction is kept and only the distance
    // changes.
    camera->SetPosition(centre + (camera->position() - centre) * DOLLY);
}
