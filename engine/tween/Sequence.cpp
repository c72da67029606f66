/*
 * Plays tweens and callbacks from a list of entries sorted by start time. The building calls place
 * entries and stretch the duration; ApplyTime turns loop time into a position and compares it with
 * the previous one. Moving forward fires the callbacks passed and seeks the tweens reached, while
 * moving back seeks only started tweens, in reverse order, and fires no callbacks.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

Sequence::Sequence() : Tween(0) { ease_ = Ease::Linear; }

// The sequence must already be owned by a shared_ptr, or shared_from_this throws; the building
// calls all return through here.
std::shared_ptr<Sequence> Sequence::self() { return std::static_pointer_cast<Sequence>(Tween::shared_from_this()); }

void Sequence::Add(float start, const TweenPtr& tween) {
    // A sequence holding itself would never be freed and would seek itself without end.
    if (!tween || tween.get() == this) return;
    tween->MarkInSequence();
    entries_.push_back({std::max(0.0f, start), tween, {}});
    Recompute();
}

void Sequence::Shift(float seconds) {
    for (auto& e : entries_) e.start += seconds;
    lastAppendStart_ += seconds;
}

void Sequence::Recompute() {
    end_ = 0;
    for (auto& e : entries_) end_ = std::max(end_, e.start + (e.tween ? e.tween->SequenceLength() : 0.0f));
    // The duration never shrinks to the last entry's end, because intervals added at the end exist
    // only in duration_.
    duration_ = std::max(duration_, end_);
    // Later entries at one start time must run after earlier ones; keep insertion order per time.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.start < b.start; });
}

std::shared_ptr<Sequence> Sequence::Append(const TweenPtr& tween) {
    // Saved before Add, which moves duration_. After a tween of length 2 and an interval of 1, a
    // tween of length 4 starts at 3 and ends at 7; a Join then also starts at 3.
    lastAppendStart_ = duration_;
    Add(duration_, tween);
    return self();
}

std::shared_ptr<Sequence> Sequence::Join(const TweenPtr& tween) {
    Add(lastAppendStart_, tween);
    return self();
}

std::shared_ptr<Sequence> Sequence::Insert(float atTime, const TweenPtr& tween) {
    Add(atTime, tween);
    return self();
}

std::shared_ptr<Sequence> Sequence::Prepend(const TweenPtr& tween) {
    if (!tween) return self();
    // Everything moves back before the new tween enters at 0, or it would be shifted as well.
    // Resetting lastAppendStart_ afterwards makes a following Join run beside the prepended tween.
    Shift(tween->SequenceLength());
    duration_ += tween->SequenceLength();
    Add(0, tween);
    lastAppendStart_ = 0;
    return self();
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    duration_ += std::max(0.0f, seconds);
    return self();
}

std::shared_ptr<Sequence> Sequence::PrependInterval(float seconds) {
    seconds = std::max(0.0f, seconds);
    Shift(seconds);
    duration_ += seconds;
    return self();
}

std::shared_ptr<Sequence> Sequence::AppendCallback(std::function<void()> callback) {
    // Placed at the current end, trailing intervals included, without adding length.
    return InsertCallback(duration_, std::move(callback));
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    entries_.push_back({std::max(0.0f, atTime), nullptr, std::move(callback)});
    Recompute();
    return self();
}

void Sequence::ApplyTime(float t) {
    float eased = EasedFraction(t) * duration_;
    float last = lastTime_;
    // Stored before any callback runs, so a callback that reaches this sequence again finds the
    // new position.
    lastTime_ = eased;
    // A callback may add entries, which can reallocate or reorder the vector; the copy keeps the
    // loop valid and the tweens alive.
    auto snapshot = entries_;
    if (eased >= last) {
        for (auto& e : snapshot) {
            if (e.callback) {
                // The start of the step is excluded and its end included, so neighbouring steps
                // fire a callback once: going from 0.5 to 1.0 fires one at 1.0 but not at 0.5. The
                // initial -1 lets callbacks at 0 fire.
                bool crossed = (last < e.start && e.start <= eased) || (last < 0 && e.start <= eased);
                if (crossed) e.callback();
            } else if (eased >= e.start || e.tween->started_) {
                // The tween gets time relative to its own start: position 3.5 seeks an entry
                // placed at 3 to 0.5.
                e.tween->SeekInSequence(eased - e.start);
            }
        }
    } else {
        // Running back (backwards play, a yoyo, a restart): later tweens first, so earlier ones
        // that touch the same value win.
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
            if (it->tween && it->tween->started_) it->tween->SeekInSequence(std::max(0.0f, eased - it->start));
        // Back at the very start, callbacks at time 0 fire again on the next forward run.
        if (eased <= 0) lastTime_ = -1;
    }
}

}  // namespace engine
