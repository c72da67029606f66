#pragma once
// Picks a model's level of detail by its distance to the camera. The distance rule joins this class
// in place; the showroom bike already asks for the highest level through forceHighestLOD.
#include "engine/core/Component.h"

class DistanceLOD : public engine::Behaviour {
public:
    // Always show the highest level of detail, whatever the distance.
    bool forceHighestLOD = false;
    // The lowest level the distance rule may pick, shared by every instance; the options reset it.
    static inline int beginLevel = 0;
};
