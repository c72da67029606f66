/*
 * Runs the race HUD from the start countdown to the handover to the result screen. Start binds the
 * player's link, bike and rider, subscribes to input and finish events, and launches the
 * countdown, whose end sets _signalOff and so unlocks pausing and the driving guide. Update then
 * refreshes the gauges, lap, knockout banner and road signs on timers or on change. Pausing, the
 * brake lesson and resuming share one time scale, which goes back to RaceTimeScale(). The finish
 * handler and the cheats leave through HandOffToResult, which lets just the first of them open the
 * results.
 */
#include "screens/UI_InGame_Main.h"

#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/GameSetting.h"
#include "data/VeskManager.h"
#include "devtools/VorZoreClass.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "foundation/AudioController.h"
#include "foundation/CTime.h"
#include "foundation/EventDispatcher.h"
#include "foundation/SceneObjectTool.h"
#include "race/AIController.h"
#include "race/InGameCameraEffect.h"
#include "race/InGameManager.h"
#include "race/KnockoutGame.h"
#include "race/LeaderboardController.h"
#include "race/MotorbikeCamera.h"
#include "race/ResultBoard.h"
#include "race/SuperMinimap.h"
#include "screens/UI_InGame_Pause.h"
#include "screens/UI_InGame_Result.h"
#include "screens/ZoreLoadingScreen.h"
#include "services/AppEventTracker.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>

namespace {
// Holds the current HUD for Instance(). Awake sets it and OnDestroy clears it.
engine::Ref<UI_InGame_Main>& live() {
    static engine::Ref<UI_InGame_Main> hud;
    return hud;
}

constexpr int CHEAT_FINISH = 1000, CHEAT_LOSE = 1001, CHEAT_FINISH_AT_POSITION = 1002;

// The control scheme as a number, 0 when there are no settings. Scheme 0 tints the on-screen
// buttons, 1 and 2 hide all four, 3 keeps the accelerator and brake, and 4 keeps just the brake.
int ControlScheme() {
    GameSetting* setting = GameSetting::instance();
    return setting ? static_cast<int>(setting->controller) : 0;
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}
}  // namespace

UI_InGame_Main* UI_InGame_Main::Instance() { return live().get(); }

// Null when there is no race manager or when its controller is of another type, so callers test
// the result.
LeaderboardController* UI_InGame_Main::Standings() {
    InGameManager* manager = InGameManager::instance();
    return manager ? engine::As<LeaderboardController>(manager->leaderboardController.get()) : nullptr;
}

KnockoutGame* UI_InGame_Main::Knockout() {
    InGameManager* manager = InGameManager::instance();
    return manager ? engine::As<KnockoutGame>(manager->knockoutMode.get()) : nullptr;
}

// The speed this race normally runs at. Code that ends a pause or slow motion goes back to this
// value, because 1 would change the pace of a race with its own scale.
float UI_InGame_Main::RaceTimeScale() const {
    InGameManager* manager = InGameManager::instance();
    return manager ? manager->timeScale : 1.0f;
}

void UI_InGame_Main::Awake() {
    UI_BasicMonitor::Awake();
    live() = this;
    EventDispatcherExtension::AddEvent(this, CHEAT_FINISH, EventDispatcherDelegateNonParams(this, &UI_InGame_Main::CheatFinish));
    EventDispatcherExtension::AddEvent(this, CHEAT_LOSE, EventDispatcherDelegateNonParams(this, &UI_InGame_Main::CheatLose));
    EventDispatcherExtension::AddEvent(this, CHEAT_FINISH_AT_POSITION,
                                       EventDispatcherDelegate(this, &UI_InGame_Main::CheatFinishAtPosition));
    // Tells RemoveListeners that there is something to undo.
    _listening = true;
    SetActive(mapInfo, VorZoreClass::showMapInfo);
}

void UI_InGame_Main::Start() {
    // The minimap stays invisible until StartSignalProcess fades it in after the countdown.
    if (minimapCanvasGroup) minimapCanvasGroup->alpha = 0;
    VeskManager* vesk = VeskManager::Instance.get();
    bool creative = vesk && vesk->BUILD_CREATIVE_VERSION;
    SetActive(buttonFreeCam, creative);
    SetActive(buttonPlayerCam, creative);
    InGameCameraEffect* cameraEffect = InGameCameraEffect::instance.get();
    _motorbikeCamera = cameraEffect ? cameraEffect->motorbikeCamera.get() : nullptr;
    if (creative && _motorbikeCamera) {
        goPlayerCam = _motorbikeCamera->gameObject();
        // The free camera is created only when its template can be loaded; otherwise goFreeCam is
        // left as it was and SetActive skips it if empty.
        if (!vesk->freeCam.empty() && engine::Resources::LoadTemplate(vesk->freeCam))
            goFreeCam = SceneObjectTool::InstantiateResources(vesk->freeCam, false);
        SetActive(goFreeCam, false);
    }

    if (const GamePlaying* playing = GamePlaying::instance(); playing && mapInfo)
        if (auto* label = mapInfo->GetComponent<engine::Text>()) {
            const GameData::RaceData& race = playing->raceData;
            label->text = fmt::format("PR: {} - PR min: {}\n{} - {} AI: {}", race.power, race.powerMin, race.mapName,
                                      GameData::MapTypeName(race.mapType), race.AILevel);
        }
    // The link, bike and rider are resolved before the camera setup and the subscriptions below,
    // which all use them.
    if (InGameManager* manager = InGameManager::instance()) {
        _userLink = manager->userLink;
        if (_userLink) {
            _motorbike = _userLink->motorbike;
            _rider = _userLink->rider;
        }
    }
    CTime::SetTimeScale(RaceTimeScale());
    if (_motorbikeCamera) {
        _motorbikeCamera->SetEnabled(true);
        GameSetting* setting = GameSetting::instance();
        _motorbikeCamera->Initialize(_motorbike.get(), _rider.get(),
                                     setting ? static_cast<int>(setting->camera) : MotorbikeCamera::DEFAULT_CAMERA_INDEX);
    }

    // The resting colour has to be read before OnInput is replayed below, since that call may
    // already tint the arrow. The other control buttons use this same colour as their base.
    if (UI_Controller_buttonArrowLeft) _buttonBaseColor = UI_Controller_buttonArrowLeft->color;
    InGameManager* manager = InGameManager::instance();
    int laps = manager ? manager->lapCount : 0;
    if (UI_Default_lap) UI_Default_lap->text = "1/" + std::to_string(laps);
    if (_motorbike) _topSpeed = _motorbike->speed.totalTop();

    if (_userLink && _userLink->input) {
        _userLink->input->onInput += engine::Delegate<void(InputController::InputCode, float)>(this, &UI_InGame_Main::OnInput);
        if (_rider) {
            // Input that was already held before the subscription raises no new event, so the
            // current values are fed in once by hand.
            OnInput(InputController::InputCode::Handle, _rider->handleTarget());
            OnInput(InputController::InputCode::AcceleratorBrake, _rider->acceleratorBrake());
        }
    }
    if (_motorbike)
        _motorbike->resultBoard.onFinish += engine::Delegate<void(MotorbikeController*, bool, bool)>(this, &UI_InGame_Main::OnFinish);

    StartCoroutine(ControllerGuideProcess());

    GameData* data = GameData::instance();
    // Scheme 4 hides the accelerator button, so its prompt isn't shown there.
    if (ControlScheme() != 4 && data && !data->isTutAcclerateDone) SetActive(goTutAcclerate, true);
    if (Knockout()) SetActive(lapGO, false);

    // Clears the shared input state so that nothing held earlier carries over into this race.
    if (vesk) {
        vesk->isInputAcclerator = false;
        vesk->isInputBrake = false;
        vesk->inputHandle = 0;
        vesk->inputAccleratorBrake = 0;
        vesk->isBrakeRelease = true;
    }
}

// Undoes the subscriptions of Awake and Start with the same object and method pairs. Both
// HandOffToResult and OnDestroy call it, and the flag turns the second call into a no-op.
void UI_InGame_Main::RemoveListeners() {
    if (!_listening) return;
    _listening = false;
    EventDispatcherExtension::DropEvent(this, CHEAT_FINISH, EventDispatcherDelegateNonParams(this, &UI_InGame_Main::CheatFinish));
    EventDispatcherExtension::DropEvent(this, CHEAT_LOSE, EventDispatcherDelegateNonParams(this, &UI_InGame_Main::CheatLose));
    EventDispatcherExtension::DropEvent(this, CHEAT_FINISH_AT_POSITION,
                                        EventDispatcherDelegate(this, &UI_InGame_Main::CheatFinishAtPosition));
    if (_userLink && _userLink->input)
        _userLink->input->onInput -= engine::Delegate<void(InputController::InputCode, float)>(this, &UI_InGame_Main::OnInput);
    if (_motorbike)
        _motorbike->resultBoard.onFinish -= engine::Delegate<void(MotorbikeController*, bool, bool)>(this, &UI_InGame_Main::OnFinish);
}

void UI_InGame_Main::OnDestroy() {
    RemoveListeners();
    // Clears the handle only if it still points here; a newer HUD may have taken it over in its
    // own Awake.
    if (live().get() == this) live().reset();
    UI_BasicMonitor::OnDestroy();
}

void UI_InGame_Main::PlayOnBike(const char* audioId) {
    if (AudioController* audio = AudioController::instance())
        audio->Play(audioId, _motorbike ? _motorbike->transform() : nullptr);
}

// Arranges the buttons for the chosen scheme and then starts the countdown, which runs as a
// coroutine of its own.
engine::Routine UI_InGame_Main::ControllerGuideProcess() {
    int scheme = ControlScheme();
    if (scheme == 3) {
        SetActive(buttonRight, false);
        SetActive(buttonLeft, false);
        if (buttonBrake && buttonAcclerator) {
            auto* rect = buttonBrake->GetComponent<engine::RectTransform>();
            auto* gas = buttonAcclerator->GetComponent<engine::RectTransform>();
            if (rect && gas) {
                // Mirrored about the middle, in the parent's space (its layout may not have run yet).
                const engine::RectTransform* parent = rect->parentRect();
                const engine::Rect area = parent ? parent->rect() : engine::Rect();
                rect->SetAnchors({1, 0}, {1, 0});
                // Measured after the anchors change, so any move they cause is counted. With the
                // accelerator at x 300 and the brake at 500, the shift is -800 and the brake lands
                // at -300.
                const float shift = -gas->LocalPositionIn(area).x - rect->LocalPositionIn(area).x;
                rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vector2(shift, 0));
            }
        }
    } else if (scheme == 4) {
        SetActive(buttonAcclerator, false);
        SetActive(buttonRight, false);
        SetActive(buttonLeft, false);
    } else if (scheme == 1 || scheme == 2) {
        // The touch schemes read the fingers anywhere in the view: no buttons to aim at.
        for (auto* button : {&buttonAcclerator, &buttonBrake, &buttonRight, &buttonLeft}) SetActive(*button, false);
    }
    StartCoroutine(StartSignalProcess());
    co_await engine::WaitForNextFrame();
}

// Counts down and hands over control in stages: riders are enabled before the first wait, AI
// racers are made ready at "2", and the bikes are released at "GO!", when their result boards
// start too.
engine::Routine UI_InGame_Main::StartSignalProcess() {
    if (LeaderboardController* standings = Standings()) standings->Show();
    InGameManager* manager = InGameManager::instance();
    if (manager)
        for (auto& link : manager->allLinks)
            if (link && link->rider) link->rider->accelerationBrakeHandleEnable = true;
    co_await engine::WaitForSeconds(START_READY_DELAY);

    ShowText("3", tempTextStart.get());
    PlayOnBike(START_BEEP1_AUDIO_ID);
    co_await engine::WaitForSeconds(START_SIGNAL1_DELAY);

    ShowText("2", tempTextStart.get());
    PlayOnBike(START_BEEP1_AUDIO_ID);
    // The manager is looked up again after a wait, because it may have gone while the routine was
    // suspended.
    if ((manager = InGameManager::instance()))
        for (auto& link : manager->allLinks)
            if (link && link->AI) link->AI->ready = true;
    co_await engine::WaitForSeconds(START_SIGNAL2_DELAY);

    ShowText("1", tempTextStart.get());
    PlayOnBike(START_BEEP1_AUDIO_ID);
    co_await engine::WaitForSeconds(START_SIGNAL_RESPONSE_DELAY);

    ShowText("GO!", tempTextStart.get());
    PlayOnBike(START_BEEP2_AUDIO_ID);
    if ((manager = InGameManager::instance()))
        for (auto& link : manager->allLinks) {
            if (!link || !link->motorbike) continue;
            MotorbikeController* bike = link->motorbike.get();
            bike->accelerationBrakeHandleEnable = true;
            bike->SetNeutralRPMEnable(false);
            bike->resultBoard.Start();
        }
    co_await engine::WaitForSeconds(START_AUDIO_DELAY);

    // The handle is kept because the result screen is given this music when the race ends.
    if (AudioController* audio = AudioController::instance())
        _BGM = audio->Play(BGM_AUDIO_ID, _motorbike ? _motorbike->transform() : nullptr);
    // From here on Back can pause the race and the driving guide may show signs.
    _signalOff = true;
    if (LeaderboardController* standings = Standings()) {
        standings->Collaspe();
        standings->StartProcessing();
    }
    if (minimapCanvasGroup) engine::UITweens::Fade(minimapCanvasGroup.get(), 1, 0.5f)->SetDelay(1);

    // Raises the engine volume a little each frame and pins it at 1. Knockout mode is marked as
    // started only when that level is passed, not at "GO!". The loop also ends if the bike
    // disappears.
    while (_motorbike) {
        _motorbike->engineAudioMasterVolume += CTime::deltaTime() / MOTORBIKE_ENGINE_AUDIO_VOLUME_FADE_TIME;
        if (_motorbike->engineAudioMasterVolume > 1) {
            _motorbike->engineAudioMasterVolume = 1;
            if (KnockoutGame* knockout = Knockout()) knockout->isStarted = true;
            break;
        }
        co_await engine::WaitForNextFrame();
    }
}

// Shows one word with a short pop and then fades it out. The label is reused for each count, so
// running tweens are killed and scale, colour and outline reset first; otherwise the fade of "3"
// would go on hiding "2".
void UI_InGame_Main::ShowText(const std::string& text, engine::Text* tempText) {
    if (!tempText) return;
    engine::Transform* t = tempText->transform();
    engine::Tweens::Kill(t);
    engine::Tweens::Kill(tempText);
    engine::Outline* outline = tempText->gameObject()->GetComponent<engine::Outline>();
    if (outline) engine::Tweens::Kill(outline);
    t->SetLocalEulerAngles({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    tempText->color = engine::Color::white();
    if (outline) outline->effectColor = engine::Color::black();
    tempText->text = text;
    auto grow = engine::Tweens::Scale(t, engine::Vector3(1.1f, 1.1f, 0.5f), 0.05f);
    grow->SetEase(engine::Ease::InOutCubic);
    // The shrink back runs on the same transform, so the next call's Kill covers it as well as the
    // growth.
    grow->OnComplete([t] { engine::Tweens::Scale(t, engine::Vector3(1, 1, 0.5f), 0.2f); });
    // The text stays solid for half a second and is gone after one.
    engine::UITweens::Color(tempText, engine::Color(1, 1, 1, 0), 0.5f)->SetDelay(0.5f);
    if (outline) engine::UITweens::Color(outline, engine::Color(1, 1, 1, 0), 0.5f)->SetDelay(0.5f);
}

// Remembers the last steering and throttle values and lights the matching buttons. A repeated
// value is dropped, so tints and prompts react to changes alone.
void UI_InGame_Main::OnInput(InputController::InputCode code, float value) {
    bool buttons = ControlScheme() == 0;
    if (code == InputController::InputCode::Handle) {
        if (value == _handle || !UI_Controller_buttonArrowLeft || !UI_Controller_buttonArrowRight) return;
        _handle = value;
        if (!buttons) return;
        engine::Color base = _buttonBaseColor, raised = _buttonBaseColor;
        // The tint grows with the input: at -0.5 the left arrow gains half of
        // CONTROLLER_BUTTON_PUSH_BRIGHT in alpha and the right one returns to its base colour.
        raised.a = base.a + CONTROLLER_BUTTON_PUSH_BRIGHT * std::fabs(value);
        UI_Controller_buttonArrowLeft->color = value < 0 ? raised : base;
        UI_Controller_buttonArrowRight->color = value > 0 ? raised : base;
    } else if (code == InputController::InputCode::AcceleratorBrake) {
        if (value == _acceleratorBrake) return;
        _acceleratorBrake = value;
        // The prompts end on what they ask for, in any scheme, as a tap on them does.
        if (value > 0) OnClickGoTutAccelerate();
        // The fading flag matters here: the prompt stays active during its fade, and a second
        // brake input would otherwise start another fade and count the lesson twice.
        if (value < 0 && goTutBrake && goTutBrake->activeSelf() && !_tutBrakeFading) OnClickGoTutBrake();
        // Checked after the prompts, so they also end when the layout has no grip button.
        if (!UI_Controller_buttonHandleGrip) return;
        if (!buttons) return;
        engine::Color base = _buttonBaseColor, raised = _buttonBaseColor;
        raised.a = base.a + CONTROLLER_BUTTON_PUSH_BRIGHT * std::fabs(value);
        UI_Controller_buttonHandleGrip->color = value > 0 ? raised : base;
        if (UI_Controller_buttonBrake) UI_Controller_buttonBrake->color = value < 0 ? raised : base;
    }
}

// Pauses are counted, and only the first one freezes the race. A nested call just raises the count
// and needs a Resume of its own.
void UI_InGame_Main::Pause() {
    if (_pauseCount++ != 0) return;
    SetVisible(false);
    _frozen = true;
    CTime::SetTimeScale(0);
    if (AudioController* audio = AudioController::instance()) audio->allVolume = 0;
}

// After two pauses the first Resume brings the count to 1 and returns; the second starts the
// countdown. The HUD is made visible again before the counting starts, while the time scale stays
// at 0 until ResumeProcess is through.
void UI_InGame_Main::Resume() {
    if (--_pauseCount > 0) return;
    SetVisible(true);
    // An earlier countdown is stopped so that two never write to the same label and time scale.
    StopCoroutine(_resume);
    _resume = StartCoroutine(ResumeProcess());
}

engine::Routine UI_InGame_Main::ResumeProcess() {
    ShowText("3", tempTextPause.get());
    co_await engine::WaitForSeconds(RESUME_COUNT_DELAY);
    ShowText("2", tempTextPause.get());
    co_await engine::WaitForSeconds(RESUME_COUNT_DELAY);
    ShowText("1", tempTextPause.get());
    co_await engine::WaitForSeconds(RESUME_COUNT_DELAY);
    // The race may run slower or faster than real time: back to its own scale, not to 1.
    CTime::SetTimeScale(RaceTimeScale());
    if (AudioController* audio = AudioController::instance()) audio->allVolume = 1;
    if (KnockoutGame* knockout = Knockout()) knockout->isStarted = true;
    _pauseCount = 0;
    _frozen = false;
}

// Ends a pause at once, without a countdown, for a race that is about to close. The pending
// countdown is stopped first, or it could still change time and volume afterwards. If nothing was
// frozen, the time scale and volume are left alone.
void UI_InGame_Main::EndPause() {
    StopCoroutine(_resume);
    if (UI_InGame_Pause* pause = _pauseScreen.get(); pause && !pause->isClose) pause->Close();
    _pauseScreen.reset();
    _pauseCount = 0;
    if (!_frozen) return;
    _frozen = false;
    CTime::SetTimeScale(RaceTimeScale());
    if (AudioController* audio = AudioController::instance()) audio->allVolume = 1;
}

void UI_InGame_Main::OnBack() {
    AppEventTracker::PushEvent_ClickButton("ingame", "pause");
    Back(true);
}

void UI_InGame_Main::Back(bool) {
    // Ignored until the start countdown is over, so the race can't be paused during it.
    if (!_signalOff) return;
    Pause();
    // The handler may outlive the HUD (the pause screen is destroyed later): it holds a handle.
    engine::Ref<UI_InGame_Main> self(this);
    _pauseScreen = UI_InGame_Pause::Show([self](UI_InGame_Pause* pause, const std::string& key) {
        if (UI_InGame_Main* hud = self.get()) hud->OnPause(pause, key);
    });
}

// Handles the pause screen's choice: "1" restarts, "2" continues and "3" goes to the lobby. Each
// path calls Resume once to release the Pause made in Back; another key does nothing and leaves
// the race paused.
void UI_InGame_Main::OnPause(UI_InGame_Pause* pause, const std::string& key) {
    if (key == "1") {
        if (GamePlaying* playing = GamePlaying::instance()) {
            engine::Ref<UI_InGame_Main> self(this);
            // Resume waits for StartRace to call back. The HUD may be gone by then, so the
            // callback holds a handle and tests it.
            playing->StartRace(1, [self] {
                AppEventTracker::PushEvent_ClickButton("ingame_pause", "restart");
                if (self) self->Resume();
            });
        }
    } else if (key == "2") {
        AppEventTracker::PushEvent_ClickButton("ingame_pause", "continue");
        Resume();
        if (pause) pause->Close();
    } else if (key == "3") {
        AppEventTracker::PushEvent_ClickButton("ingame_pause", "quit");
        Resume();
        if (ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance()) loading->OpenLobby();
    }
}

// Besides taps, each change to a positive throttle value comes here, so the done flag is tested
// first and later calls return at once.
void UI_InGame_Main::OnClickGoTutAccelerate() {
    GameData* data = GameData::instance();
    if (!data || data->isTutAcclerateDone) return;
    SetActive(goTutAcclerate, false);
    data->isTutAcclerateDone = true;
}

// Slows the race to a twentieth of normal speed while the brake prompt is up. OnClickGoTutBrake
// ends the slow motion.
void UI_InGame_Main::ShowTutBrake() {
    CTime::SetTimeScale(0.05f);
    SetActive(goTutBrake, true);
    // The second showing comes after the first one faded out.
    if (goTutBrake)
        if (auto* group = goTutBrake->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
}

// Ends the brake lesson in two steps: time runs at 0.2 while the prompt fades for a second, then
// returns to the race's scale. Without a prompt object the scale is restored directly.
void UI_InGame_Main::OnClickGoTutBrake() {
    if (!goTutBrake) {
        CTime::SetTimeScale(RaceTimeScale());
        return;
    }
    CTime::SetTimeScale(0.2f);
    _tutBrakeFading = true;
    auto done = [self = engine::Ref<UI_InGame_Main>(this)] {
        if (!self) return;
        self->_tutBrakeFading = false;
        CTime::SetTimeScale(self->RaceTimeScale());
        SetActive(self->goTutBrake, false);
        if (GameData* data = GameData::instance()) {
            // The lesson is given twice: the first completion sets isTutBrakeDone, the next one
            // isTutBrakeDone2.
            if (data->isTutBrakeDone)
                data->isTutBrakeDone2 = true;
            else
                data->isTutBrakeDone = true;
        }
    };
    engine::CanvasGroup* group = goTutBrake->GetComponent<engine::CanvasGroup>();
    // With no group to fade, the lesson completes at once, so the slow motion can't get stuck.
    if (!group) {
        done();
        return;
    }
    engine::UITweens::Fade(group, 0, 1)->OnComplete(done);
}

// Leaves the free camera first, then switches the race camera and copies its new index into the
// settings, which the next HUD reads in Start.
void UI_InGame_Main::OnChangeCamera() {
    SetActive(goFreeCam, false);
    SetActive(goPlayerCam, true);
    if (!_motorbikeCamera) return;
    _motorbikeCamera->ChangeCamera(false);
    // In memory only: the options are saved where the player changes them.
    if (GameSetting* setting = GameSetting::instance())
        setting->camera = static_cast<GameSetting::Camera>(_motorbikeCamera->selectCameraIndex);
}

void UI_InGame_Main::OnClickFreeCam() {
    SetActive(goFreeCam, true);
    SetActive(goPlayerCam, false);
}

// The single exit from the race. It returns false if the HUD is already closed, and callers then
// stop, so a cheat followed by a real finish can't open two result screens. Listeners go before
// Close so that no further event reaches a closing HUD.
bool UI_InGame_Main::HandOffToResult() {
    if (isClose) return false;
    EndPause();
    RemoveListeners();
    if (canvasGroup) canvasGroup->interactable = false;
    Close();
    return true;
}

void UI_InGame_Main::OnFinish(MotorbikeController*, bool bestLapTime, bool) {
    if (!_motorbike) return;  // outside a race there is no board to finish
    InGameManager* manager = InGameManager::instance();
    GamePlaying* playing = GamePlaying::instance();
    bool knockout = playing && playing->raceData.raceMode == GameData::RaceMode::KNOCKOUT;
    // In knockout mode a finish event ends the race whatever the lap count says.
    if (knockout) {
        if (HandOffToResult()) UI_InGame_Result::Show(_BGM);
        return;
    }
    int laps = manager ? manager->lapCount : 0;
    int lap = _motorbike ? _motorbike->resultBoard.lap : 0;
    // With 3 laps, events at laps 1 and 2 can only announce a best lap, lap 3 opens the results,
    // and anything beyond is ignored.
    if (lap > laps) return;
    if (lap == laps) {
        if (!HandOffToResult()) return;
        // The place is stored before the result screen is shown.
        if (manager) manager->lapPosition = LapPositionProcess();
        UI_InGame_Result::Show(_BGM);
    } else if (bestLapTime) {
        // Just a note for IndicatorProcess, which plays the sound on its next run and clears the
        // flag.
        _bestLapTime = true;
    }
}

void UI_InGame_Main::CheatFinish() {
    if (!HandOffToResult()) return;
    if (InGameManager* manager = InGameManager::instance()) {
        manager->lapPosition = 1;
        manager->isCheat = true;
    }
    UI_InGame_Result::Show(_BGM);
}

void UI_InGame_Main::CheatLose() {
    if (!HandOffToResult()) return;
    GamePlaying* playing = GamePlaying::instance();
    if (InGameManager* manager = InGameManager::instance()) {
        // Last place equals the number of racers: the race data's player count, or the manager's
        // link count without it.
        manager->lapPosition = playing ? playing->raceData.playerCount : manager->allLinkCount;
        manager->isCheat = true;
    }
    UI_InGame_Result::Show(_BGM);
}

void UI_InGame_Main::CheatFinishAtPosition(const std::any& position) {
    // The console sends a boxed int; anything else, or a place outside the field, is refused before
    // the HUD closes, so a bad command cannot end the race with a nonsense place.
    const int* place = std::any_cast<int>(&position);
    InGameManager* manager = InGameManager::instance();
    int racers = manager && manager->allLinkCount > 0 ? manager->allLinkCount : GameData::RaceData().playerCount;
    // The pointer form of any_cast gives null for another type instead of throwing. Without a
    // filled field the upper limit is the default player count of RaceData.
    if (!place || *place < 1 || *place > racers) {
        engine::Debug::LogWarning("finish at position: the place must be a whole number from 1 to " + std::to_string(racers));
        return;
    }
    if (!HandOffToResult()) return;
    if (manager) {
        manager->lapPosition = *place;
        manager->isCheat = true;
    }
    UI_InGame_Result::Show(_BGM);
}

// Starts from last place and moves up one for each rival the player ranks ahead of: with 6 racers
// and 4 of them beaten the result is 2. Without a manager it returns 1, and without a player bike
// the last place.
int UI_InGame_Main::LapPositionProcess() const {
    InGameManager* manager = InGameManager::instance();
    if (!manager) return 1;
    int position = manager->allLinkCount;
    if (!_motorbike) return position;
    for (auto& link : manager->allLinks) {
        if (!link || !link->motorbike || link->motorbike.get() == _motorbike.get()) continue;
        const MotorbikeController& other = *link->motorbike;
        if (ResultBoard::RanksAhead(_motorbike->resultBoard, _motorbike->positionValue, other.resultBoard, other.positionValue))
            --position;
    }
    return position;
}

void UI_InGame_Main::InitSuperMiniMap() {
    if (!superMinimap) return;
    InGameManager* manager = InGameManager::instance();
    engine::Bounds bounds;
    bool found = false;
    // The road's own mesh first; else the first renderer of the normal ground.
    if (const RoadData* road = manager ? manager->roadData.get() : nullptr; road && road->meshFilter) {
        const size_t count = road->meshFilter.mesh->vertices.size();
        for (size_t i = 0; i < count; ++i) {
            const engine::Vector3 v = road->meshFilter.WorldVertex(i);
            // The box starts as a point at the first vertex, so it encloses road vertices and
            // nothing else. A mesh without vertices leaves `found` false and falls through to the
            // ground renderer.
            if (found) {
                bounds.Encapsulate(v);
            } else {
                bounds = engine::Bounds(v, engine::Vector3::zero());
                found = true;
            }
        }
    }
    if (!found) {
        for (engine::MeshRenderer* renderer : engine::FindObjectsOfType<engine::MeshRenderer>()) {
            if (renderer->gameObject()->layer() != 11) continue;
            bounds = renderer->bounds();
            found = true;
            break;
        }
    }
    if (!found) {
        engine::Debug::LogWarning("[UI_InGame_Main] no road mesh or ground renderer; the minimap is not set up");
        return;
    }
    superMinimap->SetupCamera(bounds);
}

void UI_InGame_Main::OnFocusUpdate() {
    UI_BasicMonitor::OnFocusUpdate();
    // The U key hides or shows the whole HUD. Standings, minimap and controls are switched along
    // with the canvas, the last two through their alpha.
    if (engine::Input::GetKeyDown(engine::KeyCode::U) && canvasUI) {
        bool on = !canvasUI->activeSelf();
        canvasUI->SetActive(on);
        if (LeaderboardController* standings = Standings()) {
            if (on) standings->Show();
            else standings->Hide();
        }
        if (minimapCanvasGroup) minimapCanvasGroup->alpha = on ? 1.0f : 0.0f;
        if (controllerGroup) controllerGroup->alpha = on ? 1.0f : 0.0f;
    }
}

void UI_InGame_Main::Update() {
    UI_BasicMonitor::Update();
    IndicatorProcess(CTime::deltaTime());
}

// Refreshes the readouts. Speed, lap time, lap and knockout banner share one timer and the
// wrong-way check has another, while the driving guide and the best-lap sound are handled on each
// call.
void UI_InGame_Main::IndicatorProcess(float dt) {
    if (_updateTime.Update(dt)) {
        SpeedProcess();
        if (_motorbike) {
            if (UI_Default_lapTimeLabel) UI_Default_lapTimeLabel->text = _motorbike->resultBoard.CalculateNowLapTime().sTime;
            int lap = _motorbike->resultBoard.lap;
            // The lap label is rewritten only when the number changes.
            if (lap != lastLap) {
                lastLap = lap;
                InGameManager* manager = InGameManager::instance();
                if (UI_Default_lap) UI_Default_lap->text = std::to_string(lap) + "/" + std::to_string(manager ? manager->lapCount : 0);
            }
        }
        KnockoutBannerProcess();
    }
    if (_wrongWayTime.Update(dt)) WrongWayProcess();
    DrivingGuideProcess();
    if (_bestLapTime) {
        _bestLapTime = false;
        PlayOnBike(BEST_LAP_BEEP_AUDIO_ID);
    }
}

// Redraws the speedometer when the whole-number speed changes. The raw value is remembered before
// negatives are cut to 0, so the comparison stays exact.
void UI_InGame_Main::SpeedProcess() {
    if (!_motorbike) return;
    int speed = _motorbike->speed.int_now;
    if (speed == _lastSpeed) return;
    _lastSpeed = speed;
    if (speed < 0) speed = 0;
    if (UI_Default_speedMeter) UI_Default_speedMeter->text = std::to_string(speed);
    // A bike without a top speed would divide by zero: its gauges stay at rest.
    float ratio = _topSpeed > 0 ? speed / _topSpeed : 0.0f;
    // At rest the needle stands at 152 degrees and the ring is filled to 0.07; at top speed they
    // reach -123 degrees and 0.85. Speeds above the top go past those ends, as the ratio has no
    // upper limit.
    if (speedHandle) speedHandle->SetLocalEulerAngles({0, 0, ratio * -275 + 152});
    if (fillSpeedCircle) fillSpeedCircle->fillAmount = ratio * 0.78f + 0.07f;
}

// The banner shows in the last 8.3 seconds of a countdown and during the delay after a knockout:
// with no delay, 9 seconds left hides it and 8 shows it. Without a loser it stays hidden.
bool UI_InGame_Main::KnockoutBannerActive(bool anyLoser, float currentTime, float delay) {
    return anyLoser && (currentTime < 8.3f || delay > 0);
}

// Builds the name in capitals followed by "eliminated" during the delay, or else by "about to be
// eliminated" and the seconds left. Seconds are rounded up, so 2.1 reads as 3.
std::string UI_InGame_Main::KnockoutBannerText(const std::string& racerName, float currentTime, float delay) {
    std::string name = racerName;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // the bytes of non-ASCII names can have.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (delay > 0) return name + " 淘汰";
    return name + " 即将淘汰 " + std::to_string(static_cast<int>(std::ceil(currentTime)));
}

void UI_InGame_Main::ShowKnockoutBanner(bool anyLoser, float currentTime, float delay, const std::string& racerName,
                                        bool isPlayer) {
    SetActive(knockoutGO, KnockoutBannerActive(anyLoser, currentTime, delay));
    if (racerName.empty()) return;  // nobody to name: the last text and colour stay
    if (knockRacerInfo) knockRacerInfo->text = KnockoutBannerText(racerName, currentTime, delay);
    if (knockRacerFrame) knockRacerFrame->color = isPlayer ? playerColor : botColor;
}

void UI_InGame_Main::KnockoutBannerProcess() {
    GamePlaying* playing = GamePlaying::instance();
    if (!playing || playing->raceData.raceMode != GameData::RaceMode::KNOCKOUT) return;
    KnockoutGame* knockout = Knockout();
    if (!knockout) return;
    MotorbikeController* named = nullptr;
    // During the delay the banner names the racer knocked out last; otherwise it names the one
    // currently in danger.
    if (knockout->delay > 0 && !knockout->losers.empty())
        named = knockout->losers.back().get();
    else
        named = knockout->currentLoser.get();
    std::string name;
    if (named) {
        const MotorbikeModel* model = named->model.get();
        // A model without a racer name falls back to the name of the bike's object, so the banner
        // text is less likely to be left stale.
        name = model && !model->racerName.empty() ? model->racerName : named->gameObject()->name();
    }
    const bool anyLoser = knockout->currentLoser || !knockout->losers.empty();
    ShowKnockoutBanner(anyLoser, knockout->currentTime, knockout->delay, name, named && named->user);
}

// The warning appears when both the running average and the present angle exceed 90 degrees, so a
// brief spin with an average of 60 doesn't raise it. It goes as soon as either one drops to 90 or
// less.
void UI_InGame_Main::WrongWayProcess() {
    if (!_motorbike) return;
    float angle = _motorbike->forwardDriveAngle();
    float average = _forwardDriveAngleAverage.Put(angle);
    if (average > 90 && angle > 90) {
        if (_wrongWay) return;
        // The turn sign gives way to the warning, and DrivingGuideProcess shows no new one while
        // _wrongWay is set.
        SetActive(_drivingGuideVisible, false);
        _drivingGuideVisible = nullptr;
        _wrongWay = true;
        SetActive(UI_Default_wrongWay, true);
        engine::Debug::LogDebug("show wrong way");
    } else if (_wrongWay) {
        _wrongWay = false;
        // Old wrong-way samples are dropped, so the next warning needs a fresh average.
        _forwardDriveAngleAverage.Reset();
        SetActive(UI_Default_wrongWay, false);
        engine::Debug::LogDebug("hide wrong way");
    }
}

void UI_InGame_Main::DrivingGuideProcess() {
    GameSetting* setting = GameSetting::instance();
    InGameManager* manager = InGameManager::instance();
    if (!setting || !setting->drivingGuide || !manager || !manager->roadData || !_signalOff || !_motorbike) return;
    const auto& datas = manager->roadData->datas;
    int index = _motorbike->roadLineIndex;
    // The bike's line index may lie outside the road data, and then the current sign stays as it
    // is.
    if (index < 0 || index >= static_cast<int>(datas.size())) return;
    RoadData::DrivingGuide guide = datas[static_cast<size_t>(index)].drivingGuide;
    if (guide == _drivingGuide) return;
    // Stored even while driving the wrong way, so a sign passed then isn't shown late; the next
    // change of guide brings the next sign.
    _drivingGuide = guide;
    if (_wrongWay) return;
    // The old sign and the slowdown warning are cleared before the new choice, so a change to
    // Forward leaves nothing on screen.
    SetActive(_drivingGuideVisible, false);
    SetActive(goSlowdownWarning, false);
    _drivingGuideVisible = nullptr;
    switch (guide) {
        case RoadData::DrivingGuide::LeftLong: _drivingGuideVisible = UI_Default_turnLeftLong; break;
        case RoadData::DrivingGuide::RightLong: _drivingGuideVisible = UI_Default_turnRightLong; break;
        case RoadData::DrivingGuide::LeftShort: _drivingGuideVisible = UI_Default_turnLeftShort; break;
        case RoadData::DrivingGuide::RightShort: _drivingGuideVisible = UI_Default_turnRightShrot; break;
        case RoadData::DrivingGuide::Forward: break;
    }
    SetActive(_drivingGuideVisible, true);
    // Short turns show the slowdown warning on top of their sign; long ones show the sign alone.
    if (guide == RoadData::DrivingGuide::LeftShort || guide == RoadData::DrivingGuide::RightShort)
        SetActive(goSlowdownWarning, true);
}
