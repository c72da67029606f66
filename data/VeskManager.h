#pragma once
// The run-long game manager. So far only the flags through which the on-screen brake button reaches
// the bike model; the manager itself joins this class in place.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class VeskManager : public engine::Behaviour {
public:
    // The manager, set when it is created (null while none exists).
    static inline engine::Ref<VeskManager> Instance;

    // The brake button is held.
    bool isInputBrake = false;
    // The brake button was released since the bike last latched its braking reference speed.
    bool isBrakeRelease = true;

    VeskManager() { Instance = this; }
};
