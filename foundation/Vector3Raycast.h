#pragma once
// A reusable swept ray between `before` and `now` that keeps its last hit: the wheel, forward,
// start-placement and look-ahead probes of the bikes and computer riders. The caller writes the
// two points, calls Calculate, then one Raycast variant, then reads `hited` and `hit`.
#include "engine/physics/Collision.h"
#include "engine/math/Vector.h"

#include <array>

class Vector3Raycast {
public:
    engine::Vector3 before;
    engine::Vector3 now;
    engine::Vector3 direction;
    engine::RaycastHit hit;
    bool hited = false;
    float distance = 0;

    // The one-slot buffer of the non-allocating cast, shared by every probe; each cast copies it
    // out at once.
    static inline std::array<engine::RaycastHit, 1> internalHits{};

    // Points, direction and distance to zero, `hited` false; `hit` is kept.
    void Reset();
    // direction and distance from the two points; distance = move length + offset.
    void Calculate(float distanceOffset = 0);
    // Keeps the hit only when something is struck.
    bool Raycast(int layerMask, engine::QueryTriggerInteraction triggerInteraction);
    // Global trigger policy; a miss stores a synthetic hit one cast length beyond `now`.
    bool Raycast(int layerMask);
    // As above, reaching `distanceOffset` further than `distance` (which stays as it is).
    bool Raycast(float distanceOffset, int layerMask);

private:
    bool Cast(float length, int layerMask, engine::QueryTriggerInteraction triggers);
    void MissRecord(float length);
};
