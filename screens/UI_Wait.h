#pragma once
// The waiting indicator screen, optionally closing itself after a time.
#include "screens/UI.h"

class UI_Wait : public UI {
public:
    // Opens the wait screen under `parent` (the default root when null); with a time above 0 it
    // closes itself that many seconds later. Records the request while the screen is not built.
    static UI_Wait* Show(engine::Transform* parent, float autoCloseTime);
};
