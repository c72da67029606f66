#pragma once
// The waiting indicator screen, optionally closing itself after a time.
#include "engine/core/GameObject.h"
#include "screens/UI.h"

class UI_Wait : public UI {
public:
    engine::Ref<engine::GameObject> UI_androidProgressbar;

    // Opens the wait screen under `parent` (the default root when null); with a time above 0 it
    // closes itself that many seconds of scaled time later.
    static UI_Wait* Show(engine::Transform* parent, float autoCloseTime);
    void OnBack();
    void Start() override;
};
