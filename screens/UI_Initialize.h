#pragma once
// The start-up screen: it runs the loading screen's start-up sequence.
#include "screens/UI.h"

class UI_Initialize : public UI_BasicMonitor {
public:
    // Set and cleared by the game data's restart and factory reset.
    static bool skip;

    void Awake() override;
    void Start() override;
};
