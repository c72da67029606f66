/*
 * Looks up scene objects through the collider stored in a hit or collision record, giving null
 * when that reference is empty, as on a cleared record.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

ContactPoint Collision::GetContact(int index) const {
    // An index outside the list, such as 0 on an exit event, which carries no contacts, yields a
    // default ContactPoint instead of reading past the vector.
    if (index < 0 || index >= contactCount()) return {};
    return contacts[static_cast<size_t>(index)];
}

GameObject* Collision::gameObject() const {
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
