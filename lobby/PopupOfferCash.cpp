/*
 * Shows the cash offer and, from its button, starts a rewarded ad whose reward callback pays the
 * cash and then closes the popup.
 */
#include "lobby/PopupOfferCash.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "lobby/CanvasGroupFade.h"
#include "lobby/RewardButton.h"
#include "screens/UI_Top.h"
#include "services/AppEventTracker.h"
#include "services/IAAController.h"

void PopupOfferCash::Show(const std::string& content) {
    gameObject()->SetActive(true);
    FadeInCanvasGroup(canvasGroup.get(), FADE_TIME);
    if (engine::Text* label = textContent.get()) label->text = TEXT_PREFIX + content;
}

void PopupOfferCash::Close() { gameObject()->SetActive(false); }

void PopupOfferCash::OnClickGetCash() {
    AppEventTracker::PushEvent_ClickButton("Offer", "free_cash");
    // The popup may be destroyed while the ad plays, so the callback keeps a Ref and asks it again
    // on arrival. PayCash is called even then, with null in place of the button.
    engine::Ref<PopupOfferCash> self(this);
    InAppAdvertising::IAAController::ShowRewardAds(nullptr, [self] {
        UI_Top* bar = UI_Top::Instance.get();
        engine::Text* label = bar ? bar->UI_informationCoinLabel.get() : nullptr;
        PopupOfferCash* popup = self.get();
        RewardButton::PayCash(label ? label->transform() : nullptr, popup ? popup->buttonWatchAds.get() : nullptr,
                              CASH_POSITION, 1000);
        if (popup) popup->Close();
    }, AD_PLACEMENT);
}
