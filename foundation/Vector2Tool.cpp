/*
 * Answers questions about points in a plane: the triangle test compares the signs of three edge
 * products, the quadrilateral test joins two triangles, and the segment test is handed to
 * Vector3Tool's XY version.
 */
#include "foundation/Vector2Tool.h"

#include "foundation/Vector3Tool.h"

using engine::Vector2;
using engine::Vector3;

float Vector2Tool::Sign(Vector2 a, Vector2 b, Vector2 c) { return (a.x - c.x) * (b.y - c.y) - (b.x - c.x) * (a.y - c.y); }

Vector2 Vector2Tool::Lerp(Vector2 base, Vector2 target, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {base.x + (target.x - base.x) * t, base.y + (target.y - base.y) * t};
}

bool Vector2Tool::Intersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, Vector2& vr) {
    Vector3 out(vr.x, vr.y, 0);
    if (!Vector3Tool::Intersection(Vector3(p1), Vector3(p2), Vector3(p3), Vector3(p4), out)) return false;
    vr = {out.x, out.y};
    return true;
}

bool Vector2Tool::InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // A point on an edge gives 0, which counts as not negative, so it is inside only when the
    // other two signs are not negative either.
    bool n1 = Sign(p, a, b) < 0, n2 = Sign(p, b, c) < 0, n3 = Sign(p, c, a) < 0;
    return n1 == n2 && n2 == n3;
}

bool Vector2Tool::InRectangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    return InTriangle(p, a, b, c) || InTriangle(p, a, c, d);
}

bool Vector2Tool::IsLeft(Vector2 p, Vector2 a, Vector2 b) {
    return ((p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y)) > 0;
}
