#pragma once
// The season panel: pages of three season buttons. A season button shows the season's banner,
// name, progress and reward, and asks the lobby for the season's map (event 2000); locked seasons
// and pages answer with a message.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "lobby/PanelOpenAnimation.h"

#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class ChapterButton : public engine::Behaviour {
public:
    static constexpr int OPEN_MAP_EVENT = 2000;

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> titleText, progressText, rewardText;
    engine::Ref<engine::RectTransform> titleRT;
    engine::Vector2 unlockTitleAnchoredPosition, lockTitleAnchoredPosition;
    engine::Ref<engine::Image> chapterBanner;
    engine::Ref<engine::GameObject> lockGO, completeGO, currentChapterGO, tickGO, notCompleteRewardContent,
        completeRewardContent, mainGO, comingSoonGO;
    engine::Ref<engine::RectTransform> rewardFrame;

    int chapterID = 0;
    bool isLocked = false;
    bool isComingSoon = false;

    void InitChapter(int chapterID);
    void OpenChapter();
    // The player's best owned bike still lacks decals of its store.
    static bool IsDecalAvailable();

    void Awake() override;

private:
    bool _bound = false;
};

class ChapterPanel : public engine::Behaviour {
public:
    static constexpr const char* DEFAULT_ANIMATION = PanelOpenAnimation::DEFAULT_ANIMATION;
    static constexpr int CHAPTERS_PER_PANEL = 3;
    static constexpr int TOTAL_SEGMENT = 3;

    std::vector<engine::Ref<ChapterButton>> chapters;
    engine::Ref<engine::Button> nextSegment, prevSegment;
    engine::Ref<engine::GameObject> prevGO, nextGO, nextLockGO;
    engine::Ref<engine::Animator> animator;
    int currentSegment = 0;

    static int ChapterToSegment(int chapter) { return chapter / CHAPTERS_PER_PANEL; }
    // Page s is open once the player has passed its first season's first level: 21 s < unlocked.
    static bool IsSegmentUnlocked(int segment);

    void OpenSegment(int segment);
    void OpenChapter(int chapter);
    void NextSegment();
    void PrevSegment();
    void PlayAnimation();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    PanelOpenAnimation _animation;
    bool _bound = false;
};
