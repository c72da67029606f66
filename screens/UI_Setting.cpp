/*
 * Puts the stored options on the screen's controls and writes the player's choices back. Start
 * runs LoadSetting, which fills the controls and remembers the volumes; after that the click and
 * slider handlers change the shared GameSetting object directly, while the controller detail page
 * only repaints its previews. OnBack reads the volumes a last time, has the options saved and
 * applied, reports changed volumes and closes. Most controls may be missing from a template, so
 * the code tests each reference before using it.
 */
#include "screens/UI_Setting.h"

#include "data/GameData.h"
#include "data/GameSetting.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/url/Url.h"
#include "screens/ControllerButton.h"
#include "screens/BackKey.h"
#include "screens/CountryFlags.h"
#include "screens/UI_SelectCountry.h"
#include "services/AppEventTracker.h"

#include <fmt/format.h>

#include <cmath>

namespace {

constexpr const char* kScreen = "setting";

// The stored scheme of each scheme choice.
constexpr GameSetting::Controller kSchemeOfChoice[] = {GameSetting::Controller::Button, GameSetting::Controller::Accelerometer1,
                                                       GameSetting::Controller::Accelerometer2};
// Indexed by the screen's choice, 0 to 2. VeryLow has no entry, so a click here can't store it.
constexpr GameSetting::Graphics kGraphicsOfChoice[] = {GameSetting::Graphics::Low, GameSetting::Graphics::Medium,
                                                       GameSetting::Graphics::High};
// The choice showing each stored graphics level (VeryLow shows as Low).
constexpr int kChoiceOfGraphics[] = {0, 0, 1, 2};

// Sizes are cut to whole units, so 55.3 becomes 55.
void SetWidth(engine::RectTransform* rect, float width) {
    if (rect) rect->SetWidth(std::trunc(width));
}
void SetHeight(engine::RectTransform* rect, float height) {
    if (rect) rect->SetHeight(std::trunc(height));
}
float BarValue(const engine::Ref<engine::Scrollbar>& bar) { return bar ? bar->value() : 0; }

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

// Maps a bar position from 0 to 1 linearly onto a sensitivity from 1 to
// CONTROLLER_MAX_SENSITIVITY: 0 gives 1, 0.5 gives 0.5 * 19 + 1 = 10.5, and 1 gives 20.
float UI_Setting::ControllerSensitivityFromUIScrollBar(float value) {
    return value * static_cast<float>(CONTROLLER_MAX_SENSITIVITY - 1) + 1;
}

// The exact inverse of ControllerSensitivityFromUIScrollBar: 10.5 gives 9.5 / 19 = 0.5. Change
// both together, or the bars will open at a place that doesn't match their labels.
float UI_Setting::ControllerSensitivityToUIScrollBar(float value) {
    return (value - 1) / static_cast<float>(CONTROLLER_MAX_SENSITIVITY - 1);
}

void UI_Setting::Start() { LoadSetting(); }

void UI_Setting::OnFocusUpdate() {
    UI_BasicMonitor::OnFocusUpdate();
    // The desktop's back key closes the screen as its buttons do.
    if (BackKey::Take()) OnBack();
}

// The percentage is cut, not rounded: 0.756 shows as 75%.
void UI_Setting::ShowVolumeText(engine::Text* text, float value) {
    if (text) text->text = std::to_string(static_cast<int>(value * 100)) + "%";
}

// Values are set without notifying, so that filling the controls doesn't run the change handlers.
// Whatever a handler would have painted, such as labels and arrows, therefore has to be refreshed
// by hand below.
void UI_Setting::LoadSetting() {
    GameSetting* setting = GameSetting::instance();
    // Whichever kind of volume control the screen has shows the stored volumes.
    if (engine::Slider* music = sliderMusic.get()) {
        music->SetValueWithoutNotify(setting->BGM());
        ShowVolumeText(textMusicVolume.get(), music->value());
    } else if (engine::Scrollbar* bar = UI_BGM.get()) {
        bar->SetValueWithoutNotify(setting->BGM());
    }
    if (engine::Slider* sound = sliderSFX.get()) {
        sound->SetValueWithoutNotify(setting->effect());
        ShowVolumeText(textSoundVolume.get(), sound->value());
    } else if (engine::Scrollbar* bar = UI_effect.get()) {
        bar->SetValueWithoutNotify(setting->effect());
    }
    // The volumes at opening, which OnBack compares with the final ones to decide whether to send
    // the volume events.
    musicValue = setting->BGM();
    soundValue = setting->effect();

    // This goes through the click handler, which stores the same scheme again and also sends its
    // click event. An unknown stored scheme only clears the three buttons and is left as it is.
    switch (setting->controller) {
        case GameSetting::Controller::Button: OnClickController(0); break;
        case GameSetting::Controller::Accelerometer2: OnClickController(2); break;
        case GameSetting::Controller::Accelerometer1: OnClickController(1); break;
        default:
            for (const auto& button : {imgController1, imgController2, imgController3})
                if (button) button->SetSelect(false);
            break;
    }
    const int graphics = static_cast<int>(setting->graphics);
    // Only paints, unlike the scheme above. A stored VeryLow lights the low choice but stays
    // VeryLow until the player clicks a level.
    if (graphics >= 0 && graphics <= 3) PaintGraphic(kChoiceOfGraphics[graphics]);

    // The detail page opens on the stored scheme and mirror, its bars on the stored sensitivities.
    const int scheme = static_cast<int>(setting->controller);
    // A stored scheme with no matching toggle falls back to the first one, for the preview only.
    UI_controller.SetValue(scheme >= 0 && scheme < static_cast<int>(UI_controller.toggles.size()) ? scheme : 0);
    UI_controllerReverse.SetValue(setting->controllerReverse ? 1 : 0);
    auto showBar = [](const engine::Ref<engine::Scrollbar>& bar, float sensitivity) {
        if (bar) bar->SetValueWithoutNotify(ControllerSensitivityToUIScrollBar(sensitivity));
    };
    showBar(UI_buttonHandleSensitivity, setting->buttonHandleSensitivity);
    showBar(UI_buttonAcceleratorSensitivity, setting->buttonAcceleratorSensitivity);
    showBar(UI_touchHandleSensitivity, setting->touchHandleSensitivity);
    showBar(UI_touchAcceleratorSensitivity, setting->touchAcceleratorSensitivity);
    showBar(UI_accelerometerSensitivity, setting->accelerometerSensitivity);
    // These set the labels, and for touch and tilt also the arrow sizes, so they must come after
    // the bars have their values.
    UI_OnButtonHandleSensitivityValueChange();
    UI_OnButtonAcceleratorSensitivityValueChange();
    UI_OnTouchHandleSensitivityValueChange();
    UI_OnTouchAcceleratorSensitivityValueChange();
    UI_OnAccelerometerSensitivityValueChange();
    ShowControllerType();
    ShowControllerReverse();

    ShowLanguage();
    const std::string& country = setting->country;
    // With no country stored, the flag of the system's country is shown; the option itself stays
    // empty.
    CountryFlags::Show(UI_flag.get(), country.empty() ? GameData::systemCountry() : country);
}

// Repaints both the language and the speed unit toggles from the options. A language toggle is
// recognised by its object's name, which must equal the stored language exactly.
void UI_Setting::ShowLanguage() {
    const GameSetting* setting = GameSetting::instance();
    for (const auto& t : UI_languages.toggles)
        if (engine::Toggle* toggle = t.get()) {
            // The toggles are written one at a time, so for a moment none may be on. The flag
            // permits that during the write and is taken back right after, so that a click can't
            // leave the choice empty.
            toggle->optionCanBeNone = true;
            toggle->SetIsOnWithoutNotify(toggle->gameObject()->name() == setting->language());
            toggle->optionCanBeNone = false;
        }
    const int unit = setting->speedUnit == GameSetting::SpeedUnit::MPH ? 1 : 0;
    for (std::size_t i = 0; i < UI_speedUnit.toggles.size(); ++i)
        if (engine::Toggle* toggle = UI_speedUnit.toggles[i].get()) {
            toggle->optionCanBeNone = true;
            toggle->SetIsOnWithoutNotify(static_cast<int>(i) == unit);
            toggle->optionCanBeNone = false;
        }
}

// Shows the page at this index and hides the others; an index without a page hides them all.
void UI_Setting::ShowInside(int index) {
    for (std::size_t i = 0; i < UI_insides.size(); ++i)
        if (engine::GameObject* page = UI_insides[i].get()) page->SetActive(static_cast<int>(i) == index);
}

// Lights the chosen button and stores its scheme. Any typeID outside 0 to 2 turns all three
// buttons off and stores nothing, but the event is still sent.
void UI_Setting::OnClickController(int typeID) {
    const engine::Ref<ControllerButton>* buttons[] = {&imgController1, &imgController2, &imgController3};
    for (int i = 0; i < 3; ++i)
        if (ControllerButton* button = buttons[i]->get()) button->SetSelect(i == typeID);
    if (typeID >= 0 && typeID <= 2) GameSetting::instance()->controller = kSchemeOfChoice[typeID];
    AppEventTracker::PushEvent_ClickButton(kScreen, "controller_" + std::to_string(typeID));
}

// Paints without touching the options, so LoadSetting can use it as well as OnClickGraphic. The
// chosen label turns black on the bright select colour, the others white on the dark one.
void UI_Setting::PaintGraphic(int choice) {
    if (choice < 0 || choice > 2) return;
    const engine::Ref<engine::Image>* images[] = {&imgGraphicLow, &imgGraphicMedium, &imgGraphicHigh};
    const engine::Ref<engine::Text>* texts[] = {&textGraphicLow, &textGraphicMedium, &textGraphicHigh};
    for (int i = 0; i < 3; ++i) {
        if (engine::Image* image = images[i]->get()) image->color = i == choice ? selectColor : nonSelectColor;
        if (engine::Text* text = texts[i]->get()) text->color = i == choice ? engine::Color(0, 0, 0, 1) : engine::Color::white();
    }
}

void UI_Setting::OnClickGraphic(int graphic) {
    if (graphic < 0 || graphic > 2) return;
    GameSetting::instance()->graphics = kGraphicsOfChoice[graphic];
    PaintGraphic(graphic);
}

void UI_Setting::OnSliderMusic() {
    engine::Slider* slider = sliderMusic.get();
    if (!slider) return;
    GameSetting::instance()->BGM(slider->value());
    ShowVolumeText(textMusicVolume.get(), slider->value());
}

void UI_Setting::OnSliderSound() {
    engine::Slider* slider = sliderSFX.get();
    if (!slider) return;
    GameSetting::instance()->effect(slider->value());
    ShowVolumeText(textSoundVolume.get(), slider->value());
}

// The bar counterpart of OnSliderMusic; bars have no volume text to refresh.
void UI_Setting::UI_OnBGMVolumeValueChange() {
    if (UI_BGM) GameSetting::instance()->BGM(UI_BGM->value());
}

void UI_Setting::UI_OnEffectVolumeValueChange() {
    if (UI_effect) GameSetting::instance()->effect(UI_effect->value());
}

// Follows the detail page's toggles, not the stored scheme. Types other than 0, 1 and 2 count as
// tilt, which shows one sensitivity instead of two and so places the mirror option higher, at
// -284.8 instead of -387.8.
void UI_Setting::ShowControllerType() {
    const int type = UI_controller.value();
    const bool buttons = type == 0, touch = type == 1 || type == 2, tilt = !buttons && !touch;
    SetActive(UI_buttonHandleSensitivityRoot, buttons);
    SetActive(UI_buttonAcceleratorSensitivityRoot, buttons);
    SetActive(UI_touchHandleSensitivityRoot, touch);
    SetActive(UI_touchAcceleratorSensitivityRoot, touch);
    SetActive(UI_accelerometerSensitivityRoot, tilt);
    if (engine::Transform* root = UI_controllerReverseRoot.get()) {
        engine::Vector3 p = root->localPosition();
        p.y = tilt ? CONTROLLER_REVERSE_ROOT_Y_TILT : CONTROLLER_REVERSE_ROOT_Y_TOUCH;
        root->SetLocalPosition(p);
    }
}

// Mirrors the previews by turning them half a turn about the vertical axis. The first tilt picture
// also leans, so its angle about z changes sign with the mirror, from -15 to 15 degrees.
void UI_Setting::ShowControllerReverse() {
    const bool normal = UI_controllerReverse.value() == 0;
    const float y = normal ? 0.0f : 180.0f;
    for (const auto& picture : {UI_controllerButton_Image, UI_controllerButton_HandleGripIcon, UI_controllerTouch1_Image,
                                UI_controllerTouch2_Image, UI_controllerAccelerometer1_HandleGripIcon})
        if (engine::Transform* t = picture.get()) t->SetLocalEulerAngles(engine::Vector3(0, y, 0));
    if (engine::Transform* t = UI_controllerAccelerometer1_Image.get())
        t->SetLocalEulerAngles(engine::Vector3(0, y, normal ? -15.0f : 15.0f));
}

namespace {
// Reads the bar, not the options. A missing bar counts as 0 and shows the lowest sensitivity, 1; a
// bar at 0.5 shows 10.5.
void ShowSensitivity(const engine::Ref<engine::Scrollbar>& bar, const engine::Ref<engine::Text>& label) {
    if (engine::Text* text = label.get())
        text->text = fmt::format("{}", UI_Setting::ControllerSensitivityFromUIScrollBar(BarValue(bar)));
}
}  // namespace

void UI_Setting::UI_OnButtonHandleSensitivityValueChange() {
    ShowSensitivity(UI_buttonHandleSensitivity, UI_buttonHandleSensitivityLabel);
}

void UI_Setting::UI_OnButtonAcceleratorSensitivityValueChange() {
    ShowSensitivity(UI_buttonAcceleratorSensitivity, UI_buttonAcceleratorSensitivityLabel);
}

void UI_Setting::UI_OnTouchHandleSensitivityValueChange() {
    ShowSensitivity(UI_touchHandleSensitivity, UI_touchHandleSensitivityLabel);
    // The higher the sensitivity, the shorter the arrow, since less movement is needed. The width
    // runs from 79 at bar 0 down to 0.4 * 79 = 31.6, cut to 31, at bar 1.
    const float width = ((1 - BarValue(UI_touchHandleSensitivity)) * 0.6f + 0.4f) * 79;
    SetWidth(UI_controllerTouch1_ArrowLeftRight.get(), width);
    SetWidth(UI_controllerTouch2_ArrowLeftRight.get(), width);
}

void UI_Setting::UI_OnTouchAcceleratorSensitivityValueChange() {
    ShowSensitivity(UI_touchAcceleratorSensitivity, UI_touchAcceleratorSensitivityLabel);
    // The same idea with a smaller range: 63 at bar 0, and 0.48 * 63 = 30.24, cut to 30, at bar 1.
    SetWidth(UI_controllerTouch1_ArrowUpDown.get(), ((1 - BarValue(UI_touchAcceleratorSensitivity)) * 0.52f + 0.48f) * 63);
}

void UI_Setting::UI_OnAccelerometerSensitivityValueChange() {
    ShowSensitivity(UI_accelerometerSensitivity, UI_accelerometerSensitivityLabel);
    // From 55 at bar 0 down to 22 at bar 1, for the arrows of both tilt previews.
    const float height = ((1 - BarValue(UI_accelerometerSensitivity)) * 0.6f + 0.4f) * 55;
    for (const auto& arrow : {UI_controllerAccelerometer1_ArrowUp, UI_controllerAccelerometer1_ArrowDown,
                              UI_controllerAccelerometer2_ArrowUp, UI_controllerAccelerometer2_ArrowDown})
        SetHeight(arrow.get(), height);
}

void UI_Setting::OpenLink(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::Debug::LogFormat("[UI_Setting] the game has no {} link; nothing opens.", what);
        return;
    }
    platform::Url::Open(url);
}

void UI_Setting::UI_OnHelpMailClick() { OpenLink(GameData::instance()->helpMailURL(), "help mail"); }
void UI_Setting::UI_OnPrivacyPolicyClick() { OpenLink(GameData::instance()->privacyPolicyURL(), "privacy policy"); }
void UI_Setting::UI_OnFacebookClick() { OpenLink(GameData::instance()->facebookURL(), "social page"); }

void UI_Setting::UI_OnLanguageClick(engine::GameObject* object) {
    if (!object) return;
    // The object's name is the language key, so renaming a toggle object changes what gets stored.
    GameSetting::instance()->language(object->name());
    ShowLanguage();
}

void UI_Setting::UI_OnSpeedUnitClick() {
    // Every value but 1 stores KPH.
    GameSetting::instance()->speedUnit = UI_speedUnit.value() == 1 ? GameSetting::SpeedUnit::MPH : GameSetting::SpeedUnit::KPH;
}

void UI_Setting::UI_OnFlagClick() {
    // The picker may call back after this screen is gone, so the callback holds a reference and
    // tests it instead of using a bare this.
    engine::Ref<UI_Setting> self(this);
    UI_SelectCountry::Show([self] {
        if (UI_Setting* screen = self.get()) CountryFlags::Show(screen->UI_flag.get(), GameSetting::instance()->country);
    });
}

// tapClock, when set, replaces the engine's real time, which lets a caller drive the tap series
// with its own seconds.
double UI_Setting::TapNow() const {
    return tapClock ? tapClock() : static_cast<double>(engine::Time::realtimeSinceStartup());
}

// Counts taps in a row and asks for the keypad on the tenth. The count isn't cleared then, so
// further taps in the same series don't open it again.
void UI_Setting::OnClickCheat() {
    const double now = TapNow();
    // Like the time text of a tap, the stored time keeps whole seconds only.
    const std::string nowText = std::to_string(static_cast<long long>(std::floor(now)));
    if (!dateTime.empty()) {
        // The earlier tap was cut to its whole second, so the gap depends on where in that second
        // it fell. After a tap at 5.9, stored as 5, a tap at 6.4 gives 1.4, rounded to 1, and
        // continues the series; one at 6.6 gives 1.6, rounded to 2, and breaks it.
        const double gap = std::nearbyint(now - static_cast<double>(std::stoll(dateTime)));
        if (gap > 1) {
            // The tap that breaks a series isn't counted itself: ten more have to follow it. The
            // very first tap has no earlier time and does count.
            countCheat = 0;
            dateTime = nowText;
            return;
        }
    }
    // The comparison sees the count before the increment, so 9 means this is the tenth tap.
    if (countCheat++ == 9) {
        const VeskManager* manager = VeskManager::Instance.get();
        const engine::Template* keypad =
            manager && !manager->cheatKeypad.empty() ? engine::Resources::LoadTemplate(manager->cheatKeypad) : nullptr;
        if (keypad) engine::Object::Instantiate(keypad);
        else engine::Debug::Log("[UI_Setting] the developers' keypad is asked for, but the game has none yet.");
    }
    dateTime = nowText;
}

// Does nothing once the screen is closing, so a button and the back key together can't save or
// report twice.
void UI_Setting::OnBack() {
    if (isClose) return;
    UI_BasicMonitor::OnBack();
    GameSetting* setting = GameSetting::instance();
    // Sliders take precedence over bars, as in LoadSetting. The volumes must be read back before
    // SaveApply, or the saved options could miss the last position.
    if (sliderMusic) setting->BGM(sliderMusic->value());
    else if (UI_BGM) setting->BGM(UI_BGM->value());
    if (sliderSFX) setting->effect(sliderSFX->value());
    else if (UI_effect) setting->effect(UI_effect->value());
    setting->SaveApply();
    // Compared with the values from opening: moving a volume away and back to exactly the same
    // value sends no event.
    if (setting->effect() != soundValue) AppEventTracker::PushEvent_ClickButton(kScreen, "sound");
    if (setting->BGM() != musicValue) AppEventTracker::PushEvent_ClickButton(kScreen, "music");
    Close();
}
