/*
 * Shows one season's levels on a fixed set of map buttons and steps between seasons. OpenChapter
 * does all the drawing; OnEnable calls it with the stored season and the two arrow handlers with a
 * neighbouring one. SetChapter only stores a season, so one can be chosen before the panel is
 * enabled, and OnDisable puts the stored season back to the player's current one.
 */
#include "lobby/MapPanelV2.h"

#include "data/Constant.h"
#include "data/GameData.h"
#include "data/VeskManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "lobby/ClickBinding.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/LockToast.h"
#include "lobby/MapButtonV2.h"
#include "services/AppEventTracker.h"

#include <algorithm>

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

constexpr int LAST_SEASON = Constant::TOTAL_CHAPTER - 1;

}  // namespace

void MapPanelV2::Awake() {
    if (!_bound) {
        _bound = true;
        BindClick<MapPanelV2>(nextChapter.get(), this, [](MapPanelV2& p) { p.NextChapter(); });
        BindClick<MapPanelV2>(prevChapter.get(), this, [](MapPanelV2& p) { p.PrevChapter(); });
    }
    // Turns the initial -1 into the current season; a season already chosen is kept.
    SetChapter(currentChapter);
}

void MapPanelV2::OnEnable() { OpenChapter(currentChapter); }

void MapPanelV2::OnDisable() {
    _animation.Abort();
    SetChapter(-1);
    if (LobbyMonitor* monitor = LobbyMonitor::instance(); monitor->requestRaceUpgrade) monitor->requestRaceUpgrade = false;
}

void MapPanelV2::SetChapter(int season) {
    if (season < 0)
        currentChapter = (GameData::instance()->numLevelUnlock - 1) / Constant::MAP_PER_CHAPTER;
    else
        currentChapter = std::min(season, Constant::TOTAL_CHAPTER);
}

void MapPanelV2::OpenChapter(int season) {
    // Callers may pass an index outside the range: SetChapter can store one past the last season,
    // and PrevChapter passes -1 from the first.
    const int c = std::clamp(season, 0, LAST_SEASON);
    currentChapter = c;
    if (chapterName) chapterName->text = Constant::CHAPTER_NAMES[static_cast<std::size_t>(c)];
    Show(prevGO, c > 0);
    const bool hasNext = c < LAST_SEASON;
    Show(nextGO, hasNext);

    // The last season's map also holds the levels after its seven (the campaign's 50th).
    VeskManager* manager = VeskManager::Instance.get();
    const int count = manager ? manager->RaceDataCount() : 0;
    const int first = Constant::MAP_PER_CHAPTER * c;
    const int end = c == LAST_SEASON ? count : std::min(first + Constant::MAP_PER_CHAPTER, count);
    // Zero when the catalogue ends before this season or there is no manager. No button is then
    // used, so the loop never reaches the manager pointer.
    const int levels = std::max(0, end - first);
    if (levels > static_cast<int>(mapBtns.size()))
        engine::Debug::LogWarningFormat("[MapPanelV2] season {} has {} levels but the map {} buttons; the rest are not shown.",
                                        c, levels, mapBtns.size());
    for (std::size_t i = 0; i < mapBtns.size(); ++i) {
        MapButtonV2* button = mapBtns[i].get();
        if (!button) continue;
        const bool used = static_cast<int>(i) < levels;
        button->gameObject()->SetActive(used);
        if (used) button->InitData(manager->GetRaceData(first + static_cast<int>(i)));
    }
    // Asked only when a next season exists, so c + 1 stays within the seasons.
    if (hasNext) Show(nextLockGO, !GameData::instance()->IsChapterAvailable(c + 1));
}

void MapPanelV2::PlayAnimation() {
    if (!isActiveAndEnabled()) return;
    StartCoroutine(_animation.Run(animator, "MapPanelV2"));
}

void MapPanelV2::NextChapter() {
    // The click is tracked at the end whether the season changes, is locked or does not exist.
    if (currentChapter >= LAST_SEASON) {
        engine::Debug::Log("[MapPanelV2] the last season is shown; there is no next season.");
    } else if (GameData::instance()->IsChapterAvailable(currentChapter + 1)) {
        PlayAnimation();
        OpenChapter(currentChapter + 1);
    } else {
        ShowLockToast("SEASON LOCKED", "COMPLETE ALL LEVELS TO UNLOCK\nNEW SEASON");
    }
    AppEventTracker::PushEvent_ClickButton("select_map", "next");
}

void MapPanelV2::PrevChapter() {
    PlayAnimation();
    OpenChapter(currentChapter - 1);
    AppEventTracker::PushEvent_ClickButton("select_map", "previous");
}
