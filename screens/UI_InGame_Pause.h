#pragma once
// The pause screen over a frozen race: restart, continue and quit. It does not act on the race: it
// reports the chosen key to the opener's handler ("1" restart and "3" quit after an interstitial,
// "2" continue at once, "Close" for the back action), and the opener does the rest.
//
// Restart and quit replace the race scene, so once either is chosen the screen takes no further
// press: a double press never starts two scene switches.
#include "screens/UI.h"

#include <functional>
#include <string>

class UI_InGame_Pause : public UI_BasicMonitor {
public:
    using Handler = std::function<void(UI_InGame_Pause*, const std::string&)>;

    static constexpr const char* RESTART_PLACEMENT = "pause_ingame_restart";
    static constexpr const char* QUIT_PLACEMENT = "pause_ingame_quit";

    Handler onButtonClick;

    // Opens the pause screen under the screen root with the opener's handler.
    static UI_InGame_Pause* Show(Handler onButtonClick);

    // The three buttons: 1 restart, 2 continue, 3 quit; other keys do nothing.
    void UI_OnButtonClick(int key);
    // Reports "Close" while the screen is open.
    void OnBack() override;
    // Restarts the race at once, without the advertisement, the analytics or the opener's resume.
    void UI_OnRestartClick();
    void UI_OnContinueClick() {}

    // A restart or quit was chosen; the scene is about to be replaced.
    bool leaving() const { return _leaving; }

private:
    void Report(const std::string& key);
    bool _leaving = false;
};
