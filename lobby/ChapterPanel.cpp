/*
 * Shows the seasons in pages and keeps each button in step with the player's progress. OpenSegment
 * is the centre: enabling the panel, paging and OpenChapter go through it, and it hands the
 * buttons their season numbers for InitChapter to draw. A press later acts on the state
 * InitChapter stored, so a button has to be initialised before its press means anything. Page
 * locks depend on the count of unlocked levels, while season locks are asked of GameData.
 */
#include "lobby/ChapterPanel.h"

#include "data/Constant.h"
#include "data/GameData.h"
#include "data/VeskManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/EventDispatcher.h"
#include "lobby/ClickBinding.h"
#include "lobby/LockToast.h"
#include "lobby/MapBanners.h"
#include "services/AppEventTracker.h"

#include <cmath>
#include <string>

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

constexpr int LEVELS_PER_SEGMENT = ChapterPanel::CHAPTERS_PER_PANEL * Constant::MAP_PER_CHAPTER;

}  // namespace

// ---- season button --------------------------------------------------------------------------------

void ChapterButton::Awake() {
    // Without a button the flag stays false, so a later Awake can still bind; once bound, another
    // call can't add a second handler.
    if (_bound || !button) return;
    _bound = true;
    BindClick<ChapterButton>(button.get(), this, [](ChapterButton& b) { b.OpenChapter(); });
}

bool ChapterButton::IsDecalAvailable() {
    GameData* data = GameData::instance();
    GameData::PurchaseMotorbike* best = data->GetBestPurchaseMotorbike();
    if (!best) {
        engine::Debug::LogWarning("[ChapterButton] the player owns no bike; the season reward shows as cash.");
        return false;
    }
    if (!data->GetDecalStoreData(best->ID)) {
        engine::Debug::LogWarningFormat("[ChapterButton] bike {} has no decal store; the season reward shows as cash.",
                                        best->ID);
        return false;
    }
    return !data->IsOwnAllDecalOfBike(*best);
}

void ChapterButton::InitChapter(int id) {
    // Season numbers count from 0. One past the last only swaps the two root objects, and the
    // early return keeps it away from the lookups below.
    isComingSoon = id > Constant::TOTAL_CHAPTER - 1;
    if (isComingSoon) {
        Show(mainGO, false);
        Show(comingSoonGO, true);
        return;
    }
    Show(mainGO, true);
    Show(comingSoonGO, false);
    chapterID = id;
    GameData* data = GameData::instance();
    isLocked = !data->IsChapterAvailable(id);

    VeskManager* manager = VeskManager::Instance.get();
    // With 7 levels a season, season 0 reads record 7 and season 1 record 14; past the end of the
    // list, or without a manager, map banner 0 stands in.
    const int bannerIndex = Constant::MAP_PER_CHAPTER * id + Constant::MAP_PER_CHAPTER;
    if (manager && bannerIndex < manager->RaceDataCount())
        MapBanners::Show(chapterBanner.get(), manager->GetRaceData(bannerIndex)->GetMapBanner());
    else
        MapBanners::Show(chapterBanner.get(), data->GetMapBanner(0));

    bool completed = false;
    if (isLocked) {
        Show(lockGO, true);
        Show(tickGO, false);
        Show(completeGO, false);
        Show(currentChapterGO, false);
    } else {
        Show(lockGO, false);
        const bool current = data->IsCurrentChapter(id);
        Show(completeGO, !current);
        Show(tickGO, !current);
        Show(currentChapterGO, current);
        completed = !current;
    }
    if (titleText) titleText->text = Constant::CHAPTER_NAMES[static_cast<std::size_t>(id < 0 ? 0 : id)];
    // Rounding down shows 99.9% as 99%, so 100% appears only when the progress is full.
    if (progressText)
        progressText->text = std::to_string(static_cast<int>(std::floor(data->ChapterProgress(id) * 100))) + "%";
    // The width is measured from the text, so the name must be set before this.
    if (titleRT) {
        titleRT->SetAnchoredPosition(isLocked ? lockTitleAnchoredPosition : unlockTitleAnchoredPosition);
        if (titleText) titleRT->SetWidth(titleText->preferredWidth());
    }
    Show(notCompleteRewardContent, !completed);
    Show(completeRewardContent, completed);
    if (!completed) {
        if (rewardText) rewardText->text = IsDecalAvailable() ? "DECAL" : "CASH";
        if (rewardFrame && rewardText) rewardFrame->SetWidth(rewardText->preferredWidth());
    }
}

void ChapterButton::OpenChapter() {
    if (isLocked) {
        ShowLockToast("SEASON LOCKED", "COMPLETE PREVIOUS SEASON TO UNLOCK");
    } else if (isComingSoon) {
        if (VeskManager* manager = VeskManager::Instance.get()) manager->ShowText("COMING SOON!");
    } else {
        EventDispatcherExtension::DispatchEvent(this, OPEN_MAP_EVENT, chapterID);
    }
    // Reported for every press, locked or not, with seasons counted from 1.
    AppEventTracker::PushEvent_ClickButton("select_chapter", "chapter_" + std::to_string(chapterID + 1));
}

// ---- season panel ---------------------------------------------------------------------------------

bool ChapterPanel::IsSegmentUnlocked(int segment) {
    // With 21 levels a page, page 1 opens at 22 unlocked levels: 21 < 21 fails, 21 < 22 holds.
    return LEVELS_PER_SEGMENT * segment < GameData::instance()->numLevelUnlock;
}

void ChapterPanel::Awake() {
    if (_bound) return;
    _bound = true;
    BindClick<ChapterPanel>(nextSegment.get(), this, [](ChapterPanel& p) { p.NextSegment(); });
    BindClick<ChapterPanel>(prevSegment.get(), this, [](ChapterPanel& p) { p.PrevSegment(); });
}

void ChapterPanel::OnEnable() {
    // The minus one matches IsSegmentUnlocked: 21 unlocked levels open page 0, 22 open page 1.
    OpenSegment((GameData::instance()->numLevelUnlock - 1) / LEVELS_PER_SEGMENT);
}

void ChapterPanel::OnDisable() { _animation.Abort(); }

void ChapterPanel::OpenSegment(int segment) {
    currentSegment = segment;
    if (static_cast<int>(chapters.size()) < CHAPTERS_PER_PANEL)
        engine::Debug::LogWarningFormat("[ChapterPanel] {} season buttons of {}; the missing seasons are not shown.",
                                        chapters.size(), CHAPTERS_PER_PANEL);
    // Page 2 gives its buttons seasons 6, 7 and 8; a number beyond the last season turns into the
    // coming-soon card in InitChapter.
    for (std::size_t i = 0; i < chapters.size(); ++i)
        if (chapters[i]) chapters[i]->InitChapter(CHAPTERS_PER_PANEL * segment + static_cast<int>(i));
    Show(prevGO, currentSegment > 0);
    const bool hasNext = currentSegment < TOTAL_SEGMENT - 1;
    Show(nextGO, hasNext);
    // The lock mark describes the following page, so the last page leaves it untouched.
    if (hasNext) Show(nextLockGO, !IsSegmentUnlocked(currentSegment + 1));
}

// Season 4 lies on page 4 / 3 = 1.
void ChapterPanel::OpenChapter(int chapter) { OpenSegment(ChapterToSegment(chapter)); }

void ChapterPanel::PlayAnimation() {
    if (!isActiveAndEnabled()) return;
    StartCoroutine(_animation.Run(animator, "ChapterPanel"));
}

void ChapterPanel::NextSegment() {
    const int next = currentSegment + 1;
    if (next >= TOTAL_SEGMENT) {
        engine::Debug::Log("[ChapterPanel] the last page is shown; there is no next page.");
    } else if (IsSegmentUnlocked(next)) {
        PlayAnimation();
        OpenSegment(next);
    } else {
        // The next page opens once the shown page's last season is complete.
        const std::size_t season = static_cast<std::size_t>(CHAPTERS_PER_PANEL * currentSegment + CHAPTERS_PER_PANEL - 1);
        // On page 0 this names season index 2, the third; the clamp keeps the index inside the
        // name list.
        const char* name = Constant::CHAPTER_NAMES[std::min(season, Constant::CHAPTER_NAMES.size() - 1)];
        ShowLockToast("SEASON LOCKED", std::string("COMPLETE <color=#C2FB12>") + name + "</color> TO UNLOCK\nNEW SEASON");
    }
    AppEventTracker::PushEvent_ClickButton("select_chapter", "next");
}

void ChapterPanel::PrevSegment() {
    if (currentSegment > 0) {
        PlayAnimation();
        OpenSegment(currentSegment - 1);
    } else {
        engine::Debug::Log("[ChapterPanel] the first page is shown; there is no previous page.");
    }
    AppEventTracker::PushEvent_ClickButton("select_chapter", "previous");
}
