#pragma once
// The race result screen, opened by the race HUD when the player's race ends.
#include "engine/time/Routine.h"
#include "foundation/AudioHandle.h"
#include "screens/UI.h"

class UI_InGame_Result : public UI_BasicMonitor {
public:
    // Opens the result screen, carrying on the race music. The screen's settling joins here with
    // its own code; until then the request is logged.
    static UI_InGame_Result* Show(AudioHandle bgm);

    // Claims the one leave of this screen: true for the first caller. Called back by the reward and
    // leaderboard panels; the actions are logged until the screen's own code joins.
    bool TryLeave();
    void OnClickRestart();
    engine::Routine CoWaitNextLevel();
    void OnClickGarage();

private:
    bool _leaving = false;
};
