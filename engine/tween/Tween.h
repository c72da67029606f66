#pragma once
// One running tween: a tweener (a value driven from its start to an end) or a sequence of them.
// Times are float seconds on one of three clocks. Tweens are made by Tweens (engine/tween/Tweens.h)
// and advanced by the TweenManager once a frame; the handle stays valid after the tween is killed,
// it then only reports IsActive() false.
//
// Set-up calls return the handle, so they chain: Tweens::Value(...)->SetDelay(1)->SetEase(Ease::Linear).
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// Scaled: the engine's scaled time; Unscaled: real frame time; Game: the game clock that the game
// registers with TweenManager::SetGameClock (the scaled clock until one is registered).
enum class TweenClock { Scaled, Unscaled, Game };
enum class LoopType { Restart, Yoyo };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- set-up ----
    TweenPtr SetDelay(float seconds);
    TweenPtr SetEase(Ease ease);
    // The curve maps the time fraction 0..1 to the value fraction.
    TweenPtr SetEase(AnimationCurve curve);
    // loops -1 repeats forever; 0 and 1 both play once.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenPtr SetUpdate(TweenClock clock);
    // true: the unscaled clock; false: the scaled one.
    TweenPtr SetUpdate(bool ignoreTimeScale);
    // The key that Kill(target) and IsTweening(target) look for.
    TweenPtr SetTarget(const void* target);
    // The tween dies quietly (no completion) once this object is destroyed.
    TweenPtr SetLink(const Object* owner);
    // A tween that does not auto-kill stays after completing, for Restart or PlayBackwards.
    TweenPtr SetAutoKill(bool autoKill);
    // Replaces the completion callbacks / adds one after those already set.
    TweenPtr OnComplete(std::function<void()> callback);
    TweenPtr AddOnComplete(std::function<void()> callback);
    TweenPtr OnUpdate(std::function<void()> callback);
    // Runs once if the tween is killed before it completes (not when its linked owner dies).
    TweenPtr OnKill(std::function<void()> callback);
    // Tweeners only (sequences ignore them): the end is relative to the start; the tween runs from
    // the given value to the current one (applied at once); values round to whole numbers.
    virtual TweenPtr SetRelative(bool relative = true);
    virtual TweenPtr From();
    virtual TweenPtr SetSnapping(bool snapping = true);

    // ---- control ----
    void Play();
    void Pause();
    void PlayForward();
    // Runs back towards the start from where it stands; reaching the start pauses it (no completion).
    void PlayBackwards();
    void Restart(bool includeDelay = true);
    // Back to the start, paused.
    void Rewind();
    // To the end at once, with completion. No effect on endless loops.
    void Complete();
    // Stops for good; with `complete` it first goes to the end with completion (endless loops
    // are only killed).
    void Kill(bool complete = false);
    // To a time (seconds into the loops, without the delay); no callbacks.
    void Goto(float seconds, bool andPlay = false);

    // ---- queries ----
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && playing_; }
    bool IsComplete() const { return complete_; }
    bool IsBackwards() const { return backwards_; }
    float Delay() const { return delay_; }
    // One loop, or all loops (infinite for endless loops).
    float Duration(bool includeLoops = false) const;
    // Seconds played of all loops, without the delay.
    float Elapsed() const { return elapsed_; }
    int CompletedLoops() const;
    int Loops() const { return loops_; }
    const void* target() const { return target_; }
    TweenClock clock() const { return clock_; }

    // ---- used by the manager and sequences ----
    void Advance(float deltaTime);
    bool linkAlive() const;
    bool inSequence() const { return inSequence_; }
    void MarkInSequence() { inSequence_ = true; }
    // A sequence moves its child to `time` (its delay included), starting it on first reach.
    void SeekInSequence(float time);
    // The child's length in its sequence: delay plus its loops (endless counts once).
    float SequenceLength() const;

protected:
    explicit Tween(float duration);
    // Captures start values; runs when the tween first moves (after its delay).
    virtual void Startup() {}
    // Shows the state `loopTime` seconds into one loop.
    virtual void ApplyTime(float loopTime) = 0;
    float EasedFraction(float loopTime) const;
    void EnsureStarted();
    void Render();

    float duration_;
    bool started_ = false;

private:
    void Finish();
    void FireComplete();

    float delay_ = 0;
    float delayElapsed_ = 0;
    float elapsed_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    std::optional<AnimationCurve> curve_;
    TweenClock clock_ = TweenClock::Scaled;
    const void* target_ = nullptr;
    Ref<Object> link_;
    bool linked_ = false;
    bool autoKill_ = true;
    bool playing_ = true;
    bool backwards_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool inSequence_ = false;
    std::vector<std::function<void()>> onComplete_;
    std::function<void()> onUpdate_;
    std::function<void()> onKill_;

    friend class Sequence;
};

// Interpolation of the value kinds a tweener drives.
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color TweenLerp(Color a, Color b, float t) { return a + (b - a) * t; }
float TweenSnap(float v);
Vector2 TweenSnap(Vector2 v);
Vector3 TweenSnap(Vector3 v);
inline Color TweenSnap(Color v) { return v; }

template <class T>
class Tweener final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // Runs on the captured start and end before the first step (rotations take the short way).
    using Adjust = std::function<void(T& start, T& end)>;

    Tweener(Getter get, Setter set, T end, float duration, Adjust adjust = {})
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end), adjust_(std::move(adjust)) {}

    TweenPtr SetRelative(bool relative) override {
        relative_ = relative;
        return shared_from_this();
    }
    TweenPtr From() override {
        from_ = true;
        EnsureStarted();
        ApplyTime(0);
        return shared_from_this();
    }
    TweenPtr SetSnapping(bool snapping) override {
        snapping_ = snapping;
        return shared_from_this();
    }
    T startValue() const { return start_; }
    T endValue() const { return end_; }

protected:
    void Startup() override {
        T current = get_ ? get_() : T{};
        if (from_) {
            start_ = relative_ ? current + end_ : end_;
            end_ = current;
        } else {
            start_ = current;
            if (relative_) end_ = current + end_;
        }
        if (adjust_) adjust_(start_, end_);
    }
    void ApplyTime(float loopTime) override {
        T v = TweenLerp(start_, end_, EasedFraction(loopTime));
        if (snapping_) v = TweenSnap(v);
        if (set_) set_(v);
    }

private:
    Getter get_;
    Setter set_;
    T start_{}, end_;
    Adjust adjust_;
    bool relative_ = false, from_ = false, snapping_ = false;
};

}  // namespace engine
