#pragma once
// The race HUD: the 3-2-1-GO start signal that opens every racer's controls, the on-screen control
// highlights, pause and resume with the resume countdown, the tutorial prompts, the camera switch,
// the developer finish events and the hand-off to the result screen; and, each frame, the speed,
// lap and time texts, the knockout banner, the wrong-way warning and the turn guides.
//
// Indicators count the game clock (so they stop while paused); the signal and the resume countdown
// wait on the engine's scaled time, which the pause does not stop.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/time/Routine.h"
#include "foundation/AudioHandle.h"
#include "foundation/TimeCount.h"
#include "foundation/floatAverage.h"
#include "race/RoadData.h"
#include "screens/UI.h"
#include "vehicle/InputController.h"

#include <any>
#include <memory>
#include <string>

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class Text;
}  // namespace engine

class KnockoutGame;
class LeaderboardController;
class LinkController;
class MotorbikeCamera;
class MotorbikeController;
class RiderController;
class SuperMinimap;
class UI_InGame_Pause;

class UI_InGame_Main : public UI_BasicMonitor {
public:
    static constexpr float START_READY_DELAY = 0.5f;
    static constexpr float START_SIGNAL1_DELAY = 0.75f;
    static constexpr float START_SIGNAL2_DELAY = 0.75f;
    static constexpr float START_SIGNAL_RESPONSE_DELAY = 0.75f;
    static constexpr float START_AUDIO_DELAY = 0.5f;
    static constexpr const char* START_BEEP1_AUDIO_ID = "Start Beep1";
    static constexpr const char* START_BEEP2_AUDIO_ID = "Start Beep2";
    static constexpr const char* BGM_AUDIO_ID = "Track1";
    static constexpr float MOTORBIKE_ENGINE_AUDIO_VOLUME_FADE_TIME = 2;
    static constexpr float CONTROLLER_BUTTON_PUSH_BRIGHT = 1;
    static constexpr float RESUME_COUNT_DELAY = 0.66f;

    static constexpr float UPDATE_PERIOD = 0.05f;
    static constexpr float WRONG_WAY_UPDATE_PERIOD = 1;
    static constexpr float BEST_LAP_TIME_SHOW_TIME = 5;
    static constexpr const char* BEST_LAP_BEEP_AUDIO_ID = "Best Beep";

    // The live HUD, or none when no HUD is open.
    static UI_InGame_Main* Instance();

    // ---- authored ----
    engine::Ref<engine::GameObject> canvasUI;
    engine::Ref<engine::CanvasGroup> canvasGroup;  // the HUD's own group, made non-interactive at the finish
    engine::Ref<engine::CanvasGroup> minimapCanvasGroup;
    engine::Ref<engine::GameObject> mapInfo;
    engine::Ref<engine::GameObject> buttonFreeCam, buttonPlayerCam, goFreeCam, goPlayerCam;
    engine::Ref<engine::GameObject> buttonBrake, buttonAcclerator, buttonLeft, buttonRight;
    engine::Ref<engine::CanvasGroup> controllerGroup;  // the controls' group, faded out with the HUD (U)
    engine::Ref<engine::Image> UI_Controller_buttonArrowLeft, UI_Controller_buttonArrowRight,
        UI_Controller_buttonHandleGrip, UI_Controller_buttonBrake;
    engine::Ref<engine::GameObject> goTutAcclerate, goTutBrake;
    engine::Ref<engine::GameObject> lapGO;
    engine::Ref<engine::Text> tempTextStart, tempTextPause;

    engine::Ref<engine::Text> UI_Default_speedMeter;
    engine::Ref<engine::Transform> speedHandle;
    engine::Ref<engine::Image> fillSpeedCircle;
    engine::Ref<engine::Text> UI_Default_lap, UI_Default_lapTimeLabel;
    engine::Ref<engine::GameObject> knockoutGO;
    engine::Ref<engine::Text> knockRacerInfo;
    engine::Ref<engine::Graphic> knockRacerFrame;
    engine::Color playerColor = engine::Color(0, 0.45f, 0.88f, 1), botColor = engine::Color(0.85f, 0.1f, 0.1f, 1);
    engine::Ref<engine::GameObject> UI_Default_wrongWay;
    engine::Ref<engine::GameObject> UI_Default_turnLeftLong, UI_Default_turnRightLong, UI_Default_turnLeftShort,
        UI_Default_turnRightShrot;
    engine::Ref<engine::GameObject> goSlowdownWarning;
    engine::Ref<SuperMinimap> superMinimap;  // may be absent

    // ---- run-time ----
    engine::Ref<MotorbikeCamera> _motorbikeCamera;
    engine::Ref<MotorbikeController> _motorbike;
    engine::Ref<RiderController> _rider;
    std::shared_ptr<LinkController> _userLink;
    bool _signalOff = false;
    AudioHandle _BGM;
    int _pauseCount = 0;
    // The pause screen this HUD opened, while it is open.
    engine::Ref<UI_InGame_Pause> _pauseScreen;
    float _handle = 0, _acceleratorBrake = 0;
    engine::Color _buttonBaseColor = engine::Color::white();
    float _topSpeed = 0;
    int _lastSpeed = -1;
    int lastLap = -1;
    bool _wrongWay = false;
    floatAverage _forwardDriveAngleAverage{5};
    RoadData::DrivingGuide _drivingGuide = RoadData::DrivingGuide::Forward;
    engine::Ref<engine::GameObject> _drivingGuideVisible;
    bool _bestLapTime = false;
    TimeCount _updateTime{UPDATE_PERIOD, true}, _wrongWayTime{WRONG_WAY_UPDATE_PERIOD, true};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnFocusUpdate() override;

    void Pause();
    void Resume();
    void OnBack() override;
    void Back(bool toast);
    void OnChangeCamera() override;
    void OnClickFreeCam();
    void ShowTutBrake();
    void OnClickGoTutBrake();
    void OnClickGoTutAccelerate();
    void OnInput(InputController::InputCode code, float value);
    // The player's finish event: the bike, a new best lap, a best lap existed before.
    void OnFinish(MotorbikeController* motorbike, bool bestLapTime, bool beforeBestLapTimeRecorded);
    // The pause screen's answer: "1" restart, "2" continue, "3" quit, "Close" stays paused.
    void OnPause(UI_InGame_Pause* pause, const std::string& key);
    void ShowText(const std::string& text, engine::Text* tempText);
    void InitSuperMiniMap();
    void SetupMiniMap() { InitSuperMiniMap(); }
    // The player's place now: a tie counts against the player.
    int LapPositionProcess() const;

    void OnClickAcceleratorBrake(float) {}
    void OnClickHandle(float) {}
    void OnTempInput(InputController::InputCode, float) {}

    // Developer finishes (event keys 1000, 1001, 1002).
    void CheatFinish();
    void CheatLose();
    void CheatFinishAtPosition(const std::any& position);

    // The per-frame indicators, one step of `dt` game seconds.
    void IndicatorProcess(float dt);
    void SpeedProcess();
    // The knockout banner from the knockout rules' state: whether anyone is losing or out, the
    // elimination timer, the pause after an elimination and the racer to name (empty: none).
    void ShowKnockoutBanner(bool anyLoser, float currentTime, float delay, const std::string& racerName, bool isPlayer);
    static bool KnockoutBannerActive(bool anyLoser, float currentTime, float delay);
    static std::string KnockoutBannerText(const std::string& racerName, float currentTime, float delay);
    // The banner from the race's knockout rules (nothing outside a knockout race).
    void KnockoutBannerProcess();
    void WrongWayProcess();
    void DrivingGuideProcess();

private:
    engine::Routine ControllerGuideProcess();
    engine::Routine StartSignalProcess();
    engine::Routine ResumeProcess();
    // Ends a pause or its resume countdown at once: a finish can come while the race is frozen.
    void EndPause();
    // Closes the HUD and opens the result screen; false when the HUD had already closed.
    bool HandOffToResult();
    void RemoveListeners();
    float RaceTimeScale() const;
    void PlayOnBike(const char* audioId);
    static LeaderboardController* Standings();
    static KnockoutGame* Knockout();

    bool _listening = false;
    bool _tutBrakeFading = false;
    bool _frozen = false;  // paused, or counting down to the restart
    engine::RoutineHandle _resume;
};
