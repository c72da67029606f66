/*
 * Presents season map levels as buttons and launches their races, with a variant that also
 * advertises a reward. InitBase derives the locked and completed states from the player's unlocked
 * level count, and TryPlay goes by the visible lock. A launch either starts the race directly or
 * passes through an interstitial whose callback starts it; isStarting covers both until the next
 * InitBase.
 */
#include "lobby/MapButtonV2.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "lobby/CampaignLaunch.h"
#include "lobby/ChapterPanel.h"
#include "lobby/ClickBinding.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/LockToast.h"
#include "lobby/MapBanners.h"
#include "services/AppEventTracker.h"
#include "services/IAAController.h"

#include <string>

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// The rectangle takes the text's preferred width; its height stays.
void FitWidth(const engine::Ref<engine::RectTransform>& frame, const engine::Ref<engine::Text>& text) {
    if (frame && text) frame->SetWidth(text->preferredWidth());
}

}  // namespace

void MapButtonV2::Awake() {
    if (_bound || !button) return;
    // Keeps a repeated Awake from binding the click twice, which would run TryPlay twice per
    // press.
    _bound = true;
    BindClick<MapButtonV2>(button.get(), this, [](MapButtonV2& b) { b.TryPlay(); });
}

void MapButtonV2::InitData(GameData::CampaignData* data) { InitBase(data); }

void MapButtonV2::InitBase(GameData::CampaignData* data) {
    campaignData = data;
    isStarting = false;
    if (!data) {
        engine::Debug::LogWarning("[MapButtonV2] no level record to show; the button stays locked.");
        isLocked = true;
        isCompleted = false;
        Show(lockGO, true);
        Show(completeGO, false);
        Show(currentLevelGO, false);
        return;
    }
    MapBanners::Show(mapBanner.get(), data->GetMapBanner());
    const int unlocked = GameData::instance()->numLevelUnlock;
    // With 5 levels unlocked, level 4 is completed, level 5 is the current one and level 6 is
    // locked.
    isLocked = unlocked < data->level;
    isCompleted = data->level < unlocked;
    if (levelText) levelText->text = "LEVEL " + std::to_string(data->level);
    if (cashText) cashText->text = std::to_string(data->reward1PositionCoin);
    Show(lockGO, isLocked);
    if (isLocked) {
        Show(completeGO, false);
        Show(currentLevelGO, false);
    } else {
        Show(completeGO, isCompleted);
        Show(currentLevelGO, !isCompleted);
    }
}

void MapButtonV2::TryPlay() {
    if (isStarting) return;
    if (!campaignData) {
        engine::Debug::LogWarning("[MapButtonV2] pressed without a level record; nothing starts.");
        return;
    }
    const int level = campaignData->level;
    if (lockGO && lockGO->activeSelf()) {
        ShowLockToast("LEVEL LOCKED", "COMPLETE PREVIOUS MAP TO UNLOCK");
    } else if (!CampaignLaunch::ConnectionReady()) {
        // The popup asks for a connection; the player presses the level again.
    } else if (LobbyMonitor* monitor = LobbyMonitor::instance(); monitor && monitor->requestAdsBeforeRace) {
        // Set before the ad is shown, so presses during it start nothing more. The request is
        // cleared as well, so one request leads to one ad.
        isStarting = true;
        monitor->requestAdsBeforeRace = false;
        engine::Ref<MapButtonV2> self(this);
        InAppAdvertising::IAAController::ShowInterstitialAds(
            [self] {
                if (self) self->StartRace();
            },
            RACE_AD_PLACEMENT, false);
    } else {
        isStarting = true;
        StartRace();
    }
    // Reached by locked and unconnected presses too, so the event counts presses and not started
    // races.
    AppEventTracker::PushEvent_ClickButton("select_map", "map_" + std::to_string(level));
}

void MapButtonV2::StartRace() {
    // Tested again because the record may have been replaced by none while the ad was showing.
    if (campaignData) CampaignLaunch::StartRace(*campaignData);
}

// ---- the season finale's button -----------------------------------------------------------------

bool SpecialMapButton::IsDecalAvailable() { return ChapterButton::IsDecalAvailable(); }

void SpecialMapButton::InitData(GameData::CampaignData* data) {
    // Must come first: the tick, the frame position and the texts below depend on the states it
    // sets.
    InitBase(data);
    Show(tickGO, isCompleted);
    if (textFrameRT) textFrameRT->SetAnchoredPosition(isLocked ? lockPosition : unlockPosition);
    if (isCompleted) {
        if (contentText) contentText->text = "RACE AGAIN TO WIN";
        if (rewardText) rewardText->text = "CASH";
    } else {
        if (contentText) contentText->text = "RACE FOR A CHANCE TO WIN";
        if (rewardText) rewardText->text = IsDecalAvailable() ? "DECAL" : "CASH";
    }
    // The widths are taken after the texts are set, because they follow the preferred width of the
    // current wording.
    FitWidth(contentFrame, contentText);
    FitWidth(rewardFrame, rewardText);
}
