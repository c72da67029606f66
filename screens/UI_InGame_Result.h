#pragma once
// The race result screen, opened by the race HUD when the player's race ends.
#include "screens/UI.h"

class UI_InGame_Result : public UI_BasicMonitor {};
