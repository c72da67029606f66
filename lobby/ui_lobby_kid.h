#pragma once
// One panel of the lobby's panel stack: its opening and closing animation (an animation state
// played forwards or backwards, then slide tweens) and the interstitial that may follow its closing.
// The stack's controller runs Open and Close as part of its own hand-overs.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}
class UIAnimationAnchoredPosTwoWay;

class ui_lobby_kid : public engine::Behaviour {
public:
    static constexpr const char* DEFAULT_ANIMATION = "OPEN";
    static constexpr const char* SPEED_PARAMETER = "Speed";
    // Every wait for an animation ends at the latest this long after the animation should have.
    static constexpr float WAIT_MARGIN = 1.0f;

    // ---- editor data ----
    std::string ui_name;  // the panel's name in click events
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<UIAnimationAnchoredPosTwoWay>> animationPos;
    bool showInterWhenClose = false;
    std::string close_ads_position;
    bool noLobbyCamera = false;

    const std::string& Name() const { return ui_name; }
    bool NoNeedForLobbyCamera() const { return noLobbyCamera; }

    // Activates the panel and plays its opening; ends when the opening has played.
    engine::Routine Open();
    // Plays the opening backwards at double speed and the slide tweens' closing, shows the
    // interstitial when `close` is set and the panel asks for one, then deactivates the panel.
    engine::Routine Close(bool close);
    // Deactivates the panel at once: no animation, no interstitial.
    void ForceClose();
    void DisableCloseAds() { showInterWhenClose = false; }
    void UpdateCloseAdsPosition(const std::string& position) { close_ads_position = position; }

private:
    static engine::Routine OpenProcess(engine::Ref<ui_lobby_kid> kid);
    static engine::Routine CloseProcess(engine::Ref<ui_lobby_kid> kid, bool close);
    // Waits while the "OPEN" state runs towards its end (forwards) or its start (backwards).
    static engine::Routine WaitForState(engine::Ref<engine::Animator> animator, bool forwards);
    // Starts the slide tweens' opening or closing and waits until every one has ended.
    static engine::Routine PlaySlides(engine::Ref<ui_lobby_kid> kid, bool open);
};
