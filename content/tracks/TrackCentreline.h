#pragma once
// The smooth closed centreline through a track's control points (a centripetal Catmull-Rom loop),
// measured by arc length so the builder can lay lines at even spacing.
#include "content/tracks/TrackDefinition.h"

#include <vector>

class TrackCentreline {
public:
    struct Sample {
        engine::Vector3 position;  // centre of the road surface
        engine::Vector3 forward;   // flattened direction of travel
        engine::Vector3 right;     // flattened, to the right of forward
        float width = 0;
        float bank = 0;
        float curvature = 0;       // heading change in degrees per metre, positive to the right
    };

    TrackCentreline(const TrackDefinition& def);
    float length() const { return length_; }
    // At `s` metres along the loop from control point 0 (wraps both ways).
    Sample At(float s) const;

private:
    struct Dense {
        engine::Vector3 p;
        float width, bank, s;
    };
    engine::Vector3 PositionAt(float s) const;
    void Interpolate(float s, engine::Vector3& p, float& width, float& bank) const;
    float Wrap(float s) const;

    std::vector<Dense> dense_;
    float length_ = 0;
};
