/*
 * Hands the rider's bones back and forth between animation and physics. InitializeBodies has to
 * run first: it gathers the bodies and notes their rest pose and the first one's parent, and
 * EnableRagdoll relies on both to put a thrown rider back together. Throwing detaches the first
 * body so that the chain moves freely in the world; returning hangs it on its old parent and
 * restores the local poses. The force methods push whichever bodies still exist.
 */
#include "vehicle/RagdollController.h"

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "vehicle/RiderController.h"

using engine::Rigidbody;
using engine::RigidbodyInterpolation;
using engine::Transform;

void RagdollController::InitializeBodies() {
    bodies.clear();
    colliders.clear();
    muscleTransforms.clear();
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>(true)) bodies.emplace_back(body);
    for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(true)) colliders.emplace_back(collider);
    bodyRoot.reset();
    if (!bodies.empty()) bodyRoot = bodies.front()->transform()->parent();
    for (const auto& ref : bodies) {
        Rigidbody* body = ref.get();
        Transform* t = body->transform();
        // One entry per body in the same order, because EnableRagdoll pairs the two lists by
        // index.
        muscleTransforms.push_back({t->localPosition(), t->localEulerAngles()});
        body->SetIsKinematic(true);
        body->SetInterpolation(RigidbodyInterpolation::None);
    }
    for (const auto& collider : colliders)
        if (collider) collider->SetEnabled(false);
    _ragdoll = false;
    JoinToOwnBodies();
}

void RagdollController::JoinToOwnBodies() {
    // A copied model's joints can still name the original's bodies (a joint's copy keeps the body
    // it was given); each body hangs from the nearest body above it in this model.
    Transform* self = transform();
    for (const auto& ref : bodies) {
        Rigidbody* body = ref.get();
        auto* joint = body ? body->gameObject()->GetComponent<engine::Joint>() : nullptr;
        if (!joint) continue;
        Rigidbody* connected = joint->connectedBody();
        // A joint already tied to a body inside this model is left alone; one tied to nothing or
        // to an outside body is tied anew.
        if (connected && connected->transform()->IsChildOf(self)) continue;
        Rigidbody* above = nullptr;
        for (Transform* t = body->transform()->parent(); t && !above; t = t->parent()) {
            above = t->GetComponent<Rigidbody>();
            // The model's own transform is still tested before the climb stops, so a body further
            // up, outside the model, is not picked.
            if (t == self) break;
        }
        joint->SetConnectedBody(above);
    }
}

Transform* RagdollController::BodyRoot() const {
    Rigidbody* first = bodies.empty() ? nullptr : bodies.front().get();
    return first ? first->transform() : nullptr;
}

void RagdollController::EnableRagdoll(bool newRagdoll) {
    _ragdoll = newRagdoll;
    for (const auto& collider : colliders)
        if (collider) collider->SetEnabled(newRagdoll);
    if (engine::Animation* clips = animation.get()) clips->SetEnabled(!newRagdoll);
    if (RiderController* r = rider.get()) r->stopIK = newRagdoll;
    Transform* first = BodyRoot();
    if (newRagdoll) {
        // Thrown free of the bike: the chain no longer follows it.
        if (first) first->SetParent(nullptr, true);
        for (const auto& ref : bodies)
            if (Rigidbody* body = ref.get()) {
                body->SetIsKinematic(false);
                body->SetInterpolation(RigidbodyInterpolation::Interpolate);
            }
        return;
    }
    // Reparenting comes before the poses are restored, because the first body's recorded position
    // and angles are relative to this parent.
    if (first && bodyRoot) first->SetParent(bodyRoot.get(), false);
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody* body = bodies[i].get();
        if (!body) continue;
        body->SetIsKinematic(true);
        body->SetInterpolation(RigidbodyInterpolation::None);
        if (i < muscleTransforms.size()) {
            body->transform()->SetLocalPosition(muscleTransforms[i].position);
            body->transform()->SetLocalEulerAngles(muscleTransforms[i].rotation);
        }
    }
}

// Each living body gets the full force rather than a share of it, so ten bodies receive ten times
// the value in total.
void RagdollController::AddForce(engine::Vector3 force, engine::ForceMode mode) {
    for (const auto& ref : bodies)
        if (Rigidbody* body = ref.get()) body->AddForce(force, mode);
}

void RagdollController::AddExplosionForce(float force, engine::Vector3 point, engine::ForceMode mode) {
    for (const auto& ref : bodies)
        if (Rigidbody* body = ref.get())
            body->AddExplosionForce(force, point, EXPLOSION_RADIUS, EXPLOSION_UPWARDS_MODIFIER, mode);
}

void RagdollController::OnDestroy() {
    // A first body that still hangs under the model is destroyed along with it and needs no call
    // of its own.
    Transform* first = BodyRoot();
    if (_ragdoll && first && !first->IsChildOf(transform())) engine::Object::Destroy(first->gameObject());
}
