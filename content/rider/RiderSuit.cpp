#include "content/rider/RiderSuit.h"

#include "engine/core/GameObject.h"

namespace content {

void RiderSuit::Apply() {
    auto* suit = gameObject() ? gameObject()->GetComponent<engine::Renderer>() : nullptr;
    if (!suit) return;
    std::shared_ptr<engine::Material> m = suit->sharedMaterial();
    if (m == applied_) return;
    applied_ = m;
    for (auto& part : parts)
        if (engine::Renderer* r = part.get()) r->SetSharedMaterial(m);
}

}  // namespace content
