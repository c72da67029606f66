/*
 * Builds the banner's tween sequence on the first show and replays that same sequence on later
 * ones. The object is switched on for the show and off before the completion runs.
 */
#include "services/ZoreAdsBreak.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

void ZoreAdsBreak::Show(std::function<void()> complete) {
    gameObject()->SetActive(true);
    if (cg) cg->alpha = 0;
    onComplete = std::move(complete);
    if (adsEaseSequence) {
        adsEaseSequence->Restart(true);
        return;
    }
    if (!adsBreakImg || !cg) {
        // Nothing to animate: the break is over at once, so its caller goes on.
        gameObject()->SetActive(false);
        // Moved to a local and cleared first, so a completion that calls Show again can store its
        // own.
        std::function<void()> done = std::move(onComplete);
        onComplete = nullptr;
        if (done) done();
        return;
    }
    engine::RectTransform* img = adsBreakImg.get();
    const float x = img->anchoredPosition().x;
    img->SetAnchoredPosition({x, downY});
    adsEaseSequence = engine::Tweens::NewSequence();
    // Without this the finished sequence would be killed and the Restart above could not replay
    // it.
    adsEaseSequence->SetAutoKill(false);
    adsEaseSequence->Append(engine::UITweens::AnchorPos(img, {x, baseY + 50}, inTime)->SetEase(engine::Ease::InCubic));
    adsEaseSequence->Append(engine::UITweens::AnchorPos(img, {x, baseY}, recoveryTime)->SetEase(engine::Ease::OutCubic));
    adsEaseSequence->Append(engine::UITweens::AnchorPos(img, {x, highY}, outTime)->SetEase(engine::Ease::OutCubic)->SetDelay(delayOutTime));
    adsEaseSequence->Insert(0, engine::UITweens::Fade(cg.get(), 1, inTime));
    // With the default times this starts at 0.2 + 0.2 + 0.1 = 0.5 s, together with the upward
    // exit, and both end at 0.7 s.
    adsEaseSequence->Insert(inTime + recoveryTime + delayOutTime, engine::UITweens::Fade(cg.get(), 0, outTime));
    engine::Ref<ZoreAdsBreak> self(this);
    adsEaseSequence->OnComplete([self] {
        if (!self) return;
        self->gameObject()->SetActive(false);
        if (self->onComplete) self->onComplete();
    });
}

void ZoreAdsBreak::OnDestroy() {
    if (adsEaseSequence) adsEaseSequence->Kill();
}
