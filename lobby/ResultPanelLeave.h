#pragma once
// The next steps both result panels offer (home, next level, replay, garage). Each starts a scene
// switch, so a race's result leaves once: the first of these actions from either panel goes on,
// later ones do nothing.
#include <string>

namespace engine {
class Behaviour;
}
class UI_InGame_Result;

class ResultPanelLeave {
public:
    // True for the first leave of this result (`result`; `panel` when there is no result screen).
    static bool Begin(const UI_InGame_Result* result, const engine::Behaviour* panel);
    // The same, for a switch the panel makes itself: the result screen's leave is claimed too.
    static bool BeginHome(UI_InGame_Result* result, engine::Behaviour* panel);
    static bool HasLeft(const UI_InGame_Result* result, const engine::Behaviour* panel);

    // Analytics position of the result's buttons: "result_" + the race type's name.
    static std::string ClickPosition();

    static void Home(UI_InGame_Result* result, engine::Behaviour* panel);
    // Runs the result screen's next-level routine on `host` to its end, then reports the click.
    static void NextLevel(UI_InGame_Result* result, engine::Behaviour* host);
    static void Restart(UI_InGame_Result* result, engine::Behaviour* panel);
    static void Garage(UI_InGame_Result* result, engine::Behaviour* panel);
};
