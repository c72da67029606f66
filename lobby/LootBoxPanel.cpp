/*
 * Runs a loot box from the chests' entrance to the payout. The panel puts its callbacks into each
 * chest: a chest asks whether it may open and reports when its opening starts and ends. At the
 * start the panel takes the next reward from the queue and ties it to that chest in _given; at the
 * end it pays that entry once, with effects. Disabling the panel pays the entries still unpaid,
 * without effects. Rewards are queued on enabling, and the chests share one pending-request flag
 * and one free opening, both held by the panel.
 */
#include "lobby/LootBoxPanel.h"

#include "data/GameData.h"
#include "data/PlayerPrefsTool.h"
#include "data/VeskManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "foundation/CTime.h"
#include "lobby/RewardTurns.h"
#include "lobby/RewardIcons.h"
#include "lobby/RewardPanel.h"
#include "lobby/UIAnimationAnchoredPos.h"
#include "lobby/UIAnimationAnchoredPosTwoWay.h"
#include "lobby/UIAnimationCanvasGroup.h"
#include "services/AppEventTracker.h"

#include <algorithm>
#include <cstdint>

namespace {

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

// ---- one chest ------------------------------------------------------------------------------------

void LootBoxUI::Awake() {
    if (engine::Button* b = openBtn.get())
        b->onClick += [self = engine::Ref<LootBoxUI>(this)] {
            if (self) self->OpenChestClick();
        };
    // Both button animations are initialized here because ShowUp later plays them, and the chest
    // stays hidden until then.
    if (UIAnimationCanvasGroup* a = buttonCGAnim.get()) a->Initialize();
    if (UIAnimationAnchoredPos* a = buttonAPAnim.get()) a->Initialize();
    SetActive(chestGO.get(), false);
}

void LootBoxUI::Show() { StartCoroutine(ShowUp()); }

// The chest appears 0.1 s after its own delay, so different delays stagger the chests. The button
// follows 0.15 s later, while the start animation runs at three quarters of its speed.
engine::Routine LootBoxUI::ShowUp() {
    co_await engine::WaitForSeconds(delay);
    co_await engine::WaitForSeconds(0.1f);
    SetActive(chestGO.get(), true);
    if (engine::SkeletonAnimation* skeleton = skeletonAnimation.get())
        skeleton->SetAnimation(0, startAnim, false)->timeScale = 0.75f;
    co_await engine::WaitForSeconds(0.15f);
    if (UIAnimationCanvasGroup* a = buttonCGAnim.get()) a->PlayTween();
    if (UIAnimationAnchoredPos* a = buttonAPAnim.get()) a->PlayTween();
}

void LootBoxUI::OpenChestClick() {
    if (_opened || (canOpen && !canOpen(*this))) return;
    // The opening is free only while the chest is marked free and the panel still has its free
    // opening. The request flag lives in the panel, so a request from one chest is visible to the
    // others.
    TurnFreeOrForAd(
        isFree && (!freeOpenLeft || freeOpenLeft()), requestPending, setRequestPending,
        [self = engine::Ref<LootBoxUI>(this)] {
            if (self) self->OpenChest();
        },
        "loot_box");
}

void LootBoxUI::OpenChest() {
    // Checked again because the click's check may be old by the time a rewarded request comes
    // back: the chest may have opened or the panel may have been hidden meanwhile.
    if (_opened || (canOpen && !canOpen(*this))) return;
    // Both flags are set before the callback, so a repeated call stops at the check above and the
    // panel already counts this chest as opening.
    _opened = true;
    _opening = true;
    // Must run before PlayThen. Without a usable skeleton the whole chain down to Finish runs
    // inside that call, and the panel would find no reward tied to this chest.
    if (onStartOpenAnimation) onStartOpenAnimation(*this);
    SetActive(openBtnGO.get(), false);
    SetActive(checkGO.get(), true);
    const engine::Ref<LootBoxUI> self(this);
    PlayThen(midAnim, 1, [self] {
        if (self) self->OnAnimationEnd();
    });
}

void LootBoxUI::OnAnimationEnd() {
    const engine::Ref<LootBoxUI> self(this);
    PlayThen(endAnim, 1, [self] {
        if (self) self->Finish();
    });
}

void LootBoxUI::Finish() {
    // Lets the finish callback run once per opening. The flag is cleared before the callback, so
    // the panel no longer counts this chest as opening while it pays.
    if (!_opening) return;
    _opening = false;
    if (onFinishOpenAnimation) onFinishOpenAnimation(*this);
}

void LootBoxUI::PlayThen(const std::string& animation, float timeScale, std::function<void()> then) {
    engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    // A missing or inactive skeleton would never complete an animation, so the next step runs at
    // once and the chest still reaches its payout.
    if (!skeleton || !skeleton->isActiveAndEnabled()) {
        then();
        return;
    }
    auto entry = skeleton->SetAnimation(0, animation, false);
    entry->timeScale = timeScale;
    entry->AddComplete([then = std::move(then)](engine::SkeletonTrackEntry&) { then(); });
}

void LootBoxUI::OnAnimationStart() {
    if (onStartOpenAnimation) onStartOpenAnimation(*this);
}

void LootBoxUI::OpenCash(int amount) {
    SetActive(cashGO.get(), true);
    if (engine::Text* text = cashText.get()) text->text = "+" + RewardPanel::CashText(amount);
    if (engine::GameObject* go = cashGO.get()) {
        go->transform()->SetLocalScale(engine::Vector3(0, 0, 0));
        engine::Tweens::Scale(go->transform(), engine::Vector3(1, 1, 1), 0.5f);
    }
}

void LootBoxUI::CloseCash() {
    // The shrinking needs a running coroutine; an inactive chest just hides the cash.
    if (isActiveAndEnabled()) StartCoroutine(CoCashDisable());
    else SetActive(cashGO.get(), false);
}

engine::Routine LootBoxUI::CoCashDisable() {
    engine::GameObject* go = cashGO.get();
    if (!go) co_return;
    // Stops the growing tween from OpenCash, which would otherwise write the same scale as the
    // loop below.
    engine::TweenManager::Kill(go->transform());
    // A short pop, then a shrink to nothing, 0.1 s each. Halfway through the second step, at t =
    // 0.05, the scale is 1.2 + (0 - 1.2) * 0.5 = 0.6. The clamp makes a long frame land exactly on
    // the step's end value.
    const std::pair<float, float> steps[] = {{1.0f, 1.2f}, {1.2f, 0.0f}};
    for (auto [from, to] : steps) {
        for (float t = 0; t < 0.1f;) {
            co_await engine::WaitForEndOfFrame();
            t += CTime::deltaTime();
            const float s = from + (to - from) * std::clamp(t / 0.1f, 0.0f, 1.0f);
            if (cashGO) cashGO->transform()->SetLocalScale(engine::Vector3(s, s, s));
        }
    }
    SetActive(cashGO.get(), false);
}

void LootBoxUI::TheChestIsNotFreeAnymore() {
    isFree = false;
    SetActive(freeBtnGO.get(), false);
    SetActive(adsBtnGO.get(), true);
}

// ---- the panel ------------------------------------------------------------------------------------

bool LootBoxPanel::ChooseDecal(GameData& data, LootBoxReward& decal) {
    // Walks down from the best bike, so the first match is the best one. Bikes that aren't owned
    // and stores of another size are passed over.
    for (int k = data.GetTheBestMotorbikeID(); k >= 0; --k) {
        GameData::PurchaseMotorbike* bike = data.GetPurchaseMotorbike(k);
        if (!bike) continue;
        const GameData::DecalStoreData* store = data.GetDecalStoreData(k);
        if (!store || store->StoreSize() != DECAL_SET_SIZE) continue;
        if (static_cast<int>(bike->decals.size()) < DECAL_SET_SIZE) {
            decal.type = RewardType::DECAL;
            decal.bike = k;
            // Decal 1 goes first. A bike holding decals 0 and 1 has two of three, contains decal 1
            // and so gets decal 2; one holding 0 and 2 gets decal 1.
            decal.decal = bike->ContainsDecal(1) ? 2 : 1;
            return true;
        }
    }
    return false;
}

void LootBoxPanel::Awake() {
    const engine::Ref<LootBoxPanel> self(this);
    for (const auto& ref : boxes) {
        LootBoxUI* chest = ref.get();
        if (!chest) continue;
        chest->onStartOpenAnimation = [self](LootBoxUI& c) { if (self) self->OnBoxStartOpen(c); };
        chest->onFinishOpenAnimation = [self](LootBoxUI& c) { if (self) self->OnBoxFinishOpen(c); };
        // A chest opens only while a reward is queued, which is what lets OnBoxStartOpen dequeue
        // without a check of its own.
        chest->canOpen = [self](LootBoxUI&) { return self && self->isActiveAndEnabled() && self->rewards.Count() > 0; };
        chest->freeOpenLeft = [self] { return self && self->_opened == 0; };
        chest->requestPending = [self] { return self && self->_requestPending; };
        chest->setRequestPending = [self](bool pending) { if (self) self->_requestPending = pending; };
    }
    for (engine::Button* b : {closeBtn.get(), claimBtn.get()})
        if (b) b->onClick += [self] { if (self) self->Close(); };
    StartCoroutine(ShowingUp());
}

void LootBoxPanel::OnEnable() { CheckForRewardAvailable(); }

void LootBoxPanel::OnDisable() {
    // Walks a copy while OpenReward finds and marks the real entry in _given. If an animation
    // completes later, its call finds the entry paid and does nothing.
    for (const Given& given : std::vector<Given>(_given))
        if (!given.paid)
            if (LootBoxUI* chest = given.chest.get()) OpenReward(*chest, false);
    // The reward routines raise the blocker and lower it at their end; lowering it here covers a
    // panel hidden halfway through one.
    SetActive(blocker.get(), false);
}

void LootBoxPanel::Update() {
    // Closing with an ad on its way or a chest opening would lose what the player watched for.
    const bool busy = anyOpening() || _requestPending;
    for (engine::Button* b : {closeBtn.get(), claimBtn.get()})
        if (b) b->interactable = !busy;
}

bool LootBoxPanel::anyOpening() const {
    for (const auto& ref : boxes)
        if (const LootBoxUI* chest = ref.get(); chest && chest->opening()) return true;
    return false;
}

int LootBoxPanel::paidCount() const {
    return static_cast<int>(std::count_if(_given.begin(), _given.end(), [](const Given& g) { return g.paid; }));
}

// Returns null for a chest that has not started to open. The pointer leads into _given, so don't
// keep it across another opening: adding an entry can move the vector's storage.
const LootBoxPanel::LootBoxReward* LootBoxPanel::RewardOf(const LootBoxUI& chest) const {
    for (const Given& given : _given)
        if (given.chest.get() == &chest) return &given.reward;
    return nullptr;
}

engine::Routine LootBoxPanel::ShowingUp() {
    co_await engine::WaitForSeconds(2);
    for (const auto& ref : boxes)
        if (LootBoxUI* chest = ref.get()) chest->Show();
}

void LootBoxPanel::CheckForRewardAvailable() {
    GameData* data = GameData::instance();
    LootBoxReward decal;
    // The decal is chosen anew on each enabling, so a set completed since the last time is no
    // longer offered. With no decal to give, the whole panel hides, cash chests included.
    if (!data || !ChooseDecal(*data, decal)) {
        engine::Debug::Log("[LootBoxPanel] no owned bike has an incomplete three-decal set; the loot box hides");
        gameObject()->SetActive(false);
        return;
    }
    REWARD_POOL[2] = decal;
    PopulateRewards();
}

void LootBoxPanel::PopulateRewards() { EnqueueRewards(rewards, REWARD_POOL[0], REWARD_POOL[1], REWARD_POOL[2]); }

void LootBoxPanel::Close() {
    // Repeats the test from Update, because the buttons' state is only as fresh as the last frame.
    if (anyOpening() || _requestPending) return;
    gameObject()->SetActive(false);
}

void LootBoxPanel::OnBoxStartOpen(LootBoxUI& chest) {
    currentOpeningBox = &chest;
    // Ends the free opening for the whole panel, since freeOpenLeft compares this count with zero.
    // The loop below brings the chests' own flags and buttons into line.
    ++_opened;
    _given.push_back(Given{engine::Ref<LootBoxUI>(&chest), rewards.Dequeue(), false});
    for (const auto& ref : boxes)
        if (LootBoxUI* c = ref.get()) c->TheChestIsNotFreeAnymore();
}

void LootBoxPanel::OnBoxFinishOpen(LootBoxUI& chest) {
    currentOpeningBox = &chest;
    OpenReward(chest, true);
    for (engine::Button* b : {closeBtn.get(), claimBtn.get()})
        if (b) b->gameObject()->SetActive(true);
}

void LootBoxPanel::OpenReward(LootBoxUI& chest, bool withEffects) {
    auto it = std::find_if(_given.begin(), _given.end(), [&chest](const Given& g) { return g.chest.get() == &chest; });
    // The one guard against paying twice. The entry is marked before anything is granted, so a
    // nested or later call for the same chest returns here.
    if (it == _given.end() || it->paid) return;
    it->paid = true;
    // Copied out of _given, so the reward stays valid whatever happens to the vector during the
    // calls below.
    const LootBoxReward reward = it->reward;
    GameData* data = GameData::instance();
    std::string text;
    if (reward.type == RewardType::DECAL) {
        text = "DECAL";
        if (data) {
            const GameData::DecalStoreData* store = data->GetDecalStoreData(reward.bike);
            data->AddDecal(data->GetPurchaseMotorbikeID(reward.bike), reward.decal);
            AppEventTracker::PushEvent_UnlockDecal(false, reward.bike, reward.decal, store ? store->GetCoin(reward.decal) : 0);
        }
        if (withEffects && isActiveAndEnabled()) StartCoroutine(CoOpenDecal(reward));
    } else {
        text = std::to_string(reward.amount);
        // Read before the payment, so the counter can start from the old total.
        const int before = data ? data->coin.value() : 0;
        // Just one branch credits the coins. The blast does so itself, which is why it also runs
        // without effects, then with no target to fly to.
        if (VeskManager* manager = VeskManager::Instance.get()) {
            engine::RectTransform* from = chest.BoxCenter();
            manager->PlayFxCashBlast(withEffects ? cashTarget.get() : nullptr,
                                     from ? from->transform()->position() : chest.transform()->position(), "", reward.amount);
        } else if (data) {
            PlayerPrefsTool::Save([&] {
                // The sum is made in 64 bits, so a balance near the int limit can't overflow
                // during the addition.
                data->coin.value(static_cast<std::int64_t>(data->coin.value()) + reward.amount);
                return true;
            });
        }
        AppEventTracker::PushEvent_Cash(Analytics::Feature_CASH::TYPE::_in, reward.amount,
                                        reward.free ? "chest_reward" : "chest_reward_ad",
                                        reward.free ? "reward_play" : "ads_reward");
        if (withEffects && isActiveAndEnabled()) {
            if (engine::Text* counter = cashTargetText.get()) counter->text = RewardPanel::CashText(before);
            StartCoroutine(CoGetCashReward(reward.amount));
        }
    }
    AppEventTracker::PushEvent_ChestReward(text, reward.free);
}

engine::Routine LootBoxPanel::CoGetCashReward(int amount) {
    SetActive(blocker.get(), true);
    LootBoxUI* chest = currentOpeningBox.get();
    if (chest) chest->OpenCash(amount);
    if (UIAnimationAnchoredPosTwoWay* frame = cashAnimation.get()) {
        frame->gameObject()->SetActive(true);
        frame->CheckInit();
        frame->Open();
    }
    const GameData* data = GameData::instance();
    // The blast has credited the amount: the counter runs up to the cash now.
    const int target = data ? data->coin.value() : amount;
    co_await engine::WaitForSeconds(0.5f);
    if (engine::Text* text = cashTargetText.get()) {
        engine::Ref<engine::Text> label(text);
        engine::Tweens::Counter(target - amount, target, 1.8f, [label](int v) {
            if (label) label->text = RewardPanel::CashText(v);
        })->SetLink(text);
    }
    // The first wait matches the counter's 1.8 s, and the second leaves the final total readable
    // before the frame closes.
    co_await engine::WaitForSeconds(1.8f);
    co_await engine::WaitForSeconds(0.5f);
    if (UIAnimationAnchoredPosTwoWay* frame = cashAnimation.get()) frame->gameObject()->SetActive(false);
    if (LootBoxUI* c = currentOpeningBox.get()) c->CloseCash();
    SetActive(blocker.get(), false);
    if (GameData* d = GameData::instance()) d->Save();
}

engine::Routine LootBoxPanel::CoOpenDecal(LootBoxReward reward) {
    SetActive(blocker.get(), true);
    GameData* data = GameData::instance();
    const GameData::DecalStoreData* store = data ? data->GetDecalStoreData(reward.bike) : nullptr;
    RewardIcons::Show(rewardImage.get(), store ? store->GetRewardBanner(reward.decal) : std::string());
    SetActive(rewardItemGO.get(), true);
    if (engine::CanvasGroup* group = rewardItemCG.get()) {
        group->alpha = 0;
        group->interactable = false;
    }
    SetActive(rewardImageGO.get(), true);
    engine::Image* image = rewardImage.get();
    if (image) {
        engine::Transform* t = image->transform();
        // The banner starts at the centre of the opened chest with zero scale, so it seems to come
        // out of it.
        if (LootBoxUI* chest = currentOpeningBox.get())
            if (engine::RectTransform* center = chest->BoxCenter()) t->SetPosition(center->transform()->position());
        t->SetLocalScale(engine::Vector3(0, 0, 0));
        engine::Tweens::Scale(t, engine::Vector3(0.5f, 0.5f, 0.5f), 0.5f);
    }
    co_await engine::WaitForSeconds(1);
    // Fetched again because the image may have gone during the wait.
    if ((image = rewardImage.get())) {
        auto sequence = engine::Tweens::NewSequence();
        // The parts overlap: the scale runs from 0 to 0.5 s, the move to the anchor origin from
        // 0.2 to 0.6 s and the fade-in from 0.3 to 0.8 s. The routine doesn't wait for them, so
        // input returns as they start.
        sequence->Append(engine::Tweens::Scale(image->transform(), engine::Vector3(1, 1, 1), 0.5f));
        if (auto* rect = image->GetComponent<engine::RectTransform>())
            sequence->Insert(0.2f, engine::UITweens::AnchorPos(rect, engine::Vector2(0, 0), 0.4f, true));
        if (engine::CanvasGroup* group = rewardItemCG.get()) sequence->Insert(0.3f, engine::UITweens::Fade(group, 1, 0.5f));
        sequence->SetLink(image);
    }
    if (engine::CanvasGroup* group = rewardItemCG.get()) group->interactable = true;
    SetActive(blocker.get(), false);
}
