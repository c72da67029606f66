#pragma once
// Sends one notification to every enabled behaviour of an active object. The receivers are listed
// first, so a receiver may add, remove or destroy components on the way.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace engine {

template <class F>
void Notify(GameObject* go, F&& notify) {
    if (!go || !go->alive() || !go->activeInHierarchy()) return;
    std::vector<Ref<Behaviour>> receivers;
    for (Behaviour* b : go->GetComponents<Behaviour>()) receivers.emplace_back(b);
    for (const Ref<Behaviour>& r : receivers)
        if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) notify(*b);
}

}  // namespace engine
