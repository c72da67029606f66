/*
 * Compares the suit renderer's material with the one last handed out and, on a change, swaps it on
 * the matching parts.
 */
#include "content/rider/RiderSuit.h"

#include "engine/core/GameObject.h"

namespace content {

void RiderSuit::Apply() {
    auto* suit = gameObject() ? gameObject()->GetComponent<engine::Renderer>() : nullptr;
    if (!suit) return;
    std::shared_ptr<engine::Material> m = suit->sharedMaterial();
    if (m == applied) return;
    if (engine::Transform* b = body.get())
        for (engine::Renderer* r : b->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
            if (r != suit && r->sharedMaterial() == applied) r->SetSharedMaterial(m);
    // Updated after the loop, which needs the old material to recognise its parts.
    applied = std::move(m);
}

}  // namespace content
