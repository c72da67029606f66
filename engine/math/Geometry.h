/*
 * Supplies the shapes used for ray and overlap tests, and the matrix type that moves points
 * between spaces. A Ray is passed to Plane::Raycast or Bounds::IntersectRay, and the distance they
 * give back goes into Ray::GetPoint to find the hit position. Bounds stores a center and half
 * sizes and derives its corners on demand, so its growing methods go through SetMinMax.
 */
#pragma once
// Rays, planes, axis-aligned boxes and 4x4 matrices.
#include "engine/math/Quaternion.h"

#include <array>

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();
    Ray() = default;
    // Normalizing here makes distances along the ray real lengths. Writing to direction directly
    // skips this step.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0;
    Plane() = default;
    // The distance reads the normalized member, which is ready because normal is declared before
    // distance. An up normal through (0,3,0) gives -3.
    Plane(Vector3 n, Vector3 point) : normal(n.normalized()), distance(-Vector3::Dot(normal, point)) {}
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // A point exactly on the plane counts as not on the positive side.
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0; }
    bool Raycast(const Ray& ray, float& enter) const;
};

struct Bounds {
    Vector3 center;
    // Half the size on each axis, which must not be negative for the tests below to work.
    Vector3 extents;
    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // The extents are set first because the center is computed from them. Expects mn <= mx on each
    // axis.
    void SetMinMax(Vector3 mn, Vector3 mx) { extents = (mx - mn) * 0.5f; center = mn + extents; }
    // A default Bounds is a single point at the origin, so growing one keeps the origin inside;
    // start from a real point instead.
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) { Encapsulate(b.min()); Encapsulate(b.max()); }
    bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    // Boxes that merely touch count as intersecting.
    bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    bool IntersectRay(const Ray& ray, float& distance) const;
};

// Column-major 4x4 matrix (m[column][row]) acting on column vectors.
struct Matrix4x4 {
    // Starts as all zeros, not identity; Perspective relies on this for the entries it leaves
    // unset.
    std::array<std::array<float, 4>, 4> m{};

    static Matrix4x4 identity();
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Rotate(Quaternion r) { return TRS(Vector3::zero(), r, Vector3::one()); }
    static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
    // OpenGL-style clip matrices; the view matrix flips z for OpenGL.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float operator()(int row, int col) const { return m[col][row]; }
    float& operator()(int row, int col) { return m[col][row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const;        // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;     // affine
    Vector3 MultiplyVector(Vector3 v) const;       // no translation
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    // Sixteen contiguous floats in column order, valid as long as the matrix lives.
    const float* data() const { return &m[0][0]; }
};

}  // namespace engine
