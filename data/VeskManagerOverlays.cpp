// The game manager's overlays and the cash-blast reward.
#include "data/GameData.h"
#include "data/PlayerPrefsTool.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "foundation/ParticleHoming.h"
#include "foundation/SceneObjectTool.h"
#include "lobby/PopupOfferCash.h"
#include "platform/toast/Toast.h"
#include "services/AppEventTracker.h"

void VeskManager::SetBlocker(bool newEnable) {
    if (engine::GameObject* go = blocker.get()) go->SetActive(newEnable);
}

void VeskManager::ShowWaiting() {
    engine::CanvasGroup* group = waitCG.get();
    engine::GameObject* go = waitGO.get();
    if (!group || !go) return;
    // A fade-out still running would hide the overlay just shown again when it completes.
    engine::TweenManager::Kill(group);
    // Each call starts from transparent, so showing an overlay that is already visible fades it in
    // again.
    group->alpha = 0;
    go->SetActive(true);
    engine::UITweens::Fade(group, 1, 0.5f);
}

void VeskManager::HideWaiting() {
    engine::CanvasGroup* group = waitCG.get();
    if (!group) return;
    // Stops a fade-in still under way, which would otherwise work against the fade-out on the same
    // alpha. The fade then starts from fully opaque, whatever value the stopped one had reached.
    engine::TweenManager::Kill(group);
    group->alpha = 1;
    // The callback runs half a second later, so it holds a Ref and looks the overlay up again
    // instead of keeping a raw pointer that might be gone by then.
    engine::Ref<engine::GameObject> go = waitGO;
    engine::UITweens::Fade(group, 0, 0.5f)->OnComplete([go] {
        if (engine::GameObject* overlay = go.get()) overlay->SetActive(false);
    });
}

void VeskManager::ShowText(const std::string& st) {
    engine::Debug::Log("[VeskManager] " + st);
    engine::GameObject* go = tempText.get();
    engine::Text* label = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!label) return;
    engine::Outline* outline = go->GetComponent<engine::Outline>();
    engine::Transform* t = go->transform();
    // Tweens of an earlier message are stopped before the values are reset; its delayed fade could
    // otherwise hide the new text early. A stopped tween may leave scale or colour halfway, hence
    // the full reset below.
    engine::TweenManager::Kill(t);
    engine::TweenManager::Kill(label);
    if (outline) engine::TweenManager::Kill(outline);
    go->SetActive(true);
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(engine::Vector3::one());
    label->color = engine::Color(1, 1, 1, 1);
    if (outline) outline->effectColor = engine::Color(0, 0, 0, 1);
    label->text = st;
    engine::Ref<engine::Transform> self(t);
    // Grows to 1.1 in 0.05 s, then settles back to 1 in 0.2 s. The second tween has the same
    // transform as its target, so the Kill at the top reaches either stage.
    engine::Tweens::Scale(t, engine::Vector3(1.1f, 1.1f, 1), 0.05f)->SetEase(engine::Ease::InCubic)->OnComplete([self] {
        if (engine::Transform* tr = self.get()) engine::Tweens::Scale(tr, engine::Vector3::one(), 0.2f);
    });
    // The text is fully visible for 1.5 s and gone at 2 s; the outline below keeps the same timing
    // so that both vanish together.
    engine::UITweens::Color(label, engine::Color(1, 1, 1, 0), 0.5f)->SetDelay(1.5f);
    if (outline) engine::UITweens::Color(outline, engine::Color(1, 1, 1, 0), 0.5f)->SetDelay(1.5f);
}

void VeskManager::ShowPopup(const std::string& text) {
    PopupOfferCash* popup = offerCash.get();
    if (!popup) {
        popup = SceneObjectTool::InstantiateResources<PopupOfferCash>(popupOfferCash, false);
        if (!popup) {
            engine::Debug::LogWarning("[VeskManager] no cash offer template \"" + popupOfferCash + "\": not shown.");
            return;
        }
        // As a child of the manager, the popup stays with it across scene loads, and later calls
        // find it through offerCash instead of making another.
        popup->transform()->SetParent(transform(), false);
        offerCash = popup;
    }
    popup->Show(text);
}

void VeskManager::ShowMessage(const std::string& msg) { platform::Toast::Show(msg, 0); }

// Without an amount the reward is 1000 cash, booked under the group "ads_reward".
void VeskManager::PlayFxCashBlast(engine::Transform* target, engine::Vector3 posStart, const std::string& cashPosition) {
    PlayFxCashBlast(target, posStart, cashPosition, 1000, "ads_reward");
}

void VeskManager::PlayFxCashBlast(engine::Transform* target, engine::Vector3 posStart, const std::string& cashPosition,
                                  int cash) {
    PlayFxCashBlast(target, posStart, cashPosition, cash, "ads_reward");
}

void VeskManager::PlayFxCashBlast(engine::Transform* target, engine::Vector3 posStart, const std::string& cashPosition,
                                  int cash, const std::string& group) {
    // The cash is the player's the moment it is given: credited and saved now, so a quit during the
    // effect loses nothing; the coins only show it.
    if (GameData* data = GameData::instance()) {
        PlayerPrefsTool::Save([&] {
            // The balance is widened to 64 bits before the addition, so the sum itself is not
            // computed in a narrower type.
            data->coin.value(static_cast<std::int64_t>(data->coin.value()) + cash);
            return true;
        });
        // An empty place name leaves out the analytics event only; the cash has been credited by
        // then.
        if (!cashPosition.empty())
            AppEventTracker::PushEvent_Cash(Analytics::Feature_CASH::TYPE::_in, cash, cashPosition, group);
    }
    // A null target gives a null effect here, so the flight is skipped while the credit above
    // stands.
    if (ParticleHoming* fx = target ? fx_cash_blast.get() : nullptr) {
        fx->target = target;
        fx->Play(posStart);
    }
}
