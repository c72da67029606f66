#pragma once
// The shop screen.
#include "screens/UI.h"

class UI_Shop : public UI_BasicMonitor {
public:
    // A bike's curve value as shown and entered, over the cornering grip of the bike model.
    static constexpr float SHOW_CURVE_DIV = 10;
};
