/*
 * Runs the seven-day login reward: the row of day frames, the countdown to midnight, the free,
 * doubled and extra claims, and the fades in and out. Game data holds the truth; UpdateState
 * redraws the frames from it and RefreshDailyReward the buttons, so a successful claim calls both.
 * Claims that need an ad go through a request and a later callback, and the grant checks again
 * whether it may still pay. Two flags carry state across callbacks: _pending blocks further claims
 * during an ad, and _hiding tells the closing callbacks whether the popup was reopened.
 */
#include "lobby/DailyRewardPopup.h"

#include "data/Constant.h"
#include "data/GameData.h"
#include "data/PlayerPrefsTool.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "lobby/RateGamePopup.h"
#include "lobby/UIAnimationBase.h"
#include "lobby/UIAnimationCanvasGroup.h"
#include "services/AppEventTracker.h"
#include "services/IAAController.h"

#include <fmt/format.h>

#include <cstdint>

namespace {

void Shown(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void Shown(engine::Button* button, bool active) {
    if (button) button->gameObject()->SetActive(active);
}

}  // namespace

// ---- one day --------------------------------------------------------------------------------------

void DailyBonusFrame::SetChecked(bool value) {
    // Only a change touches the scene objects, so the flag and the objects must agree from the
    // start; the same holds for SetSelected.
    if (value == check) return;
    check = value;
    Shown(grayGO.get(), value);
    Shown(checkObject.get(), value);
}

void DailyBonusFrame::SetSelected(bool value) {
    if (value == selected) return;
    selected = value;
    Shown(selectedObject.get(), value);
    if (engine::Image* tag = imgDayTag.get()) tag->color = value ? activeColorTag : engine::Color::white();
}

// ---- the table and the countdown --------------------------------------------------------------------

DailyRewardPopup::Reward DailyRewardPopup::GetRewards(int day) {
    // Days count from 1. Each paid day gives cash, and from day 2 on one item, in the order
    // helmet, suit, bike, then again; a day outside 1 to 7 keeps the defaults of Reward.
    Reward r;
    switch (day) {
        case 1: r.cash = 2000; break;
        case 2: r.cash = 2500, r.helmetID = Constant::DAILY_REWARD_HELMET_ID_1; break;
        case 3: r.cash = 3000, r.suitID = Constant::DAILY_REWARD_SUIT_ID_1; break;
        case 4: r.cash = 4000, r.motoID = Constant::DAILY_REWARD_MOTO_ID_1; break;
        case 5: r.cash = 4500, r.helmetID = Constant::DAILY_REWARD_HELMET_ID_2; break;
        case 6: r.cash = 5000, r.suitID = Constant::DAILY_REWARD_SUIT_ID_2; break;
        case 7: r.cash = 6000, r.motoID = Constant::DAILY_REWARD_MOTO_ID_2; break;
        default: break;
    }
    return r;
}

void DailyRewardPopup::GetRewards(int day, int& cash, int& diamond, int& helmetID, int& suitID, int& motoID) {
    const Reward r = GetRewards(day);
    cash = r.cash, diamond = r.diamond, helmetID = r.helmetID, suitID = r.suitID, motoID = r.motoID;
}

// Time left to midnight. At 22:30:15, 81015 seconds have passed, r is 5385 and the text is 01H 29M
// 45S; exactly at midnight it reads 24H 00M 00S.
std::string DailyRewardPopup::CountdownText(int hour, int minute, int second) {
    const int r = TOTAL_SECONDS_IN_A_DAY - (3600 * hour + 60 * minute + second);
    return fmt::format("{:02d}H {:02d}M {:02d}S", r / 3600, r / 60 - (r / 3600) * 60, r % 60);
}

// receiveRewardIndex is the zero-based index of the last claimed day, so -1 means none yet and 6
// means all seven are done.
bool DailyRewardPopup::CanClaim() {
    GameData* data = GameData::instance();
    // Seven days in all: the track's eighth claim would pay nothing.
    return data && data->receiveRewardIndex < DAY_COUNT - 1 && data->IsDailyRewardAvailable();
}

// ---- life ---------------------------------------------------------------------------------------

void DailyRewardPopup::Awake() {
    // The handlers hold a checked reference, so a press after the popup is destroyed does nothing.
    // The argument is the cash multiplier: 1 for the free claim, 2 for the ad.
    const engine::Ref<DailyRewardPopup> self(this);
    if (engine::Button* b = buttonClaim.get()) b->onClick += [self] { if (self) self->ReceiveReward(1); };
    if (engine::Button* b = buttonOffer.get()) b->onClick += [self] { if (self) self->ReceiveReward(2); };
    if (engine::Button* b = buttonExtraImage.get()) b->onClick += [self] { if (self) self->RequestExtraDailyReward(); };
}

void DailyRewardPopup::Update() {
    RefreshCountdown();
    // Midnight passing while the popup is open opens the next day's claim.
    const bool open = CanClaim();
    // RefreshDailyReward stores the new value in _shownOpen, so the redraw runs once per change
    // and not each frame.
    if (open != _shownOpen) {
        RefreshDailyReward();
        UpdateState();
    }
}

void DailyRewardPopup::RefreshCountdown() {
    engine::Text* text = countDownText.get();
    if (!text || !text->gameObject()->activeInHierarchy()) return;
    const std::int64_t ticks = engine::Clock::NowTicks();
    std::int64_t secondOfDay = (ticks / engine::Clock::TicksPerSecond) % 86400;
    // The remainder keeps the sign of the ticks in C++, so a time before the clock's zero gives a
    // negative second: -10 becomes 86390.
    if (secondOfDay < 0) secondOfDay += 86400;
    const int s = static_cast<int>(secondOfDay);
    text->text = CountdownText(s / 3600, (s / 60) % 60, s % 60);
}

void DailyRewardPopup::Show() {
    // Clearing the flag cancels a closing in progress, since both callbacks of Hide stop when it
    // is false.
    _hiding = false;
    gameObject()->SetActive(true);
    UpdateState();
    if (UIAnimationCanvasGroup* fade = fadeOutAnimation.get()) {
        // A closing fade may still run or have left the group transparent, so it is stopped first
        // and the group is made visible and pressable again.
        fade->StopTween();
        if (engine::CanvasGroup* group = fade->canvasGroup.get()) {
            group->alpha = 1;
            group->interactable = true;
        }
    }
    if (OnShow) OnShow();
    Block(showBlockDuration);
    for (const auto& animation : showAnimations)
        if (UIAnimationBase* a = animation.get()) {
            if (!a->isInitialized) a->Initialize();
            a->PlayTween();
        }
    PlayEntrance();
    RefreshDailyReward();
    RefreshCountdown();
}

void DailyRewardPopup::PlayEntrance() {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        DailyBonusFrame* frame = frames[i].get();
        if (!frame) continue;
        // Frames enter one after another: with a frameDelay of 0.2 and a frameInterval of 0.1,
        // frame 3 starts after 0.5 s. Each target's old tweens are killed before its start values
        // are set, or an earlier entrance would keep writing over them.
        const float d = frameDelay + static_cast<float>(i) * frameInterval;
        if (engine::CanvasGroup* group = frame->canvasGroup.get()) {
            engine::TweenManager::Kill(group);
            group->alpha = 0;
            engine::UITweens::Fade(group, 1, frameDuration)->SetDelay(d);
        }
        engine::Transform* t = frame->transform();
        engine::TweenManager::Kill(t);
        t->SetLocalScale({frameScale, frameScale, 1});
        engine::Tweens::Scale(t, engine::Vector3(1, 1, 1), frameDuration)->SetDelay(d)->SetEase(ease);
        if (engine::RectTransform* rect = frame->rectTransform.get()) {
            engine::TweenManager::Kill(rect);
            // A second opening during the first entrance starts from the laid-out place, not from
            // where the first entrance had got to.
            if (!frame->hasHome) {
                frame->home = rect->anchoredPosition();
                frame->hasHome = true;
            }
            rect->SetAnchoredPosition(frame->home + frameTranslation);
            engine::UITweens::AnchorPos(rect, frame->home, frameDuration)->SetDelay(d)->SetEase(ease);
        }
    }
}

void DailyRewardPopup::UpdateState() {
    GameData* data = GameData::instance();
    if (!data) return;
    const bool available = data->IsDailyRewardAvailable();
    for (std::size_t k = 0; k < frames.size(); ++k) {
        DailyBonusFrame* frame = frames[k].get();
        if (!frame) continue;
        // Frames count from 0, like the index. With index 2, frames 0 to 2 are checked and frame 3
        // is selected if today's claim is open; with index 6 the selection would fall on frame 7,
        // which a seven-day row doesn't have.
        const int day = static_cast<int>(k);
        frame->SetChecked(day <= data->receiveRewardIndex);
        frame->SetSelected(available && day == data->receiveRewardIndex + 1);
    }
}

void DailyRewardPopup::RefreshDailyReward() {
    GameData* data = GameData::instance();
    if (!data) return;
    const bool available = data->IsDailyRewardAvailable();
    Shown(buttonClaim.get(), available);
    Shown(buttonOffer.get(), available);
    Shown(buttonOfferHand.get(), available);
    Shown(extraRewardOffer.get(), !available);
    if (available) {
        if (engine::Button* offer = buttonOffer.get()) {
            engine::Transform* t = offer->transform();
            // The swing loops without end, so a repeated refresh must kill the old one before
            // starting another, and the angle goes back to 0 so that the new swing starts upright.
            engine::TweenManager::Kill(t);
            t->SetLocalEulerAngles(engine::Vector3(0, 0, 0));
            engine::Tweens::LocalRotate(t, engine::Vector3(0, 0, 10), buttonOfferHighlightDuration)
                ->SetEase(buttonOfferHighlightCurve)
                ->SetDelay(0.75f)
                ->SetLoops(-1, engine::LoopType::Restart);
        }
    }
    _shownOpen = CanClaim();
    // This has to follow the block above: after the seventh claim it hides all the offers, even
    // those just shown because a new day has begun.
    if (data->receiveRewardIndex >= DAY_COUNT - 1) {
        Shown(buttonClaim.get(), false);
        Shown(buttonOffer.get(), false);
        Shown(buttonOfferHand.get(), false);
        Shown(extraRewardOffer.get(), false);
    }
    UpdateButtonsInteractable();
}

void DailyRewardPopup::UpdateButtonsInteractable() {
    GameData* data = GameData::instance();
    if (engine::Button* b = buttonClaim.get()) b->interactable = !_pending;
    if (engine::Button* b = buttonOffer.get()) b->interactable = !_pending;
    if (engine::Button* extra = buttonExtraImage.get()) {
        const bool canBuy = data && data->IsExtraDailyAvailable();
        extra->interactable = canBuy && !_pending;
        if (auto* image = extra->GetComponent<engine::Image>()) {
            // The first pass keeps the untinted colour. Tinting from image->color each time would
            // multiply the grey in again: with 0.5, a channel of 1 would go to 0.5 and then 0.25.
            if (!_extraColorKept) {
                _extraColor = image->color;
                _extraColorKept = true;
            }
            image->color = canBuy ? _extraColor
                                  : engine::Color(_extraColor.r * grayScale.r, _extraColor.g * grayScale.g,
                                                  _extraColor.b * grayScale.b, _extraColor.a * grayScale.a);
        }
    }
}

void DailyRewardPopup::SetPending(bool pending) {
    _pending = pending;
    UpdateButtonsInteractable();
}

// ---- claiming -------------------------------------------------------------------------------------

void DailyRewardPopup::ReceiveReward(int multiplier) {
    if (_pending) return;
    if (!CanClaim()) {
        engine::Debug::Log("[DailyRewardPopup] no daily reward to claim now");
        return;
    }
    if (multiplier <= 1) {
        Grant(multiplier);
        return;
    }
    SetPending(true);
    const engine::Ref<DailyRewardPopup> self(this);
    // The first callback only releases the buttons and the second only pays; Grant doesn't clear
    // _pending itself.
    InAppAdvertising::IAAController::ShowRewardAds(
        [self] {
            if (self) self->SetPending(false);
        },
        [self, multiplier] {
            if (self) self->Grant(multiplier);
        },
        "x2_daily_reward");
}

void DailyRewardPopup::Grant(int multiplier) {
    GameData* data = GameData::instance();
    // The day may have been claimed since the request (a free claim, another ad's reward).
    if (!data || !CanClaim()) {
        engine::Debug::Log("[DailyRewardPopup] the daily reward was already claimed; nothing more is paid");
        return;
    }
    // A multiplier below 1 pays as 1. The day is the index plus 2 because the index counts from 0
    // and the next day is wanted: -1 gives day 1, 2 gives day 4.
    const int m = multiplier < 1 ? 1 : multiplier;
    const int day = data->receiveRewardIndex + 2;
    const Reward reward = GetRewards(day);
    // The multiplier applies to the cash alone: day 4 doubled pays 8000 and still one bike.
    const std::int64_t cash = std::int64_t{reward.cash} * m;
    // The payment and the record that the day was claimed go into one Save call, so they belong
    // together; the day was worked out before OnReceiveDailyReward runs.
    PlayerPrefsTool::Save([&] {
        data->coin.value(static_cast<std::int64_t>(data->coin.value()) + cash);
        if (reward.helmetID > 0) UnlockHelmet(reward.helmetID);
        if (reward.suitID > 0) UnlockSuit(reward.suitID);
        if (reward.motoID > 0) UnlockMoto(reward.motoID);
        data->OnReceiveDailyReward();
        data->SaveData();
        return true;
    });
    // The reward was read before the claim was recorded, so these events name the items of the day
    // just paid, not of the next one.
    if (reward.helmetID > 0)
        AppEventTracker::PushEvent_UnlockItem(AppEventTracker::ItemType::helmet, reward.helmetID,
                                              AppEventTracker::UnlockType::daily_reward, 0);
    if (reward.suitID > 0)
        AppEventTracker::PushEvent_UnlockItem(AppEventTracker::ItemType::suit, reward.suitID,
                                              AppEventTracker::UnlockType::daily_reward, 0);
    if (reward.motoID > 0)
        AppEventTracker::PushEvent_UnlockItem(AppEventTracker::ItemType::moto, reward.motoID,
                                              AppEventTracker::UnlockType::daily_reward, 0);
    RefreshDailyReward();
    UpdateState();
    const bool doubled = m > 1;
    AppEventTracker::PushEvent_ClickButton("daily_reward", doubled ? "claim_ads_daily" : "claim_daily");
    if (reward.cash > 0)
        AppEventTracker::PushEvent_Cash(Analytics::Feature_CASH::TYPE::_in, static_cast<int>(cash),
                                        doubled ? "claim_daily_reward_ads" : "claim_daily_reward",
                                        doubled ? "ads_reward" : "reward_free");
}

namespace {

// Adds a helmet or a suit the player lacks to its owned list and selects it; an owned one only logs.
template <class Owned, class Add, class SaveList, class Select, class SaveSelection>
void UnlockItem(const char* what, const char* error, int id, Owned owned, Add add, SaveList saveList, Select select,
                SaveSelection saveSelection) {
    if (owned(id)) {
        engine::Debug::Log(fmt::format("[DailyRewardPopup] {} {} is owned already; only the cash is paid", what, id));
        return;
    }
    // A negative index means the item couldn't be added, and then neither the list nor the
    // selection is saved.
    const int a = add(id);
    if (a < 0) {
        engine::Debug::LogError(error + std::to_string(id));
        return;
    }
    // The list is saved before the selection that points into it. The step through -1 makes the
    // new index differ from the one selected just before, whatever that was.
    saveList();
    select(-1);
    select(a);
    saveSelection();
}

}  // namespace

void DailyRewardPopup::UnlockHelmet(int id) {
    GameData* d = GameData::instance();
    UnlockItem(
        "helmet", "Error Helmet ", id, [d](int i) { return d->ContainsPurchaseHelmet(i); },
        [d](int i) { return d->AddPurchaseHelmet(i); }, [d] { d->SavePurchaseHelmets(); },
        [d](int i) { d->selectPurchaseHelmetIndex(i); }, [d] { d->SaveSelectPurchaseHelmetIndex(); });
}

void DailyRewardPopup::UnlockSuit(int id) {
    GameData* d = GameData::instance();
    UnlockItem(
        "suit", "Error Suit ", id, [d](int i) { return d->ContainsPurchaseSuit(i); },
        [d](int i) { return d->AddPurchaseSuit(i); }, [d] { d->SavePurchaseSuits(); },
        [d](int i) { d->selectPurchaseSuitIndex(i); }, [d] { d->SaveSelectPurchaseSuitIndex(); });
}

void DailyRewardPopup::UnlockMoto(int id) {
    GameData* data = GameData::instance();
    // The id is a position in motorbikeDatas, while ownership is kept by the bike's own ID, so the
    // range is checked before the record is read.
    if (id < 0 || id >= static_cast<int>(data->motorbikeDatas.size())) {
        engine::Debug::LogError("Error Motor " + std::to_string(id));
        return;
    }
    const MotorbikeData& bike = data->motorbikeDatas[static_cast<std::size_t>(id)];
    // A bike bought before its day keeps its upgrades; a second copy would start again at level 0.
    if (data->ContainsPurchaseMotorbike(bike.ID)) {
        engine::Debug::Log(fmt::format("[DailyRewardPopup] bike {} is owned already; only the cash is paid", bike.ID));
        return;
    }
    const int index = data->AddPurchaseMotorbike(bike.ID, bike.defaultEngineOilID, bike.defaultTireID);
    data->SavePurchaseMotorbikes();
    data->selectPurchaseMotorbikeIndex(-1);
    data->selectPurchaseMotorbikeIndex(index);
    data->SaveSelectPurchaseMotorbikeIndex();
    engine::Debug::Log("Motor " + std::to_string(id));
}

// ---- the extra claim ------------------------------------------------------------------------------

void DailyRewardPopup::RequestExtraDailyReward() {
    GameData* data = GameData::instance();
    // An extra claim can be asked for only when no claim is open, so an ad isn't spent while a
    // free one waits.
    if (_pending || !data || !data->IsExtraDailyAvailable() || data->IsDailyRewardAvailable()) return;
    SetPending(true);
    const engine::Ref<DailyRewardPopup> self(this);
    InAppAdvertising::IAAController::ShowRewardAds(
        [self] {
            if (self) self->SetPending(false);
        },
        [self] {
            if (self) self->GrantExtra();
        },
        "extra_daily_rewards_" + std::to_string(data->dailyRecieveExtra));
    AppEventTracker::PushEvent_ClickButton("daily_reward", "extra_daily");
}

// Pays no cash or item: it records the purchase, and the two refreshes then show whatever claim
// that opened, for the player to collect through ReceiveReward.
void DailyRewardPopup::GrantExtra() {
    GameData* data = GameData::instance();
    // Asked again at the reward: two bought today already, or one still unused, buys nothing.
    if (!data || !data->IsExtraDailyAvailable() || data->IsDailyRewardAvailable()) {
        engine::Debug::Log("[DailyRewardPopup] no extra daily reward can be bought now");
        return;
    }
    PlayerPrefsTool::Save([data] {
        data->OnRequestReceivedMore();
        data->SaveData();
        return true;
    });
    RefreshDailyReward();
    UpdateState();
}

// ---- closing --------------------------------------------------------------------------------------

void DailyRewardPopup::Hide() {
    // A second call during closing, or one on a hidden popup, asks for no ad.
    if (_hiding || !gameObject()->activeSelf()) return;
    _hiding = true;
    Shown(dailyRewardButtonWarningObject.get(), false);
    const engine::Ref<DailyRewardPopup> self(this);
    InAppAdvertising::IAAController::ShowInterstitialAds(
        [self] {
            DailyRewardPopup* popup = self.get();
            // Show may have reopened the popup while the ad was up; closing then stops here.
            if (!popup || !popup->_hiding) return;
            // The callback is moved out and the member cleared before the call, so it runs once
            // per assignment and may set a new OnHide itself.
            if (auto hide = std::move(popup->OnHide)) {
                popup->OnHide = nullptr;
                hide();
            }
            popup->Block(popup->hideBlockDuration);
            UIAnimationCanvasGroup* fade = popup->fadeOutAnimation.get();
            engine::CanvasGroup* group = fade ? fade->canvasGroup.get() : nullptr;
            if (group) group->interactable = true;
            engine::TweenPtr tween = fade ? fade->PlayTween() : nullptr;
            auto finish = [self] {
                DailyRewardPopup* p = self.get();
                // Checked again because Show can also run during the fade; without it the finished
                // fade would switch off a reopened popup.
                if (!p || !p->_hiding) return;
                p->_hiding = false;
                p->gameObject()->SetActive(false);
                if (UIAnimationCanvasGroup* f = p->fadeOutAnimation.get())
                    if (engine::CanvasGroup* g = f->canvasGroup.get()) g->interactable = true;
            };
            if (tween) tween->AddOnComplete(finish);
            else finish();
            // This runs as soon as the fade has started, so the rating popup can appear while this
            // one is still fading.
            if (GameData* data = GameData::instance(); data && RateGamePopup::IsDueAfterDailyReward(*data))
                RateGamePopup::ShowNew();
        },
        "exit_dailybonus", false);
}
