/*
 * Stateless helpers and shared constants for two-component vectors, where the area tests build on
 * one another from the edge product up.
 */
#pragma once
// Two-component counterparts of Vector3Tool's plane tests.
#include "engine/math/Vector.h"

class Vector2Tool {
public:
    static inline const engine::Vector2 one{1, 1};
    static inline const engine::Vector2 right{1, 0};
    static inline const engine::Vector2 up{0, 1};
    static inline const engine::Vector2 zero{0, 0};
    static inline const engine::Vector2 _0_0{0, 0};
    static inline const engine::Vector2 _1_0{1, 0};
    static inline const engine::Vector2 _0_1{0, 1};
    static inline const engine::Vector2 _1_1{1, 1};

    // Twice the signed area of the triangle c, a, b: positive when a to b turns counter-clockwise
    // around c, 0 when the three are in line.
    static float Sign(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);
    // t is held to 0..1, so the result stays between the two ends.
    static engine::Vector2 Lerp(engine::Vector2 baseVector, engine::Vector2 targetVector, float t);
    // Writes both components of vr, only on success; end points count.
    static bool Intersection(engine::Vector2 line1_v1, engine::Vector2 line1_v2, engine::Vector2 line2_v1,
                             engine::Vector2 line2_v2, engine::Vector2& vr);
    static bool InTriangle(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);
    // The corners go in order around the outline, because the shape is split along a-c.
    static bool InRectangle(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b, engine::Vector2 c,
                            engine::Vector2 d);
    static bool IsLeft(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b);
};
