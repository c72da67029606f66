#pragma once
// A tween made of tweens and callbacks placed on one time line. A tween added to a sequence is
// driven by it alone (the manager no longer advances it); it captures its start values when the
// sequence first reaches it, so tweens appended one after another on one value chain up.
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Sequence final : public Tween {
public:
    Sequence();

    std::shared_ptr<Sequence> Append(const TweenPtr& tween);
    // Starts with the last appended tween.
    std::shared_ptr<Sequence> Join(const TweenPtr& tween);
    std::shared_ptr<Sequence> Insert(float atTime, const TweenPtr& tween);
    // Puts the tween at the start, moving everything else back by its length.
    std::shared_ptr<Sequence> Prepend(const TweenPtr& tween);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> PrependInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(std::function<void()> callback);
    std::shared_ptr<Sequence> InsertCallback(float atTime, std::function<void()> callback);

    int count() const { return static_cast<int>(entries_.size()); }

protected:
    void ApplyTime(float loopTime) override;

private:
    struct Entry {
        float start = 0;
        TweenPtr tween;
        std::function<void()> callback;
    };
    void Add(float start, const TweenPtr& tween);
    void Shift(float seconds);
    void Recompute();
    std::shared_ptr<Sequence> self();

    std::vector<Entry> entries_;
    float end_ = 0;
    float lastAppendStart_ = 0;
    float lastTime_ = -1;
};

}  // namespace engine
