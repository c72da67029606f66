/*
 * Switches a popup's object on or off, then runs the matching one-shot callback, which so finds
 * the new state in place. SetActive switches the object without using up a callback.
 */
#include "lobby/BaseUIController.h"

#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

// Takes the callback out before running it, so one that sets a new callback keeps it.
void RunOnce(std::function<void()>& callback) {
    auto run = std::move(callback);
    callback = nullptr;
    if (run) run();
}

}  // namespace

void BaseUIController::Show() {
    gameObject()->SetActive(true);
    RunOnce(OnShow);
}

void BaseUIController::Hide() {
    gameObject()->SetActive(false);
    RunOnce(OnHide);
}

void BaseUIController::SetActive(bool active) { gameObject()->SetActive(active); }

bool BaseUIController::IsActive() const { return gameObject()->activeSelf(); }

void BaseUIController::Block(float duration) {
    // Negating the test turns NaN away along with zero and negatives.
    if (!(duration > 0)) return;
    VeskManager* manager = VeskManager::Instance.get();
    if (!manager) {
        engine::Debug::LogWarning("BaseUIController: no game manager to block input");
        return;
    }
    manager->SetBlocker(true);
    // The tween is only a timer: its setter does nothing, and completion lifts the block.
    engine::Tweens::Value(duration, 0, duration, [](float) {})
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([] {
            // Looked up afresh, since the manager may be gone by then.
            if (VeskManager* m = VeskManager::Instance.get()) m->SetBlocker(false);
        });
}
