#pragma once
// The race HUD. Its start signal, gauges and finish hand-off join here with the race screens; until
// then its operations record what they were asked (requests()).
#include "engine/core/GameObject.h"
#include "foundation/CallHistory.h"
#include "screens/UI.h"

class MotorbikeController;

class UI_InGame_Main : public UI_BasicMonitor {
public:
    // The live HUD, or none when no HUD is open.
    static UI_InGame_Main* Instance();

    // The HUD's canvas, whose touch input can be switched off.
    engine::Ref<engine::GameObject> canvasUI;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The player's finish event: the bike, a new best lap, a best lap existed before.
    void OnFinish(MotorbikeController* motorbike, bool bestLapTime, bool beforeBestLapTimeRecorded);
    // Slows the game to show the brake hint.
    void ShowTutBrake();

    static CallHistory& requests();
};
