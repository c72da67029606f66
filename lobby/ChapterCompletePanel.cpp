/*
 * Reveals the end-of-season panel with a fade and a bouncing reward box, and pays the reward in
 * the same step. Show starts the animations and then calls SetupReward, which picks a decal
 * through SeasonRewardDecal or falls back to cash, fills the matching half of the panel and books
 * the payment. Two flags keep the one-time steps from repeating: one for the payment, one for the
 * move to the next season, which is handed to the onNextSeason callback.
 */
#include "lobby/ChapterCompletePanel.h"

#include "data/GamePlaying.h"
#include "data/PlayerPrefsTool.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "lobby/RewardPanel.h"
#include "services/AppEventTracker.h"

#include <algorithm>
#include <cstdint>

void ChapterCompletePanel::Awake() {
    if (toNewSeasonBtn)
        toNewSeasonBtn->onClick += [self = engine::Ref<ChapterCompletePanel>(this)] {
            if (self) self->ToNextSeason();
        };
}

void ChapterCompletePanel::Show() {
    gameObject()->SetActive(true);
    if (engine::CanvasGroup* group = mainGroup.get()) {
        group->alpha = 0;
        engine::UITweens::Fade(group, 1, 0.3f);
    }
    // The holder starts 700 below its home at scale 0, overshoots to 50 above it within 0.4 s
    // while growing to 1.1 by 0.3 s, and starts shrinking to 1.0 at the 1 s mark. Home is read
    // before the holder is moved, because the later positions are measured from it.
    if (engine::RectTransform* holder = rewardHolder.get()) {
        const engine::Vector2 home = holder->anchoredPosition();
        holder->SetAnchoredPosition(home + engine::Vector2(0, -700));
        holder->transform()->SetLocalScale(engine::Vector3(0, 0, 0));
        auto sequence = engine::Tweens::NewSequence();
        sequence->Append(engine::UITweens::AnchorPos(holder, home + engine::Vector2(0, 50), 0.4f));
        sequence->Insert(0, engine::Tweens::Scale(holder->transform(), 1.1f, 0.3f));
        sequence->Insert(1.0f, engine::Tweens::Scale(holder->transform(), 1.0f, 0.15f));
        sequence->Append(engine::UITweens::AnchorPos(holder, home, 0.2f));
        sequence->SetLink(holder);
    }
    SetupReward();
}

// Decal 0 is skipped, so a positive result is a decal to pay. The limit is exclusive: a store of 5
// and a model with 4 leave 1 to 3, and a bike that owns 1 and 2 gets 3.
int ChapterCompletePanel::SeasonRewardDecal(GameData& data, const GameData::PurchaseMotorbike& bike) {
    const GameData::DecalStoreData* store = data.GetDecalStoreData(bike.ID);
    if (!store) return -1;
    const int limit = std::min(store->StoreSize(), data.DecalCountOf(bike));
    for (int decal = 1; decal < limit; ++decal)
        if (!bike.ContainsDecal(decal)) return decal;
    return -1;
}

void ChapterCompletePanel::SetupReward() {
    // A second showing in the same race must not pay the season again.
    if (_rewardGiven) return;
    _rewardGiven = true;
    GameData* data = GameData::instance();
    if (!data) return;
    GameData::PurchaseMotorbike* best = data->GetBestPurchaseMotorbike();
    const int decal = best ? SeasonRewardDecal(*data, *best) : -1;
    if (decal > 0) {
        std::shared_ptr<engine::Sprite> banner;
        if (const GameData::DecalStoreData* store = data->GetDecalStoreData(best->ID)) {
            const std::string name = store->GetRewardBanner(decal);
            if (!name.empty()) banner = std::make_shared<engine::Sprite>(name, nullptr, engine::Rect{});
        }
        SetRewardDecal(banner);
        data->AddDecal(*best, decal);
        return;
    }
    // Cash stays 0 when the current race is no campaign race, and a negative configured prize
    // counts as 0, so this branch can't take coins away.
    int cash = 0;
    if (GamePlaying* playing = GamePlaying::instance())
        if (auto* campaign = dynamic_cast<GameData::CampaignData*>(playing->realRaceData.get()))
            cash = std::max(0, campaign->reward1PositionCoin);
    SetRewardCash(cash);
    PlayerPrefsTool::Save([&] {
        data->coin.value(static_cast<std::int64_t>(data->coin.value()) + cash);
        return true;
    });
    AppEventTracker::PushEvent_Cash(Analytics::Feature_CASH::TYPE::_in, cash, "get_season_complete_reward", "reward_play");
}

void ChapterCompletePanel::SetRewardCash(int cash) {
    if (cashRewardGO) cashRewardGO->SetActive(true);
    if (decalRewardGO) decalRewardGO->SetActive(false);
    if (cashText) cashText->text = RewardPanel::CashText(cash);
}

void ChapterCompletePanel::SetRewardDecal(std::shared_ptr<engine::Sprite> banner) {
    if (decalImg) decalImg->sprite = std::move(banner);
    if (decalRewardGO) decalRewardGO->SetActive(true);
    if (cashRewardGO) cashRewardGO->SetActive(false);
}

void ChapterCompletePanel::ToNextSeason() {
    // The next season is one scene switch away: a second press while it starts does nothing.
    if (_toNextSeasonRunning) return;
    // The lock is set only when a callback exists, and before it runs, so a press without one
    // doesn't use up the button.
    if (onNextSeason) {
        _toNextSeasonRunning = true;
        onNextSeason();
    }
    AppEventTracker::PushEvent_ClickButton("season_complete", "to_next_season");
}
