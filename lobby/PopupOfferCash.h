#pragma once
// The not-enough-cash offer: "TO CONTINUE " and the context word ("SHOPPING", "UPGRADE"), fading
// in; its button offers 1000 cash for a rewarded advertisement. The game manager holds one and
// shows it on request.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

class PopupOfferCash : public engine::Behaviour {
public:
    static constexpr float FADE_TIME = 0.3f;
    static constexpr const char* TEXT_PREFIX = "TO CONTINUE ";
    static constexpr const char* AD_PLACEMENT = "get_cash_offer_popup";
    static constexpr const char* CASH_POSITION = "get_offer_cash_ads";

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> textContent;
    engine::Ref<engine::GameObject> buttonWatchAds;  // the cash flies from here

    void Show(const std::string& content);
    void Close();
    // The watch-ad button: the rewarded ad pays 1000 cash and closes the offer; an ad that is not
    // watched pays nothing and leaves the offer open.
    void OnClickGetCash();
};
