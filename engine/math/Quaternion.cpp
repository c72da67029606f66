/*
 * Converts between quaternions and Euler angles, axis and angle, or direction vectors, and blends
 * between rotations. Rotations are held as half angles, which is why the builders halve their
 * input and the readers double their result. Since q and -q are the same rotation, the blending
 * and measuring code first settles on one sign. Slerp and RotateTowards both work out a fraction
 * and leave the blend to SlerpUnclamped.
 */
#include "engine/math/Quaternion.h"

#include <fmt/format.h>

namespace engine {
namespace {
// Brings an angle into 0 up to but not including 360; -30 becomes 330.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative can round to exactly 360, which this folds back to 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    float hx = ex * Mathf::Deg2Rad * 0.5f, hy = ey * Mathf::Deg2Rad * 0.5f, hz = ez * Mathf::Deg2Rad * 0.5f;
    Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
    Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
    Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // An axis too short to normalize comes back as zero, and no turn is made.
    if (n.sqrMagnitude() == 0) return identity();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// Applies the rotation matrix the quaternion stands for. It must have unit length, because no
// normalization happens here and other lengths distort the vector.
Vector3 Quaternion::operator*(Vector3 v) const {
    float x2 = x * 2, y2 = y * 2, z2 = z * 2;
    float xx = x * x2, yy = y * y2, zz = z * z2, xy = x * y2, xz = x * z2, yz = y * z2;
    float wx = w * x2, wy = w * y2, wz = w * z2;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalize(*this);
    // Rotation matrix entries of R = Ry * Rx * Rz.
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and can't be told apart,
        // so the whole turn goes to y. Euler(90, 50, 20) reads back as about (90, 30, 0).
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {wrap360(ex * Mathf::Rad2Deg), wrap360(ey * Mathf::Rad2Deg), wrap360(ez * Mathf::Rad2Deg)};
}

// Builds the rotation that carries +z onto forward and keeps +y as near to up as it can. A zero
// forward gives identity.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Looking straight along up: pick any perpendicular right.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::forward(), f);
    }
    r = r.normalized();
    // Recomputed from f and r, so the up passed in needn't be perpendicular to forward.
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root of a component known to be large, so s, four times that
    // component, is never a near-zero divisor. For a half turn about y the trace is -1, the m11
    // branch gives s = 4, and y comes out as 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // For opposite vectors the cross product vanishes, so any perpendicular axis serves for the
    // half turn; up replaces right when a lies along x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos, which normalizes to the half angle.
    // Perpendicular inputs give lengths 1 and 1, so 0.707 each, a 90 degree turn.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

// Expects unit quaternions. A t outside 0..1 continues past the ends.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) nears zero, so a normalized linear blend avoids the
    // division.
    if (d > 0.9995f) {
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(Normalize(a), Normalize(b)));
    // Differences below roughly 0.16 degrees read as 0, which makes RotateTowards snap to its
    // target.
    if (d > 0.999999f) return 0.0f;
    return std::acos(std::min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The cap prevents overshoot: 100 degrees apart with a step of 25 gives t = 0.25.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Choosing the sign with w >= 0 keeps the angle within 0..180.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    degrees = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(std::max(0.0f, 1 - q.w * q.w));
    // Without a rotation the axis is undefined, so right stands in.
    axis = s < 1e-6f ? Vector3::right() : Vector3(q.x / s, q.y / s, q.z / s);
}

std::string Quaternion::ToString() const { return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", x, y, z, w); }

}  // namespace engine
