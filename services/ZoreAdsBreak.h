#pragma once
// An animated "ad break" banner for a caller that wants to announce an ad: it rises from below,
// settles, and leaves upwards, fading in and out, then runs the completion. Nothing calls it yet.
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

#include <functional>
#include <memory>

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

class ZoreAdsBreak : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> adsBreakImg;
    float baseY = 0;
    float downY = -200;
    float highY = 200;
    float inTime = 0.2f;
    float recoveryTime = 0.2f;
    float outTime = 0.2f;
    float delayOutTime = 0.1f;
    engine::Ref<engine::CanvasGroup> cg;
    std::function<void()> onComplete;
    std::shared_ptr<engine::Sequence> adsEaseSequence;

    // A second show while one plays starts over and replaces the completion.
    void Show(std::function<void()> complete);
    void OnDestroy() override;
};
