/*
 * Holds the angle, spherical blend, damping and text functions of the vectors. The signed angles
 * take their size from the unsigned ones and add a sign from a cross product.
 */
#include "engine/math/Vector.h"

#include <fmt/format.h>

namespace engine {

float Vector2::Angle(Vector2 a, Vector2 b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    // A zero vector has no direction, so the angle is reported as 0.
    if (d < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 a, Vector2 b) {
    float angle = Angle(a, b);
    // Positive when b lies counterclockwise from a with x right and y up; (1,0) to (0,1) gives 90.
    return (a.x * b.y - a.y * b.x) >= 0.0f ? angle : -angle;
}

std::string Vector2::ToString() const { return fmt::format("({:.2f}, {:.2f})", x, y); }

float Vector3::Angle(Vector3 from, Vector3 to) {
    float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    float s = Dot(axis, Cross(from, to));
    return s >= 0.0f ? angle : -angle;
}

// Turns the direction and blends the length separately, so halfway between lengths 2 and 4 has
// length 3.
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float ma = a.magnitude(), mb = b.magnitude();
    if (ma < 1e-6f || mb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / ma, nb = b / mb;
    float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // The part of nb perpendicular to na. It vanishes for parallel or opposite inputs, which
    // leaves no plane to turn in, hence the fallback to Lerp.
    Vector3 rel = (nb - na * dot);
    if (rel.sqrMagnitude() < 1e-12f) return Lerp(a, b, t);
    rel = rel.normalized();
    Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
    return dir * Mathf::LerpUnclamped(ma, mb, t);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
    Vector3 out;
    // Each axis is damped by itself, so maxSpeed applies per axis and not to the vector's length.
    for (int i = 0; i < 3; ++i) out[i] = Mathf::SmoothDamp(current[i], target[i], velocity[i], smoothTime, maxSpeed, deltaTime);
    return out;
}

std::string Vector3::ToString() const { return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z); }

}  // namespace engine
