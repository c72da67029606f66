#pragma once
// The scene object of the consent flow: when it starts it registers a new flow with the ad
// controller, which starts the flow's first check.
#include "engine/core/Component.h"

namespace InAppAdvertising {

class GDPRScript : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace InAppAdvertising
