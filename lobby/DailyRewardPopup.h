#pragma once
// The seven-day calendar of daily rewards: one claim a calendar day, in order, each paying cash and
// from the second day a helmet, a suit or a bike; a claim doubled by a rewarded ad, and up to two
// early claims a day bought with rewarded ads. Closing it shows an interstitial and, on early
// sessions, the rating prompt.
//
// Every grant is one save batch (cash, items, owned lists, selections and the claim state reach
// the file together) and runs only while a reward is available at the moment it is paid, so an ad
// reward that arrives after a free claim pays nothing twice. The claim buttons take no presses while
// a rewarded request is on its way.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "lobby/BaseUIController.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class UIAnimationBase;
class UIAnimationCanvasGroup;

// One day of the calendar.
class DailyBonusFrame : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> selectedObject;  // the day to claim
    engine::Ref<engine::GameObject> checkObject;     // a claimed day's tick
    engine::Ref<engine::GameObject> grayGO;          // a claimed day's grey cover
    engine::Ref<engine::Image> imgDayTag;
    engine::Color activeColorTag = engine::Color::white();
    bool check = false;
    bool selected = false;

    void SetChecked(bool value);
    void SetSelected(bool value);
    // The laid-out place the entrance returns to, taken at the first entrance.
    bool hasHome = false;
    engine::Vector2 home;
};

class DailyRewardPopup : public BaseUIController {
public:
    static constexpr int TOTAL_SECONDS_IN_A_DAY = 86401;
    static constexpr int DAY_COUNT = 7;

    std::vector<engine::Ref<DailyBonusFrame>> frames;  // day 1 first
    engine::Ref<engine::Button> buttonClaim;
    engine::Ref<engine::Button> buttonOffer;  // the doubled claim
    engine::Ref<engine::GameObject> buttonOfferHand;
    engine::AnimationCurve buttonOfferHighlightCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float buttonOfferHighlightDuration = 1.4f;
    engine::Ref<engine::GameObject> extraRewardOffer;
    engine::Ref<engine::Button> buttonExtraImage;
    // The tint of an extra-reward button that can no longer be bought (the grey of its art).
    engine::Color grayScale = engine::Color(0.45f, 0.45f, 0.45f, 1);
    engine::Ref<engine::Text> countDownText;
    // The mark on the lobby's daily reward button, hidden when the popup closes.
    engine::Ref<engine::GameObject> dailyRewardButtonWarningObject;
    std::vector<engine::Ref<UIAnimationBase>> showAnimations;
    engine::Ref<UIAnimationCanvasGroup> fadeOutAnimation;
    float frameDelay = 0.25f;
    float frameInterval = 0.05f;
    float frameDuration = 0.4f;
    float frameScale = 1.15f;
    engine::Vector2 frameTranslation = engine::Vector2(15, 60);
    engine::Ease ease = engine::Ease::OutBack;

    struct Reward {
        int cash = 0, diamond = 0, helmetID = 0, suitID = 0, motoID = 0;
    };
    // The reward of a day (1-based); an unknown day pays nothing.
    static Reward GetRewards(int day);
    static void GetRewards(int day, int& cash, int& diamond, int& helmetID, int& suitID, int& motoID);
    // "{h:D2}H {m:D2}M {s:D2}S" of the time left to local midnight (plus the constant's second).
    static std::string CountdownText(int hour, int minute, int second);

    void Show() override;
    void Hide() override;
    // The claim buttons: a multiplier above 1 asks for a rewarded ad first.
    void ReceiveReward(int multiplier);
    void RequestExtraDailyReward();
    void RefreshDailyReward();
    void UpdateState();
    void UnlockHelmet(int id);
    void UnlockSuit(int id);
    void UnlockMoto(int id);

    // A rewarded request (doubling or extra) is on its way.
    bool requestPending() const { return _pending; }
    // Today's claim can be paid now: available and not every day taken.
    static bool CanClaim();

    void Awake() override;
    void Update() override;

private:
    // Pays today's reward times `multiplier` in one save batch; nothing when no claim is open.
    void Grant(int multiplier);
    void GrantExtra();
    void SetPending(bool pending);
    void UpdateButtonsInteractable();
    void PlayEntrance();
    void RefreshCountdown();

    bool _pending = false;
    bool _hiding = false;
    bool _shownOpen = false;  // whether the buttons last shown offered a claim
    engine::Color _extraColor;
    bool _extraColorKept = false;
};
