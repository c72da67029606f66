#pragma once
// The player's driver: the control scheme that the options pick (on-screen buttons, two touch
// schemes, two tilt schemes), mirrored by the option for play with the hands swapped. It raises
// two codes only: Handle (-1 full left .. +1 full right) and AcceleratorBrake (+1 full throttle ..
// -1 full brake).
#include "vehicle/InGameAccelerationController.h"
#include "vehicle/InGameButtonController.h"
#include "vehicle/InGamePointController.h"
#include "vehicle/InputController.h"

class UserInputController : public InputController {
public:
    float defaultPointControllerLeftAreaRatio = 0.7f;
    InGameButtonController buttonController, buttonControllerRevese;
    InGameTouchController touchController;
    InGameAccelerationController1 accelerationController1;
    InGameAccelerationController2 accelerationController2;
    InGameButtonController* _buttonController = nullptr;

    UserInputController() = default;
    // A copy keeps the template tuning; its schemes are bound again by its own Initialize.
    UserInputController(const UserInputController& other);

    // The scheme that runs: the option's value, or the button scheme for a value the game has no
    // scheme for.
    int controller() const;

    // Binds the chosen scheme's output to the translations below.
    void Initialize(int motorbikePositionIndex, MotorbikeController* motorbike) override;

    // ---- translations, each raising onInput ----
    void OnButtonControllerInput(float x, float y);
    void OnTouchController1Input(InGamePointController::PointData& data);
    void OnTouchController1ReverseInput(InGamePointController::PointData& data);
    void OnTouchController2Input(InGamePointController::PointData& data);
    void OnTouchController2ReverseInput(InGamePointController::PointData& data);
    void OnAccelerationController1Input(float x, bool brake, bool accelerator);
    void OnAccelerationController1ReverseInput(float x, bool brake, bool accelerator);
    void OnAccelerationController2Input(float x, bool brake);

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    // A driver switched off for a while (the crash pauses it) saw none of the lifts meanwhile: its
    // finger slots are freed, as on a pause.
    void OnEnable() override;

private:
    // Configures the chosen scheme from the options (sensitivities, areas, mirror).
    void SetUp();
    // The race view's viewport: the race camera's, the whole screen while there is none.
    static engine::Rect CameraRect();
    void Send(InputCode code, float value) { onInput.Invoke(code, value); }
};
