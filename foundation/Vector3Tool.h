#pragma once
// Vector arithmetic the bike, rider, track and camera code relies on, edges included: Lerp clamps,
// LerpValue never overshoots, normalize has no zero guard, the segment tests include end points.
#include "engine/math/Vector.h"

class Vector3Tool {
public:
    static inline const engine::Vector3 back{0, 0, -1};
    static inline const engine::Vector3 down{0, -1, 0};
    static inline const engine::Vector3 forward{0, 0, 1};
    static inline const engine::Vector3 left{-1, 0, 0};
    static inline const engine::Vector3 one{1, 1, 1};
    static inline const engine::Vector3 right{1, 0, 0};
    static inline const engine::Vector3 up{0, 1, 0};
    static inline const engine::Vector3 zero{0, 0, 0};

    // Three independent draws over the whole finite float range.
    static engine::Vector3 random();
    // x in [min.x, max.x]; with sameX the result is (x, x, x), else y and z are drawn after x.
    static engine::Vector3 Random(engine::Vector3 minVector, engine::Vector3 maxVector, bool sameX);

    static float Sign(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);
    static float SignZ(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);
    // Projection of p on the infinite line through a and b.
    static engine::Vector3 ClosestPointOnLine(engine::Vector3 a, engine::Vector3 b, engine::Vector3 p);
    // The horizontal direction turned 90 degrees to the right.
    static engine::Vector3 forward_to_right(engine::Vector3 v);
    // Each component above 180 loses 360 once.
    static engine::Vector3 To180Angle(engine::Vector3 v);
    // Degrees in -180..180, signed by the turn about `axis`.
    static float AngleSigned(engine::Vector3 from, engine::Vector3 to, engine::Vector3 axis);
    static engine::Vector3 Cross(engine::Vector3 lhs, engine::Vector3 rhs);
    static float Dot(engine::Vector3 lhs, engine::Vector3 rhs);
    static float Distance(engine::Vector3 a, engine::Vector3 b);
    static engine::Vector3 Lerp(engine::Vector3 baseVector, engine::Vector3 targetVector, float t);
    static engine::Vector3 LerpAngles(engine::Vector3 baseVector, engine::Vector3 targetVector, float t);
    static engine::Vector3 LerpValue(engine::Vector3 baseVector, engine::Vector3 targetVector, float v);
    static engine::Vector3 LerpAnglesValue(engine::Vector3 baseVector, engine::Vector3 targetVector, float v);
    static engine::Vector3 normalize(engine::Vector3 v);

    // Segment intersection in the XY plane; writes only vr.x and vr.y, and only on success.
    static bool Intersection(engine::Vector3 line1_v1, engine::Vector3 line1_v2, engine::Vector3 line2_v1,
                             engine::Vector3 line2_v2, engine::Vector3& vr);
    // The same in the XZ plane; writes only vr.x and vr.z.
    static bool IntersectionZ(engine::Vector3 line1_v1, engine::Vector3 line1_v2, engine::Vector3 line2_v1,
                              engine::Vector3 line2_v2, engine::Vector3& vr);
    static bool InTriangle(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);
    static bool InTriangleZ(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);
    // The quadrilateral a-b-c-d (corners in order) split along a-c.
    static bool InRectangle(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                            engine::Vector3 d);
    static bool InRectangleZ(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                             engine::Vector3 d);
    static bool IsLeft(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b);
    // p strictly left of the directed line a->b seen from above.
    static bool IsLeftZ(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b);
};
