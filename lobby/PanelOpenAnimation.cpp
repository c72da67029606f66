/*
 * Plays a panel's open animation as a coroutine with the input blocker raised, polling the
 * animator at the end of each frame. The loop ends when the state has played, was replaced, lost
 * its animator or ran out of patience, and all four ways out reach the same Block(false). A
 * coroutine stopped from outside skips that line, which is why Abort exists.
 */
#include "lobby/PanelOpenAnimation.h"

#include "data/VeskManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/time/Time.h"

engine::Routine PanelOpenAnimation::Run(engine::Ref<engine::Animator> animator, std::string owner) {
    if (!animator || !animator->HasState(DEFAULT_ANIMATION)) {
        engine::Debug::LogWarningFormat("[{}] no \"{}\" animation to play; the panel opens without it.", owner,
                                        DEFAULT_ANIMATION);
        co_return;
    }
    Block(true);
    if (animator->HasParameter("Speed")) animator->SetFloat("Speed", 1);
    animator->Play(DEFAULT_ANIMATION, 0, 0);
    // An animator that stops moving (switched off, zero speed) is given the state's length and a
    // second more, then the panel stops waiting for it.
    const float patience = animator->GetCurrentAnimatorStateInfo(0).length + 1;
    float waited = 0;
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        // Unscaled time goes on while the game's time scale is zero, so the limit below still ends
        // the wait.
        waited += engine::Time::unscaledDeltaTime();
        if (!animator) break;
        const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        if (!info.IsName(DEFAULT_ANIMATION)) break;  // something else took the animator over
        // A state 0.5 s long ends here at about 0.495 s of play; if it stands still, the wait ends
        // after 1.5 s.
        if (info.normalizedTime >= DONE_TIME) break;
        if (waited > patience) {
            engine::Debug::LogWarningFormat("[{}] the \"{}\" animation does not move; the panel stops waiting.", owner,
                                            DEFAULT_ANIMATION);
            break;
        }
    }
    Block(false);
}

void PanelOpenAnimation::Abort() {
    // Without this test, an Abort after a finished run would switch off a blocker raised by
    // someone else.
    if (_running) Block(false);
}

void PanelOpenAnimation::Block(bool on) {
    _running = on;
    if (VeskManager* manager = VeskManager::Instance.get()) manager->SetBlocker(on);
}
