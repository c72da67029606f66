/*
 * Provides the small value types for positions, directions and grid coordinates that the rest of
 * the math code passes by value. Operations return new vectors, apart from the compound
 * assignments, Normalize() and writes through the index operator. Lengths are compared squared
 * where a root can be avoided, and normalizing a vector that is almost zero yields zero, which
 * callers such as LookRotation test for. The float types compare with a tolerance, the integer
 * types exactly.
 */
#pragma once
// Vectors in the engine's left-handed, y-up convention. Equality is approximate (within 1e-5),
// as the original engine's vector comparison is.
#include "engine/math/Mathf.h"

#include <string>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // An index other than 0 gives y; there is no range check.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // The squared distance is compared, so 1e-10 stands for a distance of 1e-5. Such equality
    // isn't transitive, which makes it unfit for keys in a hash or sorted container.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(Vector2 o) const { return !(*this == o); }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A length of 1e-5 or less returns zero instead of a unit vector, so a caller that needs a
    // direction must check for it.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Moves c by at most d along the straight line to t: from (0,0) toward (3,4) by 1 gives (0.6,
    // 0.8).
    static Vector2 MoveTowards(Vector2 c, Vector2 t, float d) {
        Vector2 v = t - c;
        float m = v.magnitude();
        // Returning t itself avoids overshoot and rounding drift. The test for 0 guards the
        // division when d is negative.
        if (m <= d || m == 0) return t;
        return c + v / m * d;
    }
    static float Angle(Vector2 a, Vector2 b);
    static float SignedAngle(Vector2 a, Vector2 b);
    std::string ToString() const;
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// Doubles as position, direction and scale; nothing in the type tells them apart.
struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected, with z = 0. The way back
    // is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    // Lets code loop over the axes, as Bounds::IntersectRay and SmoothDamp do. An index other than
    // 0 or 1 gives z, without a range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // No check for zero: dividing by 0 gives infinities or NaN, so callers test the length first.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // A NaN in either vector makes this false, even when a vector is compared with itself.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(Vector3 o) const { return !(*this == o); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    // Changes this vector in place, while normalized() and the static Normalize return a copy.
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters, since swapping a and b negates the result. Right cross up gives forward:
    // (1,0,0) and (0,1,0) yield (0,0,1).
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static float Magnitude(Vector3 v) { return v.magnitude(); }
    static Vector3 Normalize(Vector3 v) { return v.normalized(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // t is clamped to 0..1, so the result stays between a and b; LerpUnclamped extrapolates.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    // Works per component, so the result can differ from both inputs: (1,5,0) and (3,2,0) give
    // (1,2,0). Bounds::Encapsulate depends on this to grow a corner.
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 v = target - current;
        float m = v.magnitude();
        // Covers both arriving within this step and already being there, where v / m would divide
        // by zero.
        if (m <= maxDelta || m == 0) return target;
        return current + v / m * maxDelta;
    }
    // Dividing by the squared length means onNormal needn't be a unit vector: (3,4,0) onto (2,0,0)
    // is scaled by 6 / 4 and gives (3,0,0).
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sq = Dot(onNormal, onNormal);
        // Epsilon is the smallest positive float, so this catches just a squared length of exactly
        // zero. Very short normals still project.
        if (sq < Mathf::Epsilon) return zero();
        return onNormal * (Dot(v, onNormal) / sq);
    }
    // Removes the part along the normal. With a zero normal, Project returns zero and v comes back
    // unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    // The normal must have unit length, as nothing here divides by it. (1,-1,0) against up has a
    // dot of -1 and becomes (1,1,0).
    static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * Dot(normal, dir)); }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Shortens the vector and keeps its direction: (3,4,0) limited to 2 becomes (1.2, 1.6, 0).
        // The root is taken only when the limit is exceeded.
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }
    // Unsigned angle in degrees, 0..180.
    static float Angle(Vector3 from, Vector3 to);
    // Angle from `from` to `to` in degrees, signed by the rotation's sense about `axis`.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // The caller keeps velocity between calls and passes the same variable each time. Here
    // deltaTime comes before maxSpeed, the reverse of the six-argument Mathf version.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = Mathf::Infinity);
    std::string ToString() const;
};
// Allows the scalar on the left, as in 2 * v.
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w defaults to 0, which makes a matrix ignore its translation. Positions must pass 1, as
    // MultiplyPoint does.
    constexpr Vector4(Vector3 v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w without dividing by it, so a projected point needs its perspective divide first.
    constexpr explicit operator Vector3() const { return {x, y, z}; }
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // Uses the same 1e-5 distance as the smaller vectors, with w counted as a fourth axis.
    bool operator==(Vector4 o) const {
        Vector4 d = *this - o;
        return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 1e-10f;
    }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
};

// Whole-number coordinates with exact equality. Sums use plain int arithmetic, so they must stay
// within its range.
struct Vector2Int {
    int x = 0, y = 0;
    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vector2Int&) const = default;
    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
};

// Three-axis counterpart of Vector2Int under the same rules; neither type converts to the float
// vectors by itself.
struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
    constexpr bool operator==(const Vector3Int&) const = default;
    constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
};

}  // namespace engine
