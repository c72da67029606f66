#pragma once
// The options screen of the lobby: control scheme (with previews of the schemes, their mirror and
// sensitivities, which change no option), graphics level, music and effect volumes, language and
// speed unit, the country picker, and the help, privacy and social links. Choices take effect in
// memory at once (the volumes on the sound categories too); the options are saved and applied
// when the screen closes, whichever way it is closed. A hidden target taken ten times in quick
// succession opens the developers' keypad.
#include "screens/UI.h"

#include "engine/math/Color.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scrollbar;
class Slider;
class Text;
class Transform;
}  // namespace engine
class ControllerButton;

class UI_Setting : public UI_BasicMonitor {
public:
    static constexpr int CONTROLLER_MAX_SENSITIVITY = 20;
    static constexpr float CONTROLLER_REVERSE_ROOT_Y_TOUCH = -387.8f;
    static constexpr float CONTROLLER_REVERSE_ROOT_Y_TILT = -284.8f;
    static inline const engine::Color nonSelectColor{22 / 255.0f, 31 / 255.0f, 66 / 255.0f, 1};
    static inline const engine::Color selectColor{179 / 255.0f, 239 / 255.0f, 12 / 255.0f, 1};
    // Kept with the screen; nothing uses them.
    static inline const engine::Color TITLE_FRAME_COLOR{163 / 255.0f, 47 / 255.0f, 47 / 255.0f, 1};
    static inline const engine::Color BLUR_DISABLE_SHADOW_COLOR = engine::Color::black();

    // ---- template data ----
    engine::Ref<ControllerButton> imgController1, imgController2, imgController3;
    // Volumes, as canvas sliders with their texts or as toolkit bars (either kind may be absent).
    engine::Ref<engine::Slider> sliderMusic, sliderSFX;
    engine::Ref<engine::Text> textMusicVolume, textSoundVolume;
    engine::Ref<engine::Scrollbar> UI_BGM, UI_effect;
    engine::Ref<engine::Image> imgGraphicLow, imgGraphicMedium, imgGraphicHigh;
    engine::Ref<engine::Text> textGraphicLow, textGraphicMedium, textGraphicHigh;
    // Pages: 0 display, 1 controller, 2 audio, 3 user, 4 credits.
    std::vector<engine::Ref<engine::GameObject>> UI_insides;

    // The controller detail page: which scheme the previews show (0 buttons, 1 and 2 touch, the
    // others tilt) and the mirror.
    ToggleController UI_controller, UI_controllerReverse;
    engine::Ref<engine::Scrollbar> UI_buttonHandleSensitivity, UI_buttonAcceleratorSensitivity, UI_touchHandleSensitivity,
        UI_touchAcceleratorSensitivity, UI_accelerometerSensitivity;
    engine::Ref<engine::Text> UI_buttonHandleSensitivityLabel, UI_buttonAcceleratorSensitivityLabel,
        UI_touchHandleSensitivityLabel, UI_touchAcceleratorSensitivityLabel, UI_accelerometerSensitivityLabel;
    engine::Ref<engine::GameObject> UI_buttonHandleSensitivityRoot, UI_buttonAcceleratorSensitivityRoot,
        UI_touchHandleSensitivityRoot, UI_touchAcceleratorSensitivityRoot, UI_accelerometerSensitivityRoot;
    engine::Ref<engine::Transform> UI_controllerButton_Image, UI_controllerButton_HandleGripIcon, UI_controllerTouch1_Image,
        UI_controllerTouch2_Image, UI_controllerAccelerometer1_Image, UI_controllerAccelerometer1_HandleGripIcon;
    engine::Ref<engine::RectTransform> UI_controllerTouch1_ArrowLeftRight, UI_controllerTouch2_ArrowLeftRight,
        UI_controllerTouch1_ArrowUpDown, UI_controllerAccelerometer1_ArrowUp, UI_controllerAccelerometer1_ArrowDown,
        UI_controllerAccelerometer2_ArrowUp, UI_controllerAccelerometer2_ArrowDown;
    engine::Ref<engine::Transform> UI_controllerReverseRoot;

    ToggleController UI_speedUnit;  // 0 KPH, 1 MPH
    ToggleController UI_languages;  // one toggle per language, named after it
    engine::Ref<engine::Image> UI_flag;

    // ---- state ----
    float soundValue = 0, musicValue = 0;  // the volumes when the screen opened
    int countCheat = 0;
    std::string dateTime;  // the last hidden tap's whole second on the tap clock; empty before one
    // Seconds of a monotonic clock (real time since start): a change of the wall clock between
    // two taps neither counts nor breaks a series.
    std::function<double()> tapClock;

    // ---- handlers ----
    void UI_OnDisplayClick() { ShowInside(0); }
    void UI_OnControllerClick() { ShowInside(1); }
    void UI_OnAudioClick() { ShowInside(2); }
    void UI_OnUserClick() { ShowInside(3); }
    void UI_OnCreditsClick() { ShowInside(4); }
    // Scheme choice 0 buttons, 1 tilt 1, 2 tilt 2.
    void OnClickController(int typeID);
    // Graphics choice 0 low, 1 medium, 2 high; others change nothing.
    void OnClickGraphic(int graphic);
    void OnSliderMusic();
    void OnSliderSound();
    void UI_OnBGMVolumeValueChange();
    void UI_OnEffectVolumeValueChange();
    void UI_OnControllerTypeClick() { ShowControllerType(); }
    void UI_OnControllerReverseClick() { ShowControllerReverse(); }
    void UI_OnButtonHandleSensitivityValueChange();
    void UI_OnButtonAcceleratorSensitivityValueChange();
    void UI_OnTouchHandleSensitivityValueChange();
    void UI_OnTouchAcceleratorSensitivityValueChange();
    void UI_OnAccelerometerSensitivityValueChange();
    void UI_OnHelpMailClick();
    void UI_OnPrivacyPolicyClick();
    void UI_OnFacebookClick();
    // The language named by the object; the speed unit follows it.
    void UI_OnLanguageClick(engine::GameObject* object);
    // The speed unit of the toggles (0 KPH, 1 MPH).
    void UI_OnSpeedUnitClick();
    void UI_OnFlagClick();
    void OnClickCheat();
    // Closing: the volumes read back, the options saved and applied, the volume events, closed.
    void OnBack() override;

    void ShowInside(int index);
    void ShowControllerType();
    void ShowControllerReverse();
    static float ControllerSensitivityFromUIScrollBar(float value);
    static float ControllerSensitivityToUIScrollBar(float value);

    void Start() override;
    void OnFocusUpdate() override;
    void LoadSetting();

private:
    void PaintGraphic(int choice);
    void ShowVolumeText(engine::Text* text, float value);
    void ShowLanguage();
    double TapNow() const;
    static void OpenLink(const std::string& url, const char* what);
};
