/*
 * Runs a lobby panel that hands out three rewards through cards turned one by one. Enabling it
 * picks an item the player lacks, fills the reward pool and queue, and plays the opening. A
 * starting turn takes the next reward off the queue in OnCardStartFlip, and OnCardFlipped pays it
 * through Pay, which also starts the matching effect routine. OnDisable pays cards that were
 * flipped but not yet paid. The cards reach the turn count, the pending flag and the queue through
 * the callbacks set in Awake, and the effect routines read currentCard, so it must be set before
 * Pay.
 */
#include "lobby/LuckyCardPanel.h"

#include "data/GameData.h"
#include "data/PlayerPrefsTool.h"
#include "data/VeskManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "foundation/SceneBehaviours.h"
#include "lobby/RewardTurns.h"
#include "lobby/RewardPanel.h"
#include "services/AppEventTracker.h"
#include "services/RemoteConfigControl.h"

#include <algorithm>
#include <cstdint>

namespace {

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}


// Searches colour ids 1, 2, ... of a group for one the player lacks.
template <class Lookup, class Owned>
bool FirstMissing(int gid, int& id, Lookup lookup, Owned owned) {
    // Bounds the search even when the lookup keeps answering with owned ids.
    constexpr int kMaxColours = 64;
    for (int cid = 1; cid <= kMaxColours; ++cid) {
        const int found = lookup(gid, cid);
        // A group may lack colour 1, but a gap from colour 2 on ends the search: with colours 2
        // and 4 defined and 2 owned, colour 3 returns false and 4 is not tried.
        if (found < 0) {
            if (cid >= 2) return false;
            continue;
        }
        if (!owned(found)) {
            id = found;
            return true;
        }
        // An owned id of 0 also ends the search; negative ids were handled above.
        if (found <= 0) return false;
    }
    return false;
}

}  // namespace

void LuckyCardPanel::SeedOrder(unsigned seed) { RewardOrderRng().seed(seed); }

// ---- the item -----------------------------------------------------------------------------------

int LuckyCardPanel::MissingDecal(GameData& data, int bikeID) {
    GameData::PurchaseMotorbike* bike = data.GetPurchaseMotorbike(bikeID);
    const GameData::DecalStoreData* store = data.GetDecalStoreData(bikeID);
    if (!bike || !store) return -1;
    // Both limits are exclusive and decal 0 is not offered: a store size of 6 and a decal count of
    // 4 give 4, so decals 1, 2 and 3 are tried.
    const int wearable = std::min(store->StoreSize(), data.DecalCountOf(*bike));
    for (int decal = 1; decal < wearable; ++decal)
        if (!bike->ContainsDecal(decal)) return decal;
    return -1;
}

bool LuckyCardPanel::TryShowSuit(int gid, int& id) {
    GameData* data = GameData::instance();
    return FirstMissing(
        gid, id, [data](int g, int c) { return data->GetSuitIDByGIDAndCID(g, c); },
        [data](int s) { return data->ContainsPurchaseSuit(s); });
}

bool LuckyCardPanel::TryShowHelmet(int gid, int& id) {
    GameData* data = GameData::instance();
    return FirstMissing(
        gid, id, [data](int g, int c) { return data->GetHelmetIDByGIDAndCID(g, c); },
        [data](int h) { return data->ContainsPurchaseHelmet(h); });
}

bool LuckyCardPanel::ChooseItem(GameData& data, LuckyCardReward& item) {
    // The bike outranks the kind of item: a helmet of a better owned bike is chosen before a decal
    // of a lower one. The item stays untouched when nothing is found.
    for (int k = data.GetTheBestMotorbikeID(); k >= 0; --k) {
        if (!data.GetPurchaseMotorbike(k)) continue;
        int id = -1;
        if (const int decal = MissingDecal(data, k); decal > 0) {
            item.type = CardType::DECAL;
            item.bike = k;
            item.itemID = decal;
            return true;
        }
        // The bike's id serves as the group id for suits and helmets. Only a decal records its
        // bike, because Pay needs it to know where the decal goes.
        if (TryShowSuit(k, id)) {
            item.type = CardType::SUIT;
            item.itemID = id;
            return true;
        }
        if (TryShowHelmet(k, id)) {
            item.type = CardType::HELMET;
            item.itemID = id;
            return true;
        }
    }
    return false;
}

int LuckyCardPanel::CashStep() {
    const GameData* data = GameData::instance();
    const int n = data ? data->numLevelUnlock : 0;
    // Seven levels make one step: 20 levels past the start give 20 / 7 = 2. From 49 levels on the
    // quotient is 7 or more and is held at 6, the last index of both cash tables; below the start
    // it ends at 0.
    const int step = (n - RemoteConfigControl::LUCKY_CARD_START()) / 7;
    return std::clamp(step, 0, 6);
}

// ---- life -----------------------------------------------------------------------------------------

void LuckyCardPanel::Awake() {
    // The callbacks hold this reference and test it before use, since a card or button may call
    // after the panel is gone.
    const engine::Ref<LuckyCardPanel> self(this);
    for (const auto& ref : luckyCards) {
        LuckyCard* card = ref.get();
        if (!card) continue;
        card->onCardStartFlip = [self](LuckyCard& c) { if (self) self->OnCardStartFlip(c); };
        card->onCardFinishFlip = [self](LuckyCard& c) { if (self) self->OnCardFlipped(c); };
        // Nothing turns without a reward to hand out, and a hidden panel turns nothing.
        card->canTurn = [self](LuckyCard&) { return self && self->isActiveAndEnabled() && self->rewards.Count() > 0; };
        card->freeTurnOpen = [self] { return self && self->_turned == 0; };
        // All cards share this one flag, so a request made for one card is visible to the others
        // and to the closing buttons.
        card->requestPending = [self] { return self && self->_requestPending; };
        card->setRequestPending = [self](bool pending) { if (self) self->_requestPending = pending; };
    }
    if (engine::Button* b = claimBtn.get()) b->onClick += [self] { if (self) self->Claim(); };
    if (engine::Button* b = loseItBtn.get()) b->onClick += [self] { if (self) self->LoseIt(); };
}

void LuckyCardPanel::OnEnable() { CheckForReward(); }

void LuckyCardPanel::OnDisable() {
    // A card caught mid-turn (the panel hidden or its scene gone) is paid now.
    for (const auto& ref : luckyCards)
        if (LuckyCard* card = ref.get(); card && card->isFlipped && !card->paid) Pay(*card, false);
    // A routine cut short by the disabling would not reach its own release, so the blocker is
    // dropped here.
    SetBlocker(false);
}

void LuckyCardPanel::Update() {
    // Closing with an ad on its way or a card turning would lose what the player watched for.
    const bool busy = anyTurning() || _requestPending;
    if (engine::Button* b = claimBtn.get()) b->interactable = !busy;
    // The lose-it button also waits for its fade-in, which sets _loseItReady at the end.
    if (engine::Button* b = loseItBtn.get()) b->interactable = _loseItReady && !busy;
}

int LuckyCardPanel::paidCount() const {
    int n = 0;
    for (const auto& ref : luckyCards)
        if (const LuckyCard* card = ref.get(); card && card->paid) ++n;
    return n;
}

// Looks only at turns in progress. A pending ad request is kept in _requestPending, so callers
// that must wait for both test both.
bool LuckyCardPanel::anyTurning() const {
    for (const auto& ref : luckyCards)
        if (const LuckyCard* card = ref.get(); card && card->turning()) return true;
    return false;
}

void LuckyCardPanel::SetBlocker(bool on) {
    // Only changes reach the manager. This is a flag and not a count: after two calls with true, a
    // single false releases the blocker.
    if (on == _blocking) return;
    _blocking = on;
    if (VeskManager* manager = VeskManager::Instance.get()) manager->SetBlocker(on);
}

void LuckyCardPanel::CheckForReward() {
    GameData* data = GameData::instance();
    LuckyCardReward item;
    if (!data || !ChooseItem(*data, item)) {
        engine::Debug::Log("[LuckyCardPanel] no owned bike yields an item; the cards are not offered");
        // Hiding the object leaves the queue unfilled, and canTurn refuses turns while the queue
        // is empty.
        gameObject()->SetActive(false);
        return;
    }
    // Slot 2 must be filled before PopulateReward, which sets only slots 0 and 1 and then queues
    // all three.
    REWARD_POOL[2].type = item.type;
    REWARD_POOL[2].itemID = item.itemID;
    REWARD_POOL[2].bike = item.bike;
    REWARD_POOL[2].amount = 0;
    REWARD_POOL[2].free = false;
    PopulateReward();
}

void LuckyCardPanel::PopulateReward() {
    const int step = CashStep();
    REWARD_POOL[0] = LuckyCardReward{CardType::CASH, 0, 0, CASH_POOL_1[static_cast<std::size_t>(step)], true};
    REWARD_POOL[1] = LuckyCardReward{CardType::CASH, 0, 0, CASH_POOL_2[static_cast<std::size_t>(step)], false};
    EnqueueRewards(rewards, REWARD_POOL[0], REWARD_POOL[1], REWARD_POOL[2]);
    // The smaller count keeps both indexes in range when the scene has more or fewer cards than
    // rewards. This first assignment is provisional, because OnCardStartFlip replaces a card's
    // reward with the head of the queue.
    const int n = std::min(rewards.Count(), static_cast<int>(luckyCards.size()));
    for (int i = 0; i < n; ++i)
        if (LuckyCard* card = luckyCards[static_cast<std::size_t>(i)].get()) card->SetupReward(rewards[i]);
    StartCoroutine(PlayAnim());
}

engine::Routine LuckyCardPanel::PlayAnim() {
    SetBlocker(true);
    engine::Animator* a = animator.get();
    // Without its opening the panel opens at once instead of waiting for a state that never plays.
    if (a && a->HasState(OPEN_STATE)) {
        a->SetEnabled(true);
        a->CrossFade(OPEN_STATE, 0, 0, 0);
        // The animator is looked up again after every wait because it may vanish in between. The
        // loop also ends when another state takes over or the state has no length, so the blocker
        // cannot wait on an animation that makes no progress.
        while (animator && animator->enabled()) {
            const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
            if (!info.IsName(OPEN_STATE) || info.normalizedTime >= 0.99f || info.length <= 0) break;
            co_await engine::WaitForNextFrame();
        }
        if (animator) animator->SetEnabled(false);
    }
    // Scalers come on only after the opening, and a card already flipped keeps its scaler off, as
    // OnCardStartFlip left it.
    for (const auto& ref : luckyCards)
        if (LuckyCard* card = ref.get())
            if (Scaler* scaler = card->scaler.get()) scaler->SetEnabled(!card->isFlipped);
    SetBlocker(false);
}

// ---- turning -------------------------------------------------------------------------------------

void LuckyCardPanel::OnCardStartFlip(LuckyCard& card) {
    if (Scaler* scaler = card.scaler.get()) scaler->SetEnabled(false);
    // The event must be sent before the count goes up and before NotFreeAnymore: both change what
    // tells the free opening from one paid for with an ad.
    AppEventTracker::PushEvent_ClickButton("lucky_card", card.isFree && _turned == 0 ? "open" : "open_ad");
    ++_turned;
    // The reward belongs to the turn and not to the card's position. Dequeue relies on canTurn
    // having checked that the queue holds something.
    card.SetupReward(rewards.Dequeue());
    for (const auto& ref : luckyCards)
        if (LuckyCard* c = ref.get()) c->NotFreeAnymore();
}

void LuckyCardPanel::OnCardFlipped(LuckyCard& card) {
    // Pay may start a routine that reads currentCard, so it is set first.
    currentCard = &card;
    Pay(card, true);
    if (engine::Button* claim = claimBtn.get()) claim->gameObject()->SetActive(true);
    CrossFadeLoseIt();
}

void LuckyCardPanel::Pay(LuckyCard& card, bool withEffects) {
    if (card.paid) return;
    // Marked before anything is granted, so the later call from OnDisable cannot pay the same card
    // twice.
    card.paid = true;
    GameData* data = GameData::instance();
    const LuckyCardReward& r = card.reward;
    std::string text = CardTypeName(r.type);
    if (r.type == CardType::CASH) {
        text = std::to_string(r.amount);
        // The blast credits the amount itself, so the coins are added by hand only when no manager
        // exists; doing both would pay twice. Without effects the blast gets no target.
        if (VeskManager* manager = VeskManager::Instance.get()) {
            engine::Transform* target = withEffects ? cashTarget.get() : nullptr;
            manager->PlayFxCashBlast(target, card.transform()->position(), "", r.amount);
        } else if (data) {
            PlayerPrefsTool::Save([&] {
                data->coin.value(static_cast<std::int64_t>(data->coin.value()) + r.amount);
                return true;
            });
        }
        AppEventTracker::PushEvent_Cash(Analytics::Feature_CASH::TYPE::_in, r.amount,
                                        r.free ? "lucky_card_reward" : "lucky_card_reward_ad",
                                        r.free ? "reward_play" : "ads_reward");
        if (withEffects && isActiveAndEnabled()) StartCoroutine(CoGetCashReward());
    } else if (data) {
        int unlockedDecalPrice = -1;
        PlayerPrefsTool::Save([&] {
            // Ownership is checked again at payment: a suit or helmet gained since the draw is
            // neither added nor selected a second time.
            if (r.type == CardType::HELMET && !data->ContainsPurchaseHelmet(r.itemID)) {
                data->selectPurchaseHelmetIndex(data->AddPurchaseHelmet(r.itemID));
            } else if (r.type == CardType::SUIT && !data->ContainsPurchaseSuit(r.itemID)) {
                data->selectPurchaseSuitIndex(data->AddPurchaseSuit(r.itemID));
            } else if (r.type == CardType::DECAL) {
                data->AddDecal(data->GetPurchaseMotorbikeID(r.bike), r.itemID);
                const GameData::DecalStoreData* store = data->GetDecalStoreData(r.bike);
                unlockedDecalPrice = store ? store->GetCoin(r.itemID) : 0;
            }
            data->Save();
            return true;
        });
        if (r.type == CardType::HELMET)
            AppEventTracker::PushEvent_UnlockItem(AppEventTracker::ItemType::helmet, r.itemID,
                                                  AppEventTracker::UnlockType::lucky_reward, 0);
        else if (r.type == CardType::SUIT)
            AppEventTracker::PushEvent_UnlockItem(AppEventTracker::ItemType::suit, r.itemID,
                                                  AppEventTracker::UnlockType::lucky_reward, 0);
        else
            AppEventTracker::PushEvent_UnlockDecal(false, r.bike, r.itemID, unlockedDecalPrice);
        // A disabled panel starts no routine, so a payment made while it is being hidden grants
        // the item without the show.
        if (withEffects && isActiveAndEnabled()) StartCoroutine(CoSpecialItemAnimation());
    }
    AppEventTracker::PushEvent_ChestReward(text, r.free);
}

engine::Routine LuckyCardPanel::CoGetCashReward() {
    SetBlocker(true);
    // The tween is kept after it finishes (auto-kill off), so a later cash card can restart it and
    // the end of this routine can play it backwards.
    if (cashFrameTween && cashFrameTween->IsActive()) {
        cashFrameTween->Restart();
    } else if (engine::RectTransform* frame = cashFrame.get()) {
        const engine::Vector2 at = frame->anchoredPosition();
        cashFrameTween = engine::UITweens::AnchorPos(frame, engine::Vector2(at.x, cashFrameTargetY), 0.3f)
                             ->SetEase(engine::Ease::InCubic)
                             ->SetAutoKill(false);
    }
    const LuckyCard* card = currentCard.get();
    const int amount = card ? card->reward.amount : 0;
    const GameData* data = GameData::instance();
    // The blast has credited the cash already: the counter runs up to it from the cash before.
    const int target = data ? data->coin.value() : amount;
    // With 240 won and 1240 coins now held, the counter runs from 1000 to 1240. If the card is
    // gone the amount is 0 and the counter stands still.
    const int from = target - amount;
    if (engine::Text* text = cashText.get()) {
        text->text = std::to_string(from);
        engine::Ref<engine::Text> label(text);
        engine::Tweens::Counter(from, target, 1.8f, [label](int v) {
            if (label) label->text = RewardPanel::CashText(v);
        })->SetLink(text);
    }
    // Covers the 1.8 second count, then half a second more to read the total before the frame
    // slides back.
    co_await engine::WaitForSeconds(0.1f + 1.8f);
    co_await engine::WaitForSeconds(0.5f);
    if (cashFrameTween && cashFrameTween->IsActive()) cashFrameTween->PlayBackwards();
    SetBlocker(false);
}

engine::Routine LuckyCardPanel::CoSpecialItemAnimation() {
    SetBlocker(true);
    SetActive(rewardItemGO.get(), true);
    if (engine::CanvasGroup* group = rewardItemCG.get()) {
        group->alpha = 0;
        group->interactable = false;
    }
    co_await engine::WaitForSeconds(0.5f);
    // Read after the wait, since the card or the reward object may have gone during it; then no
    // sequence is built and the routine goes straight to the final state.
    LuckyCard* card = currentCard.get();
    engine::TweenPtr sequence;
    if (card && rewardItemGO) {
        card->transform()->SetParent(rewardItemGO->transform(), true);
        // The move runs from 0.2 to 0.6 seconds and the fade from 0.3 to 0.8, so the whole
        // sequence takes 0.8 seconds.
        auto s = engine::Tweens::NewSequence();
        if (auto* rect = card->GetComponent<engine::RectTransform>())
            s->Insert(0.2f, engine::UITweens::AnchorPos(rect, engine::Vector2(0, 0), 0.4f, true));
        if (engine::CanvasGroup* group = rewardItemCG.get()) s->Insert(0.3f, engine::UITweens::Fade(group, 1, 0.5f));
        s->SetLink(rewardItemGO.get());
        sequence = s;
    }
    while (sequence && sequence->IsActive() && !sequence->IsComplete()) co_await engine::WaitForNextFrame();
    // Set outright, so the group ends visible and usable even when the sequence was killed early
    // or not built.
    if (engine::CanvasGroup* group = rewardItemCG.get()) {
        group->alpha = 1;
        group->interactable = true;
    }
    SetBlocker(false);
}

void LuckyCardPanel::CrossFadeLoseIt() {
    engine::Button* button = loseItBtn.get();
    // Runs after each turned card, but an already visible button is left alone, so the fade plays
    // once and is not restarted by the second card.
    if (!button || button->gameObject()->activeSelf()) return;
    button->gameObject()->SetActive(true);
    _loseItReady = false;
    button->interactable = false;
    engine::Graphic* graphic = button->targetGraphic.get();
    if (!graphic) graphic = button->GetComponent<engine::Graphic>();
    const engine::Ref<LuckyCardPanel> self(this);
    if (!graphic) {
        _loseItReady = true;
        return;
    }
    graphic->SetAlpha(0);
    // The button becomes pressable 2.9 seconds after it appears: 2.5 of delay and 0.4 of fade.
    // Until then Update keeps it off through _loseItReady.
    engine::UITweens::Fade(graphic, 1, 0.4f)->SetDelay(2.5f)->OnComplete([self] {
        if (self) self->_loseItReady = true;
    });
}

void LuckyCardPanel::Leave(const char* button) {
    // Checked again here because Update refreshes the buttons only once per frame, and a turn or
    // request may begin in between.
    if (anyTurning() || _requestPending) return;
    gameObject()->SetActive(false);
    AppEventTracker::PushEvent_ClickButton("lucky_card", button);
}

void LuckyCardPanel::Claim() { Leave("claim"); }

// Differs from Claim only in the logged name: turned cards are paid already, so leaving gives up
// just the unturned ones.
void LuckyCardPanel::LoseIt() { Leave("lose_it"); }
