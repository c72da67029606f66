#pragma once
// A camera flight along authored key points: each point is a position and a rotation in the
// animator's own space, so a path placed at a bike flies around that bike. Playing moves the
// animation target (usually a camera's transform) through the points in `pathTime` seconds of
// scaled engine time, with a Catmull-Rom curve through the positions and spherical blends of the
// rotations.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class Transform;

class CameraPathAnimator : public Behaviour {
public:
    struct Point {
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
    };

    Ref<Transform> animationObject;
    float pathTime = 5;
    std::vector<Point> points;
    bool playOnStart = false;

    // Plays on from a pause; otherwise from the start.
    void Play();
    // Holds the target where it is; Play goes on from there.
    void Pause();
    void Stop();
    // Puts the target at a share 0..1 of the path; playing or not, it stays so.
    void Seek(float percentage);
    bool isPlaying() const { return _playing; }
    // Seconds since Play.
    float elapsed() const { return _elapsed; }

    // The pose in the animator's space at a share 0..1 of the path.
    Point Sample(float percentage) const;
    // Puts the target at that share of the path, in world space.
    void Apply(float percentage);

    void Start() override;
    void Update() override;

private:
    bool _playing = false;
    bool _paused = false;
    float _elapsed = 0;
};

}  // namespace engine
