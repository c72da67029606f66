#pragma once
// The pause screen over a race. Its buttons answer the opener with a key: "1" restart,
// "2" continue, "3" quit, "Close" the back action.
#include "screens/UI.h"

#include <functional>
#include <string>

class UI_InGame_Pause : public UI_BasicMonitor {
public:
    using Handler = std::function<void(UI_InGame_Pause*, const std::string&)>;

    Handler onPause;

    // Opens the pause screen with the opener's handler. The screen's own buttons join here with its
    // own code; until then the request is logged.
    static UI_InGame_Pause* Show(Handler handler);
};
