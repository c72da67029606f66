/*
 * Shows one campaign level as a button and starts its race when pressed. InitData fills the labels
 * and chooses the locked or open look from the record's star count, and Play then trusts that look
 * by testing whether unlockedGO is active. InitData also clears isStarting, which Play sets to
 * refuse further presses.
 */
#include "lobby/MapButton.h"

#include "data/Constant.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "lobby/CampaignLaunch.h"
#include "lobby/ClickBinding.h"
#include "lobby/MapBanners.h"
#include "services/AppEventTracker.h"

#include <string>

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void MapButton::Awake() {
    if (_bound || !button) return;
    _bound = true;
    BindClick<MapButton>(button.get(), this, [](MapButton& b) { b.Play(); });
}

void MapButton::InitData(GameData::CampaignData* data) {
    raceData = data;
    isStarting = false;
    if (!data) {
        engine::Debug::LogWarning("[MapButton] no level record to show; the button stays locked.");
        Show(lastMapGO, false);
        Show(unlockedGO, false);
        Show(lockedGO, true);
        return;
    }
    if (mapName) mapName->text = data->mapNameBanner.empty() ? data->mapName : data->mapNameBanner;
    if (mapLevel) {
        std::string text = LEVEL_FORMAT;
        // The format must contain {0}, since replacing at a position not found throws. Level 12
        // gives "关卡 12".
        text.replace(text.find("{0}"), 3, std::to_string(data->level));
        mapLevel->text = text;
    }
    MapBanners::Show(mapBanner.get(), data->GetMapBanner());
    // A negative star count means locked and 0 means open without stars; a count of 2 lights the
    // first two.
    const bool locked = data->star < 0;
    for (std::size_t i = 0; i < stars.size(); ++i) Show(stars[i], !locked && static_cast<int>(i) < data->star);
    if (locked) {
        Show(lastMapGO, false);
        Show(unlockedGO, false);
        Show(lockedGO, true);
        return;
    }
    Show(lastMapGO, data->star == 0 || data->level == Constant::TOTAL_LEVEL_CAMPAIGN_ALL);
    Show(unlockedGO, true);
    Show(lockedGO, false);
}

void MapButton::Play() {
    if (isStarting || !raceData) return;
    if (!unlockedGO || !unlockedGO->activeSelf()) return;  // a locked level answers nothing
    if (!CampaignLaunch::ConnectionReady()) return;
    // Set only after the connection check, so a refused press can be repeated.
    isStarting = true;
    AppEventTracker::PushEvent_ClickButton("select_map", "map_" + std::to_string(raceData->level));
    CampaignLaunch::StartRace(*raceData);
}
