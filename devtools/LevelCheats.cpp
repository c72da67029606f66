/*
 * Rewrites the stars of the campaign levels around a chosen level and stores the result, and loads
 * the active scene again on request.
 */
#include "devtools/LevelCheats.h"

#include "data/GameData.h"
#include "data/PlayerPrefsTool.h"
#include "data/VeskManager.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

int LevelCheats::UnlockTo(int n, bool lockLater) {
    VeskManager* vesk = VeskManager::Instance.get();
    GameData* data = GameData::instance();
    if (!vesk || !data || vesk->RaceDataCount() == 0) return 0;
    n = std::clamp(n, 1, vesk->RaceDataCount());
    for (int i = 0; i < vesk->RaceDataCount(); ++i) {
        GameData::CampaignData* level = vesk->GetRaceData(i);
        if (!level) continue;
        // n counts from 1 and i from 0. With n = 3 of 5 levels and lockLater the stars become 3,
        // 3, 0, -1, -1.
        if (i < n - 1) level->star = 3;
        else if (i == n - 1) level->star = 0;
        else if (lockLater) level->star = -1;
    }
    data->numLevelUnlock = n;
    PlayerPrefsTool::Save([data] {
        data->SaveCampaign();
        data->SaveData();
        return true;
    });
    return n;
}

void LevelCheats::ReloadActiveScene() {
    const engine::Scene active = engine::SceneManager::GetActiveScene();
    // Loading goes by name, so a scene without one is left alone.
    if (!active.name().empty()) engine::SceneManager::LoadScene(active.name());
}
