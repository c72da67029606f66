#pragma once
// Connectivity checks for online-only actions and the reachability user property. The
// connect-to-the-internet popup joins this component with the UI layer.
#include "engine/core/Component.h"

class InternetConnectionManager : public engine::Behaviour {
public:
    // True while the player has at most 3 unlocked levels, whatever the network; from the fourth
    // on, whether the network is reachable by any means.
    static bool HasInternetConnection();
    // True only when the device reaches the network over a carrier data network (never on a local
    // network or offline).
    static bool CanReachToTheWorld();
};
