#pragma once
// The season map: the level buttons of one season, with the season's name and the buttons to the
// seasons before and after. The last season's map also carries the campaign's 50th level.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "lobby/PanelOpenAnimation.h"

#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace engine
class MapButtonV2;

class MapPanelV2 : public engine::Behaviour {
public:
    static constexpr const char* DEFAULT_ANIMATION = PanelOpenAnimation::DEFAULT_ANIMATION;

    engine::Ref<engine::Text> chapterName;
    std::vector<engine::Ref<MapButtonV2>> mapBtns;
    engine::Ref<engine::Button> prevChapter, nextChapter;
    engine::Ref<engine::GameObject> prevGO, nextGO, nextLockGO;
    engine::Ref<engine::Animator> animator;
    int currentChapter = -1;

    // The season shown at the next opening; -1 (any negative): the current season.
    void SetChapter(int season);
    void OpenChapter(int season);
    void NextChapter();
    void PrevChapter();
    void PlayAnimation();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    PanelOpenAnimation _animation;
    bool _bound = false;
};
