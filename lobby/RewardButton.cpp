#include "lobby/RewardButton.h"

#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "screens/UI_Top.h"
#include "services/AppEventTracker.h"
#include "services/IAAController.h"

namespace {

// Where the coins set off: a UI node's centre on screen, else the object's position.
engine::Vector3 StartPointOf(engine::GameObject* from) {
    if (!from) return {};
    if (auto* rect = from->GetComponent<engine::RectTransform>()) {
        const engine::Vector2 p = rect->screenCenter();
        return {p.x, p.y, 0};
    }
    return from->transform()->position();
}

}  // namespace

void RewardButton::PayCash(engine::Transform* target, engine::GameObject* from, const std::string& cashPosition, int cash) {
    VeskManager* manager = VeskManager::Instance.get();
    if (!manager) {
        engine::Debug::LogError("[RewardButton] error: no game manager to pay " + std::to_string(cash) + " cash.");
        return;
    }
    manager->PlayFxCashBlast(target, StartPointOf(from), cashPosition, cash);
}

void RewardButton::Awake() { Register(); }

// A button given after the component woke (added to an active object) is taken before the first frame.
void RewardButton::Start() { Register(); }

void RewardButton::Register() {
    engine::Button* b = button.get();
    if (!b || _registered.get() == b) return;
    if (engine::Button* old = _registered.get()) old->onClick.Remove(engine::Delegate<void()>(this, &RewardButton::GetReward));
    b->onClick.Add(engine::Delegate<void()>(this, &RewardButton::GetReward));
    _registered = b;
}

void RewardButton::OnDestroy() {
    if (engine::Button* b = _registered.get()) b->onClick.Remove(engine::Delegate<void()>(this, &RewardButton::GetReward));
}

void RewardButton::GetReward() {
    AppEventTracker::PushEvent_ClickButton(position, "free_cash");
    // The reward may come after this button is gone: it is paid all the same, from where it was.
    engine::Ref<RewardButton> self(this);
    const int amount = cash;
    const std::string cashEvent = "get_free_cash_" + cashFxPosition + "_ads";
    InAppAdvertising::IAAController::ShowRewardAds(nullptr, [self, amount, cashEvent] {
        UI_Top* bar = UI_Top::Instance.get();
        RewardButton* me = self.get();
        engine::RectTransform* target = bar ? bar->coinTarget.get() : nullptr;
        PayCash(target ? target->transform() : nullptr, me ? me->gameObject() : nullptr, cashEvent, amount);
    }, "get_cash_offer_" + position);
}

void RewardButton::Check() {
    UI_Top* bar = UI_Top::Instance.get();
    engine::RectTransform* target = bar ? bar->coinTarget.get() : nullptr;
    engine::Debug::LogError("[RewardButton] cash target: " + (target ? target->gameObject()->name() : std::string("none")));
}
