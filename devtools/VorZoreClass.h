#pragma once
// Developer flags for the rest of the run, switched from the console.
#include "engine/core/PerRun.h"

class VorZoreClass {
public:
    // The race HUD shows the race's power and map line.
    static inline engine::PerRun<bool> showMapInfo{false};
    // The result's reward panel offers the lucky cards after every race.
    static inline engine::PerRun<bool> forceShowLootbox{false};
};
