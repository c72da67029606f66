#pragma once
// The app's quitting flag, read by the singleton bases, and the start-up hook.
//
// RunOnStart must be called once by the game's start-up after the first scene has been loaded and
// its objects created, before their first frame (app/main.cpp does so). It subscribes Quit to the
// engine's quitting notification and switches the process to the invariant ("C") number culture.
#include "engine/core/PerRun.h"

class ApplicationState {
public:
    static void RunOnStart();
    static void Quit();
    static bool IsQuitting() { return _isQuitting; }

private:
    static inline engine::PerRun<bool> _isQuitting{false};
};
