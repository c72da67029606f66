#pragma once
// Connectivity checks for online-only actions and the reachability user property.
#include "engine/core/Component.h"

class InternetConnectionManager : public engine::Behaviour {
public:
    // True only when the device reaches the internet over a carrier data network. The desktop build
    // has no carrier network, so this is false until the platform's reachability stand-in says more.
    bool CanReachToTheWorld() const;
};
