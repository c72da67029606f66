#pragma once
// The popup that announces a newly unlocked tournament in the lobby: it grows in, and its race
// button takes the player to the race modes on the tournament tab (once, however often pressed
// while the popup shrinks away).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

class TournamentNewModePanel : public engine::Behaviour {
public:
    using OnAccept = std::function<void()>;
    static constexpr const char* CONNECT_TEXT = "Please connect to the internet to join the knockout challenge!";

    engine::Ref<engine::RectTransform> mainFrame;
    engine::Ref<engine::Button> raceBtn;
    engine::Ref<engine::Button> closeBtn;
    // Set by the lobby: what accepting the new mode does.
    OnAccept onAccept;
    // The entrance, kept after it ends so the race button can play it backwards.
    engine::TweenPtr tween;

    // The race button: asks the lobby for the race-mode panel on its tournament tab.
    void Race();
    void Close();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool _bound = false;
    bool _accepted = false;
};
