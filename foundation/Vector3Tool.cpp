/*
 * Computes vectors component by component and answers plane questions in two versions: the plain
 * names look at x and y, the names ending in Z at x and z. The segment and triangle pairs share
 * helpers that see only plain floats, so a change there affects both planes. The angle
 * interpolations pass both ends through To180Angle and then reuse the ordinary ones.
 */
#include "foundation/Vector3Tool.h"

#include "engine/time/Random.h"
#include "foundation/SingleTool.h"

#include <cmath>
#include <limits>

using engine::Vector3;

namespace {

// A draw over the whole float range; blended so the span never overflows.
float WholeRange() {
    constexpr float big = std::numeric_limits<float>::max();
    float t = engine::Random::value();
    // big - (-big) would be infinite; here t = 0 gives -big, t = 0.5 gives 0 and t = 1 gives big.
    return -big * (1.0f - t) + big * t;
}

// The two used coordinates of the segment test, in whichever plane.
bool Intersect2(float p1x, float p1y, float p2x, float p2y, float p3x, float p3y, float p4x, float p4y, float& outX,
                float& outY) {
    float d1x = p2x - p1x, d1y = p2y - p1y;
    float d2x = p4x - p3x, d2y = p4y - p3y;
    // Cross product of the two directions. It is 0 for parallel segments, ones on the same line
    // included, so an overlap is not reported as a crossing.
    float denominator = d1x * d2y - d1y * d2x;
    // s runs along the second segment, t along the first. For (0,0)-(2,2) against (0,2)-(2,0) the
    // denominator is -8 and both come to 0.5, so the crossing is (1,1).
    float s = (d1x * (p1y - p3y) - d1y * (p1x - p3x)) / denominator;
    float t = ((p1y - p3y) * d2x - (p1x - p3x) * d2y) / denominator;
    // Parallel segments give infinities or NaN here, and a comparison fails.
    if (s >= 0 && s <= 1 && t >= 0 && t <= 1) {
        outX = p1x + d1x * t;
        outY = p1y + d1y * t;
        return true;
    }
    return false;
}

bool SignsAgree(float s1, float s2, float s3) {
    // Zero counts as not negative, so a point on an edge agrees with the signs of one winding and
    // not with those of the other.
    bool n1 = s1 < 0, n2 = s2 < 0, n3 = s3 < 0;
    return n1 == n2 && n2 == n3;
}

}  // namespace

Vector3 Vector3Tool::random() {
    float x = WholeRange();
    float y = WholeRange();
    float z = WholeRange();
    return {x, y, z};
}

Vector3 Vector3Tool::Random(Vector3 minVector, Vector3 maxVector, bool sameX) {
    float x = engine::Random::Range(minVector.x, maxVector.x);
    // Returns before y and z are drawn, so their limits play no part.
    if (sameX) return {x, x, x};
    float y = engine::Random::Range(minVector.y, maxVector.y);
    float z = engine::Random::Range(minVector.z, maxVector.z);
    return {x, y, z};
}

// With a (1,0), b (0,1) and c at the origin this is 1; swapping a and b gives -1.
float Vector3Tool::Sign(Vector3 a, Vector3 b, Vector3 c) { return (a.x - c.x) * (b.y - c.y) - (b.x - c.x) * (a.y - c.y); }

float Vector3Tool::SignZ(Vector3 a, Vector3 b, Vector3 c) { return (a.x - c.x) * (b.z - c.z) - (b.x - c.x) * (a.z - c.z); }

Vector3 Vector3Tool::ClosestPointOnLine(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    // The share of ab is not clamped, so the result may lie outside the segment. a and b must
    // differ, as equal ones divide 0 by 0.
    return a + ab * (Dot(p - a, ab) / Dot(ab, ab));
}

// y is carried over unchanged: (0,0,1) becomes (1,0,0).
Vector3 Vector3Tool::forward_to_right(Vector3 v) { return {v.z, v.y, -v.x}; }

Vector3 Vector3Tool::To180Angle(Vector3 v) {
    return {SingleTool::To180Angle(v.x), SingleTool::To180Angle(v.y), SingleTool::To180Angle(v.z)};
}

float Vector3Tool::AngleSigned(Vector3 from, Vector3 to, Vector3 axis) {
    // from and to need no normalising, since both atan2 arguments grow with the same lengths. axis
    // must have length 1 and stand at right angles to both for an exact angle. From forward to
    // right about up gives 90.
    return std::atan2(Dot(axis, Cross(from, to)), Dot(from, to)) * 57.29578f;
}

Vector3 Vector3Tool::Cross(Vector3 l, Vector3 r) {
    return {l.y * r.z - l.z * r.y, l.z * r.x - l.x * r.z, l.x * r.y - l.y * r.x};
}

float Vector3Tool::Dot(Vector3 l, Vector3 r) { return l.x * r.x + l.y * r.y + l.z * r.z; }

float Vector3Tool::Distance(Vector3 a, Vector3 b) {
    Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

Vector3 Vector3Tool::Lerp(Vector3 base, Vector3 target, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {base.x + (target.x - base.x) * t, base.y + (target.y - base.y) * t, base.z + (target.z - base.z) * t};
}

// 350 to 10 becomes -10 to 10, so the halfway value is 0 and not 180.
Vector3 Vector3Tool::LerpAngles(Vector3 base, Vector3 target, float t) { return Lerp(To180Angle(base), To180Angle(target), t); }

Vector3 Vector3Tool::LerpValue(Vector3 base, Vector3 target, float v) {
    return {SingleTool::LerpValue(base.x, target.x, v), SingleTool::LerpValue(base.y, target.y, v),
            SingleTool::LerpValue(base.z, target.z, v)};
}

Vector3 Vector3Tool::LerpAnglesValue(Vector3 base, Vector3 target, float v) {
    return LerpValue(To180Angle(base), To180Angle(target), v);
}

Vector3 Vector3Tool::normalize(Vector3 v) {
    // Callers have to rule out the zero vector: inv is then infinite, and 0 times infinity is NaN.
    float inv = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x * inv, v.y * inv, v.z * inv};
}

bool Vector3Tool::Intersection(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, Vector3& vr) {
    float x, y;
    if (!Intersect2(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, x, y)) return false;
    vr.x = x;
    vr.y = y;
    return true;
}

bool Vector3Tool::IntersectionZ(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, Vector3& vr) {
    float x, z;
    // The helper's y parameters carry z here.
    if (!Intersect2(p1.x, p1.z, p2.x, p2.z, p3.x, p3.z, p4.x, p4.z, x, z)) return false;
    vr.x = x;
    vr.z = z;
    return true;
}

bool Vector3Tool::InTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    return SignsAgree(Sign(p, a, b), Sign(p, b, c), Sign(p, c, a));
}

bool Vector3Tool::InTriangleZ(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    return SignsAgree(SignZ(p, a, b), SignZ(p, b, c), SignZ(p, c, a));
}

bool Vector3Tool::InRectangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    return InTriangle(p, a, b, c) || InTriangle(p, a, c, d);
}

bool Vector3Tool::InRectangleZ(Vector3 p, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    return InTriangleZ(p, a, b, c) || InTriangleZ(p, a, c, d);
}

bool Vector3Tool::IsLeft(Vector3 p, Vector3 a, Vector3 b) {
    // The same product as Sign(b, p, a); a point on the line itself gives 0 and is not left.
    return ((p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y)) > 0;
}

bool Vector3Tool::IsLeftZ(Vector3 p, Vector3 a, Vector3 b) {
    // With a at the origin and b at (1,0,0), a point at z 1 gives 1 and is left.
    return ((p.z - a.z) * (b.x - a.x) - (p.x - a.x) * (b.z - a.z)) > 0;
}
