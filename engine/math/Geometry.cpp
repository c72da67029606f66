/*
 * Solves ray hits against planes and boxes, and builds, multiplies and inverts matrices. The
 * formulas address entries as (row, col), while storage is m[column][row], the same layout glm
 * uses, so inverse can copy raw floats both ways. The three point and vector transforms share the
 * Vector4 product and differ in the w they feed in and in whether they divide by the resulting w.
 */
#include "engine/math/Geometry.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace engine {

// Puts origin + t * direction into the plane equation and solves for t. From (0,5,0) pointing down
// at the plane y = 0, vdot is -1 and ndot is -5, so enter is 5. A plane behind the ray returns
// false with a negative enter, and a parallel ray returns false with 0.
bool Plane::Raycast(const Ray& ray, float& enter) const {
    float vdot = Vector3::Dot(ray.direction, normal);
    float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-12f) {
        enter = 0;
        return false;
    }
    enter = ndot / vdot;
    return enter > 0;
}

// Slab test: each axis gives an interval of t inside the box, and the ray hits if the three
// intervals overlap. The dist argument is written only on a hit.
bool Bounds::IntersectRay(const Ray& ray, float& dist) const {
    Vector3 mn = min(), mx = max();
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces can't be divided by its direction; it misses unless
        // the origin already lies between them.
        if (std::fabs(ray.direction[i]) < 1e-12f) {
            if (ray.origin[i] < mn[i] || ray.origin[i] > mx[i]) return false;
        } else {
            float t1 = (mn[i] - ray.origin[i]) / ray.direction[i];
            float t2 = (mx[i] - ray.origin[i]) / ray.direction[i];
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
    }
    // The whole overlap lies behind the origin.
    if (tmax < 0) return false;
    // A negative tmin means the origin is inside the box, so the distance is 0.
    dist = tmin < 0 ? 0 : tmin;
    return true;
}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
}

// The columns are the scaled axes after rotation, then the translation, so a point is scaled
// first, rotated next and moved last.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    Vector3 cx = q * Vector3(s.x, 0, 0), cy = q * Vector3(0, s.y, 0), cz = q * Vector3(0, 0, s.z);
    r.m[0] = {cx.x, cx.y, cx.z, 0};
    r.m[1] = {cy.x, cy.y, cy.z, 0};
    r.m[2] = {cz.x, cz.y, cz.z, 0};
    r.m[3] = {t.x, t.y, t.z, 1};
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
    Matrix4x4 r;
    float y = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    r(0, 0) = y / aspect;
    r(1, 1) = y;
    r(2, 2) = (f + n) / (n - f);
    r(2, 3) = 2 * f * n / (n - f);
    // Sets the clip w to -z, so the divide maps z = -n to -1 and z = -f to 1.
    r(3, 2) = -1;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r = identity();
    r(0, 0) = 2 / (rt - l);
    r(1, 1) = 2 / (t - b);
    r(2, 2) = -2 / (f - n);
    r(0, 3) = -(rt + l) / (rt - l);
    r(1, 3) = -(t + b) / (t - b);
    r(2, 3) = -(f + n) / (f - n);
    return r;
}

// The product applies o first and this matrix second when used on a column vector.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, col);
            r(row, col) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    float in[4] = {v.x, v.y, v.z, v.w}, out[4];
    for (int row = 0; row < 4; ++row) {
        out[row] = 0;
        for (int k = 0; k < 4; ++k) out[row] += (*this)(row, k) * in[k];
    }
    return {out[0], out[1], out[2], out[3]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1);
    // With w close to zero the divide is skipped and the undivided xyz is returned.
    if (std::fabs(r.w) > 1e-12f) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1);
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    Vector4 r = *this * Vector4(v, 0);
    return {r.x, r.y, r.z};
}

// The matrix must be invertible, since no check is made on the determinant.
Matrix4x4 Matrix4x4::inverse() const {
    glm::mat4 g;
    std::memcpy(glm::value_ptr(g), data(), sizeof(float) * 16);
    glm::mat4 inv = glm::inverse(g);
    Matrix4x4 r;
    std::memcpy(&r.m[0][0], glm::value_ptr(inv), sizeof(float) * 16);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return r;
}

}  // namespace engine
