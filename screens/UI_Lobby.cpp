#include "screens/UI_Lobby.h"

bool UI_Lobby::ui_RaceLoad = false;
