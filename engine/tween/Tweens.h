#pragma once
// Making tweens: plain values, counters, sequences and the transform tweens (moves, jumps, scales,
// rotations). Transform tweens take the transform as target and die with it. The UI's own tweens
// (fades, anchored moves, colours) are in engine/ui/UITweens.h.
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

#include <functional>
#include <memory>

namespace engine {

class Tweens {
public:
    static TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static TweenPtr To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
    static TweenPtr To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
    static TweenPtr To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    // A value from `from` to `to`, handed to `set` each step.
    static TweenPtr Value(float from, float to, float duration, std::function<void(float)> set);
    // Whole numbers from `from` to `to` (rounded), handed to `set` each step.
    static TweenPtr Counter(int from, int to, float duration, std::function<void(int)> set);
    static std::shared_ptr<Sequence> NewSequence();

    static TweenPtr Move(Transform* t, Vector3 end, float duration, bool snapping = false);
    static TweenPtr LocalMove(Transform* t, Vector3 end, float duration, bool snapping = false);
    // `numJumps` arcs of height `power` on the way to `end`.
    static TweenPtr Jump(Transform* t, Vector3 end, float power, int numJumps, float duration);
    static TweenPtr LocalJump(Transform* t, Vector3 end, float power, int numJumps, float duration);
    static TweenPtr Scale(Transform* t, Vector3 end, float duration);
    static TweenPtr Scale(Transform* t, float end, float duration);
    // Euler angles in degrees, each axis the short way round.
    static TweenPtr Rotate(Transform* t, Vector3 endEuler, float duration);
    static TweenPtr LocalRotate(Transform* t, Vector3 endEuler, float duration);

    static int Kill(const void* target, bool complete = false) { return TweenManager::Kill(target, complete); }

    // Registers a tween made elsewhere (a custom Tweener) with the manager and returns it.
    template <class T>
    static TweenPtr Start(std::shared_ptr<T> tween) {
        TweenManager::Add(tween);
        return tween;
    }
};

}  // namespace engine
