#pragma once
// The lobby's root screen.
#include "screens/UI.h"

class UI_Lobby : public UI_BasicMonitor {
public:
    // Cleared by the game data's restart.
    static bool ui_RaceLoad;
};
