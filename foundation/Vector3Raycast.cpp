/*
 * Turns two points into a direction and a length, casts a ray along them from the first point and
 * keeps what it strikes. Calculate has to run again after either point changes, because the casts
 * use the stored direction and distance. The variants without a trigger argument fill in a
 * substitute record when a cast misses; the other one leaves the earlier hit in place.
 */
#include "foundation/Vector3Raycast.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

#include <cmath>

using engine::QueryTriggerInteraction;

void Vector3Raycast::Reset() {
    before = now = direction = engine::Vector3::zero();
    distance = 0;
    hited = false;
}

void Vector3Raycast::Calculate(float distanceOffset) {
    engine::Vector3 move = now - before;
    float length = std::sqrt(move.x * move.x + move.y * move.y + move.z * move.z);
    distance = length + distanceOffset;
    // A zero-length move leaves a direction without a value; the cast then strikes nothing.
    direction = move * (1.0f / length);
}

bool Vector3Raycast::Cast(float length, int layerMask, QueryTriggerInteraction triggers) {
    int count = engine::Physics::RaycastNonAlloc(before, direction, internalHits, length, layerMask, triggers);
    hited = count > 0;
    if (hited) hit = internalHits[0];
    return hited;
}

void Vector3Raycast::MissRecord(float length) {
    hit = engine::RaycastHit{};
    hit.distance = length;
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z)) {
        // After a zero-length move there is no direction: the record stays finite, at `now`.
        hit.point = now;
        return;
    }
    // Faces back along the ray, as a surface struck head-on would.
    hit.normal = -direction;
    // Measured from now, not before: with now at z 5, a direction of +z and a length of 2, the
    // point is at z 7.
    hit.point = now + direction * length;
}

bool Vector3Raycast::Raycast(int layerMask, QueryTriggerInteraction triggerInteraction) {
    // Below Epsilon no cast is made, and hited and hit keep what an earlier call left.
    if (distance < engine::Mathf::Epsilon) return false;
    return Cast(distance, layerMask, triggerInteraction);
}

bool Vector3Raycast::Raycast(int layerMask) {
    if (distance < engine::Mathf::Epsilon) return false;
    if (!Cast(distance, layerMask, QueryTriggerInteraction::UseGlobal)) MissRecord(distance);
    return hited;
}

bool Vector3Raycast::Raycast(float distanceOffset, int layerMask) {
    // The sum stays local, so repeated calls with an offset do not add up.
    float length = distance + distanceOffset;
    if (length < engine::Mathf::Epsilon) return false;
    if (!Cast(length, layerMask, QueryTriggerInteraction::UseGlobal)) MissRecord(length);
    return hited;
}
