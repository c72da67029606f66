#include "lobby/PanelOpenAnimation.h"

#include "data/VeskManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"

engine::Routine PanelOpenAnimation::Run(engine::Ref<engine::Animator> animator, std::string owner) {
    if (!animator || !animator->HasState(DEFAULT_ANIMATION)) {
        engine::Debug::LogWarningFormat("[{}] no \"{}\" animation to play; the panel opens without it.", owner,
                                        DEFAULT_ANIMATION);
        co_return;
    }
    Block(true);
    if (animator->HasParameter("Speed")) animator->SetFloat("Speed", 1);
    animator->Play(DEFAULT_ANIMATION, 0, 0);
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        if (!animator) break;
        const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        if (!info.IsName(DEFAULT_ANIMATION)) break;  // something else took the animator over
        if (info.normalizedTime >= DONE_TIME) break;
    }
    Block(false);
}

void PanelOpenAnimation::Abort() {
    if (_running) Block(false);
}

void PanelOpenAnimation::Block(bool on) {
    _running = on;
    if (VeskManager* manager = VeskManager::Instance.get()) manager->SetBlocker(on);
}
