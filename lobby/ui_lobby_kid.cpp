#include "lobby/ui_lobby_kid.h"

#include "lobby/UIAnimationAnchoredPosTwoWay.h"
#include "services/IAAController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>


using engine::Ref;
using engine::Routine;

Routine ui_lobby_kid::Open() { return OpenProcess(Ref<ui_lobby_kid>(this)); }

Routine ui_lobby_kid::Close(bool close) { return CloseProcess(Ref<ui_lobby_kid>(this), close); }

void ui_lobby_kid::ForceClose() { gameObject()->SetActive(false); }

Routine ui_lobby_kid::OpenProcess(Ref<ui_lobby_kid> kid) {
    if (!kid) co_return;
    kid->gameObject()->SetActive(true);
    if (engine::Animator* a = kid->animator.get(); a && a->HasState(DEFAULT_ANIMATION)) {
        a->SetFloat(SPEED_PARAMETER, 1);
        a->Play(DEFAULT_ANIMATION, 0, 0);
        co_await WaitForState(kid->animator, true);
    }
    co_await PlaySlides(kid, true);
}

Routine ui_lobby_kid::CloseProcess(Ref<ui_lobby_kid> kid, bool close) {
    if (!kid) co_return;
    if (engine::Animator* a = kid->animator.get(); a && a->HasState(DEFAULT_ANIMATION)) {
        a->SetFloat(SPEED_PARAMETER, -2);
        a->Play(DEFAULT_ANIMATION, 0, 0.9f);
        co_await WaitForState(kid->animator, false);
    }
    co_await PlaySlides(kid, false);
    if (!kid) co_return;
    if (close && kid->showInterWhenClose) InAppAdvertising::IAAController::ShowInterstitialAds(nullptr, kid->close_ads_position, false);
    kid->gameObject()->SetActive(false);
}

// A missing animator or state counts as played. A state that loops, or an animator that stopped
// ticking (its object switched off, time stopped), would keep the wait going for ever, so each wait
// ends at the latest one margin after the clip should have played through at its speed.
Routine ui_lobby_kid::WaitForState(Ref<engine::Animator> animator, bool forwards) {
    float waited = 0;
    for (;;) {
        engine::Animator* a = animator.get();
        if (!a) co_return;
        const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        if (!info.IsName(DEFAULT_ANIMATION) || info.length <= 0) co_return;
        const bool running = forwards ? info.normalizedTime < 0.99f
                                      : info.normalizedTime > std::numeric_limits<float>::min();
        if (!running) co_return;
        const float speed = std::fabs(info.speed);
        const float bound = (speed > 0 ? info.length / speed : info.length) + WAIT_MARGIN;
        if (waited >= bound) co_return;
        co_await engine::WaitForEndOfFrame();
        waited += engine::Time::unscaledDeltaTime();
    }
}

Routine ui_lobby_kid::PlaySlides(Ref<ui_lobby_kid> kid, bool open) {
    if (!kid) co_return;
    // Completions are counted in a shared cell: a tween may complete after this routine is gone.
    auto completed = std::make_shared<int>(0);
    std::vector<engine::TweenPtr> tweens;
    float longest = 0;
    for (const auto& entry : kid->animationPos) {
        UIAnimationAnchoredPosTwoWay* slide = entry.get();
        if (!slide) continue;
        slide->CheckInit();
        engine::TweenPtr tween = open ? slide->Open() : slide->Close();
        if (!tween) continue;
        tween->AddOnComplete([completed] { ++*completed; });
        tweens.push_back(tween);
        longest = std::max(longest, tween->Delay() + tween->Duration());
    }
    // A tween killed before it completes never counts; it no longer runs either, so it is not
    // waited for, and no wait outlasts the longest tween by more than the margin.
    float waited = 0;
    auto running = [&] {
        if (*completed >= static_cast<int>(tweens.size())) return false;
        return std::any_of(tweens.begin(), tweens.end(), [](const engine::TweenPtr& t) { return t->IsActive() && !t->IsComplete(); });
    };
    while (running() && waited < longest + WAIT_MARGIN) {
        co_await engine::WaitForEndOfFrame();
        waited += engine::Time::unscaledDeltaTime();
    }
}
