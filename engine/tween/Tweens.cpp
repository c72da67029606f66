/*
 * Builds tweeners from getter and setter functions and registers them with the manager at once.
 * The getter is read when the tween starts, not when it is made, so a delayed move begins wherever
 * the transform is by then. The transform factories return null for a null transform, so their
 * result needs a check before chaining. Their functions hold a Ref, and OnTransform sets the same
 * transform as kill target and as link.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <optional>

namespace engine {
namespace {

// Callers name T, because it cannot be deduced from a lambda passed as a std::function.
template <class T>
TweenPtr Make(std::function<T()> get, std::function<void(T)> set, T end, float duration,
              typename Tweener<T>::Adjust adjust = {}) {
    auto t = std::make_shared<Tweener<T>>(std::move(get), std::move(set), end, duration, std::move(adjust));
    TweenManager::Add(t);
    return t;
}

TweenPtr OnTransform(TweenPtr t, Transform* tr) {
    t->SetTarget(tr)->SetLink(tr);
    return t;
}

// Each axis the short way round.
void ShortestAngles(Vector3& start, Vector3& end) {
    for (int i = 0; i < 3; ++i) {
        // The remainder lies between -360 and 360 and is then brought within half a turn. From 350
        // to 10 it is -340, which becomes 20, so the end is rewritten to 370; ends outside 0 to
        // 360 are normal here.
        float d = std::fmod(end[i] - start[i], 360.0f);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        end[i] = start[i] + d;
    }
}

// The tween itself only drives a fraction from 0 to 1; the setter works out the position from it,
// so the ease shapes the travel and the arcs together.
TweenPtr MakeJump(Transform* tr, Vector3 end, float power, int numJumps, float duration, bool local) {
    if (!tr) return nullptr;
    Ref<Transform> ref(tr);
    // Shared, because copies of the setter must see the same start position; it is filled on the
    // first step and kept for restarts.
    auto start = std::make_shared<std::optional<Vector3>>();
    int jumps = std::max(1, numJumps);
    auto t = Make<float>([] { return 0.0f; },
                         [ref, start, end, power, jumps, local](float f) {
                             Transform* x = ref.get();
                             if (!x) return;
                             if (!*start) *start = local ? x->localPosition() : x->position();
                             Vector3 p = TweenLerp(**start, end, f);
                             // With two jumps, f 0.25 gives phase 0.5, the top of the first arc,
                             // where 4 * 0.5 * 0.5 is 1 and the lift equals power. At f 0.5 the
                             // phase wraps to 0 and the object is back on the straight line to the
                             // end.
                             float phase = f * static_cast<float>(jumps);
                             phase -= std::floor(phase);
                             // A curve may carry f past 1; this keeps another arc from starting
                             // there.
                             if (f >= 1) phase = 0;
                             p.y += power * 4 * phase * (1 - phase);
                             if (local) x->SetLocalPosition(p);
                             else x->SetPosition(p);
                         },
                         1.0f, duration);
    return OnTransform(t, tr);
}

}  // namespace

// The To overloads set no target and no link. What the functions refer to must outlive the tween,
// or the caller adds SetLink.
TweenPtr Tweens::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return Make<float>(std::move(get), std::move(set), end, duration);
}
TweenPtr Tweens::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    return Make<Vector2>(std::move(get), std::move(set), end, duration);
}
TweenPtr Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    return Make<Vector3>(std::move(get), std::move(set), end, duration);
}
TweenPtr Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return Make<Color>(std::move(get), std::move(set), end, duration);
}

TweenPtr Tweens::Value(float from, float to, float duration, std::function<void(float)> set) {
    // The start is a fixed number, so with SetRelative a tween from 10 to 5 runs from 10 to 15.
    return Make<float>([from] { return from; }, std::move(set), to, duration);
}

TweenPtr Tweens::Counter(int from, int to, float duration, std::function<void(int)> set) {
    // Counts in float and rounds to the nearest whole number, so 1.5 is passed on as 2. The
    // callback runs on each step, even when the number has not changed.
    return Make<float>([from] { return static_cast<float>(from); },
                       [set = std::move(set)](float v) { if (set) set(static_cast<int>(std::lround(v))); },
                       static_cast<float>(to), duration);
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    auto s = std::make_shared<Sequence>();
    TweenManager::Add(s);
    return s;
}

TweenPtr Tweens::Move(Transform* tr, Vector3 end, float duration, bool snapping) {
    if (!tr) return nullptr;
    // Advance checks the link, but Goto, Restart and Complete do not, so the functions test the
    // Ref themselves.
    Ref<Transform> ref(tr);
    auto t = Make<Vector3>([ref] { return ref ? ref->position() : Vector3(); },
                           [ref](Vector3 v) { if (ref) ref->SetPosition(v); }, end, duration);
    // Snapping rounds the last step too: an end of 2.4 stops at 2.
    t->SetSnapping(snapping);
    return OnTransform(t, tr);
}

TweenPtr Tweens::LocalMove(Transform* tr, Vector3 end, float duration, bool snapping) {
    if (!tr) return nullptr;
    Ref<Transform> ref(tr);
    // Drives the position relative to the parent, so the object still follows a parent that moves
    // meanwhile.
    auto t = Make<Vector3>([ref] { return ref ? ref->localPosition() : Vector3(); },
                           [ref](Vector3 v) { if (ref) ref->SetLocalPosition(v); }, end, duration);
    t->SetSnapping(snapping);
    return OnTransform(t, tr);
}

TweenPtr Tweens::Jump(Transform* t, Vector3 end, float power, int numJumps, float duration) {
    return MakeJump(t, end, power, numJumps, duration, false);
}

TweenPtr Tweens::LocalJump(Transform* t, Vector3 end, float power, int numJumps, float duration) {
    return MakeJump(t, end, power, numJumps, duration, true);
}

TweenPtr Tweens::Scale(Transform* tr, Vector3 end, float duration) {
    if (!tr) return nullptr;
    Ref<Transform> ref(tr);
    return OnTransform(Make<Vector3>([ref] { return ref ? ref->localScale() : Vector3::one(); },
                                     [ref](Vector3 v) { if (ref) ref->SetLocalScale(v); }, end, duration),
                       tr);
}

TweenPtr Tweens::Scale(Transform* tr, float end, float duration) { return Scale(tr, Vector3(end, end, end), duration); }

// ShortestAngles runs once on the captured start, so no axis turns more than 180 degrees. A full
// turn, such as from 0 to 360, comes out as no movement.
TweenPtr Tweens::Rotate(Transform* tr, Vector3 endEuler, float duration) {
    if (!tr) return nullptr;
    Ref<Transform> ref(tr);
    return OnTransform(Make<Vector3>([ref] { return ref ? ref->eulerAngles() : Vector3(); },
                                     [ref](Vector3 v) { if (ref) ref->SetEulerAngles(v); }, endEuler, duration,
                                     ShortestAngles),
                       tr);
}

TweenPtr Tweens::LocalRotate(Transform* tr, Vector3 endEuler, float duration) {
    if (!tr) return nullptr;
    Ref<Transform> ref(tr);
    return OnTransform(Make<Vector3>([ref] { return ref ? ref->localEulerAngles() : Vector3(); },
                                     [ref](Vector3 v) { if (ref) ref->SetLocalEulerAngles(v); }, endEuler, duration,
                                     ShortestAngles),
                       tr);
}

}  // namespace engine
