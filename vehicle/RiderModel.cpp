#include "vehicle/RiderModel.h"

#include "engine/anim/Animation.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

engine::Animation* RiderModel::animation() const {
    engine::Transform* s = subRoot.get();
    return s ? s->gameObject()->GetComponent<engine::Animation>() : nullptr;
}

RiderModel* RiderModel::Copy(RiderModel* original, engine::Transform* parent) {
    if (!original || !original->gameObject()) return nullptr;
    engine::GameObject* go = engine::Object::Instantiate(original->gameObject(), parent);
    RiderModel* copy = go ? go->GetComponent<RiderModel>() : nullptr;
    if (!copy) return nullptr;
    auto* from = original->suit ? original->suit->GetComponent<engine::Renderer>() : nullptr;
    auto* to = copy->suit ? copy->suit->GetComponent<engine::Renderer>() : nullptr;
    if (from && to) to->SetSharedMaterials(from->sharedMaterials());
    if (copy->helmet && copy->helmet != original->helmet) engine::Object::DestroyImmediate(copy->helmet.get());
    if (original->helmet && copy->helmetPosition) {
        engine::GameObject* helmet = engine::Object::Instantiate(original->helmet.get(), copy->helmetPosition.get());
        if (helmet) {
            helmet->SetName(original->helmet->name());
            helmet->transform()->SetLocalPosition(engine::Vector3::zero());
            helmet->transform()->SetLocalRotation(engine::Quaternion::identity());
            helmet->transform()->SetLocalScale(engine::Vector3::one());
            copy->helmet = helmet;
        }
    }
    return copy;
}
