/*
 * Builds the daily reward popup in code and hands it back switched off. The builder lays out a
 * dimmed backdrop, the frame, one tile per day, the countdown and the buttons, and stores each
 * piece the popup drives later in one of its fields. Each tile reads its day's reward from
 * DailyRewardPopup::GetRewards, so tiles and payouts share one table. DailyItemPicture turns a
 * reward into an icon name, and an empty name makes the tile show the cash picture instead. Reward
 * pictures are registered first, because the tiles ask for them while they are built.
 */
#include "content/lobby/DailyRewardContent.h"
#include "content/ui/UiBits.h"

#include "content/lobby/RewardPictures.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "lobby/DailyRewardPopup.h"
#include "lobby/RewardIcons.h"
#include "lobby/RewardPanel.h"
#include "lobby/UIAnimationCanvasGroup.h"

namespace content {

namespace {

const Color kTile(0.16f, 0.18f, 0.25f, 1);
const Color kToday(1.0f, 0.62f, 0.12f, 1);
const Color kCash(1.0f, 0.82f, 0.25f, 1);
const Color kGrey(0.1f, 0.1f, 0.12f, 0.7f);

// The day label's plate: light, so the lit day's tint shows in its own colour.
std::shared_ptr<engine::Sprite> TagPlate() {
    // Only a weak reference is kept, so the tiles share one plate while some tile still holds it,
    // and the next call after the last is gone paints a new one.
    static std::weak_ptr<engine::Sprite> cached;
    if (auto sprite = cached.lock()) return sprite;
    auto texture = std::make_shared<engine::Texture>(4, 4, "day_tag");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color(0.9f, 0.91f, 0.94f, 1));
    texture->Apply();
    auto sprite = engine::Sprite::FromTexture(texture, "day_tag");
    cached = sprite;
    return sprite;
}

// Children are added from back to front: glow, plate, day tag, picture and cash, then the grey
// veil and the OK tick over them. Adding a new part after the veil would leave it ungreyed. The
// frame component keeps pointers to the parts whose look changes with the day's state.
DailyBonusFrame* BuildTile(int day, engine::Transform* parent, Vector2 at) {
    engine::RectTransform* node = UIFactory::NewNode("Day" + std::to_string(day), parent, UIPlace::At({0.5f, 0.5f}, at, {180, 270}));
    engine::GameObject* go = node->gameObject();
    auto* frame = go->AddComponent<DailyBonusFrame>();
    frame->rectTransform = node;
    frame->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    engine::Transform* t = node->transform();
    // The lit day's frame shows round the tile, behind it.
    engine::Image* glow = UIFactory::NewImage("Selected", t, UIPlace::Fill(-8), kToday);
    // The tile's images are no raycast targets, so they take no touches from what lies beneath
    // them.
    glow->raycastTarget = false;
    frame->selectedObject = Hidden(glow->gameObject());
    UIFactory::NewImage("Plate", t, UIPlace::Fill(), kTile)->raycastTarget = false;
    engine::Image* tag = UIFactory::NewImage("DayTag", t, UIPlace::At({0.5f, 1}, {0, -28}, {160, 44}));
    tag->sprite = TagPlate();
    tag->raycastTarget = false;
    frame->imgDayTag = tag;
    frame->activeColorTag = kToday;
    Caption("Text", tag->transform(), UIPlace::Fill(), "DAY " + std::to_string(day), 28, Color(0.12f, 0.13f, 0.18f, 1));

    const DailyRewardPopup::Reward reward = DailyRewardPopup::GetRewards(day);
    engine::Image* picture = UIFactory::NewImage("Picture", t, UIPlace::At({0.5f, 0.5f}, {0, 10}, {130, 110}));
    picture->raycastTarget = false;
    // An empty name means that the day gives cash only, or that no game data is loaded; either way
    // the tile falls back to the tinted cash picture.
    const std::string item = DailyItemPicture(day);
    if (item.empty()) {
        picture->sprite = RewardPicture("cash");
        picture->color = kCash;
    } else {
        RewardIcons::Show(picture, item);
    }
    Caption("Cash", t, UIPlace::At({0.5f, 0}, {0, 40}, {170, 44}), RewardPanel::CashText(reward.cash), 32, kCash);

    engine::Image* gray = UIFactory::NewImage("Gray", t, UIPlace::Fill(), kGrey);
    gray->raycastTarget = false;
    frame->grayGO = Hidden(gray->gameObject());
    engine::Image* tick = UIFactory::NewImage("Check", t, UIPlace::At({0.5f, 0.5f}, {0, 0}, {90, 90}), kGoButton);
    tick->raycastTarget = false;
    Caption("Text", tick->transform(), UIPlace::Fill(), "OK", 38);
    frame->checkObject = Hidden(tick->gameObject());
    return frame;
}

engine::Button* PopupButton(const char* name, engine::Transform* parent, UIPlace place, const char* label, Color color) {
    engine::Button* button = UIFactory::NewButton(name, parent, place, label, color);
    if (auto* text = button->GetComponentInChildren<engine::Text>(true)) text->fontSize = 36;
    return button;
}

}  // namespace

// The first id above zero wins, in the order helmet, suit, bike, so a day with two items shows
// only the first of them.
std::string DailyItemPicture(int day) {
    const GameData* data = GameData::instance();
    const DailyRewardPopup::Reward r = DailyRewardPopup::GetRewards(day);
    if (!data) return {};
    // Helmet and suit ids start at a default id while the icon lists start at zero, so the default
    // is subtracted: with a default of 10, helmet 13 takes icon 3. Bikes below use their id as the
    // index directly.
    if (r.helmetID > 0) return RewardIcons::NameAt(data->helmetIcons, r.helmetID - data->defaultHelmetID);
    if (r.suitID > 0) return RewardIcons::NameAt(data->suitIcons, r.suitID - data->defaultSuitID);
    if (r.motoID > 0) return RewardIcons::NameAt(data->motorbikeIcons, r.motoID);
    return {};
}

DailyRewardPopup* BuildDailyRewardPopup(engine::Transform* parent) {
    RegisterRewardPictures();
    engine::RectTransform* node = UIFactory::NewNode("Popup Daily Reward", parent, UIPlace::Fill());
    engine::GameObject* root = node->gameObject();
    // The root goes inactive before its components are added and stays so on return; the popup
    // appears only when something shows it.
    root->SetActive(false);
    auto* group = root->AddComponent<engine::CanvasGroup>();
    UIFactory::NewImage("Dim", node->transform(), UIPlace::Fill(), kDimBackdrop);
    engine::Image* frameImage =
        UIFactory::NewImage("Frame", node->transform(), UIPlace::At({0.5f, 0.5f}, {0, -20}, {1560, 820}), kPopupFrame);
    engine::Transform* frame = frameImage->transform();
    auto* popup = root->AddComponent<DailyRewardPopup>();
    auto* fadeOut = root->AddComponent<UIAnimationCanvasGroup>();
    // The fade works on the root's own group, so backdrop, frame and tiles go from opaque to clear
    // together in a quarter of a second.
    fadeOut->canvasGroup = group;
    fadeOut->startValue = 1;
    fadeOut->endValue = 0;
    fadeOut->duration = 0.25f;
    popup->fadeOutAnimation = fadeOut;

    Label("Title", frame, UIPlace::At({0.5f, 1}, {0, -70}, {900, 90}), "DAILY REWARD", 60);
    Caption("CountDownCaption", frame, UIPlace::At({1, 1}, {-250, -50}, {400, 40}), "NEXT REWARD IN", 26,
            Color(0.75f, 0.78f, 0.85f, 1));
    popup->countDownText = Caption("CountDown", frame, UIPlace::At({1, 1}, {-250, -95}, {400, 50}), "", 36, kCash);

    engine::RectTransform* days = UIFactory::NewNode("Days", frame, UIPlace::At({0.5f, 0.5f}, {0, 40}, {1500, 300}));
    // Day 4 is the middle of seven and lands at x = 0; days 1 and 7 land at -615 and 615. Tiles
    // are 180 wide on a step of 205, leaving gaps of 25. Another day count needs a new middle and
    // step.
    for (int day = 1; day <= DailyRewardPopup::DAY_COUNT; ++day)
        popup->frames.emplace_back(BuildTile(day, days->transform(), {(static_cast<float>(day) - 4) * 205.0f, 0}));

    popup->buttonClaim = PopupButton("Claim", frame, UIPlace::At({0.5f, 0}, {-230, 120}, {360, 110}), "CLAIM", kPlainButton);
    popup->buttonOffer = PopupButton("ClaimX2", frame, UIPlace::At({0.5f, 0}, {230, 120}, {360, 110}), "x2 CLAIM", kGoButton);
    // A wobble: over to one side, back through to the other, home again.
    popup->buttonOfferHighlightCurve = engine::AnimationCurve({{0, 0}, {0.15f, 1}, {0.3f, -1}, {0.45f, 0.6f}, {0.6f, 0}, {1, 0}});
    Caption("Ad", popup->buttonOffer->transform(), UIPlace::At({0, 1}, {40, -14}, {70, 26}), "AD", 22, kCash);
    engine::Image* hand = UIFactory::NewImage("Hand", frame, UIPlace::At({0.5f, 0}, {460, 110}, {80, 80}), Color(1, 0.9f, 0.75f, 1));
    hand->raycastTarget = false;
    hand->sprite = RewardPicture("hand");
    Caption("Finger", hand->transform(), UIPlace::Fill(), "<", 54, Color(0.3f, 0.2f, 0.1f, 1));
    popup->buttonOfferHand = hand->gameObject();

    // The popup gets this wrapping node for showing or hiding the offer, and the button inside it
    // separately.
    engine::RectTransform* extra = UIFactory::NewNode("ExtraReward", frame, UIPlace::At({0.5f, 0}, {0, 120}, {700, 110}));
    popup->extraRewardOffer = extra->gameObject();
    popup->buttonExtraImage =
        PopupButton("ExtraButton", extra->transform(), UIPlace::Fill(), "EXTRA REWARD", Color(0.55f, 0.3f, 0.85f, 1));
    Caption("Ad", popup->buttonExtraImage->transform(), UIPlace::At({0, 1}, {40, -14}, {70, 26}), "AD", 22, kCash);

    engine::Button* close = PopupButton("Close", frame, UIPlace::At({1, 1}, {-30, 0}, {90, 90}), "X", Color(0.75f, 0.2f, 0.2f, 1));
    // The handler holds a Ref and tests it, so a click that comes after the popup is gone does
    // nothing.
    close->onClick += [ref = engine::Ref<DailyRewardPopup>(popup)] {
        if (ref) ref->Hide();
    };
    return popup;
}

}  // namespace content
