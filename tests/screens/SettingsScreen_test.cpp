// The options screen on its own: what the stored options show when it opens and which events that
// sends, volumes that reach the store only when it closes (by CLOSE, BACK or the back key), the
// language that brings its speed unit, the links, and the hidden target's tap timing.
#include "content/screens/ScreenTemplates.h"
#include "content/screens/SettingsScreenTemplates.h"
#include "data/GameData.h"
#include "data/GameSetting.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/time/Clock.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/url/Url.h"
#include "screens/ControllerButton.h"
#include "screens/UI_SelectCountry.h"
#include "screens/UI_Setting.h"
#include "support/AnalyticsCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::testing::UIDriver;

// Opens the options screen in a test world, drives it by control path, posted key or direct call,
// and compares three places: the live GameSetting, the values in Vor::PlayerPrefs, and the
// captured analytics and log lines. The live options and the stored ones are separate, and many
// checks rest on when one is copied to the other. The world is declared before the capture and the
// driver because both are built on it; members are destroyed in reverse order, so it also outlives
// them.
class SettingsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set before the store restarts, and the store restarts before Load reads
        // it, so the options come from this test's own data directory and not from an earlier run.
        platform::PlayerPrefs::SetFolder(world.dataDir());
        Vor::PlayerPrefs::Restart();
        content::RegisterScreenTemplates();
        content::RegisterSettingsScreenTemplates();
        setting = GameSetting::instance();
        setting->Load();
        // The listener captures this fixture, so TearDown has to remove it by its id; a line
        // logged later would otherwise be pushed into a destroyed vector.
        logId = engine::Debug::AddListener([this](engine::LogType, const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        engine::Debug::RemoveListener(logId);
        // TearDown runs before the members are destroyed, so the world and its data directory
        // still exist while the keys are deleted.
        Vor::PlayerPrefs::DeleteAll();
    }
    UI_Setting* Open() {
        screen = UI::Show<UI_Setting>();
        // One frame passes after Show so that the screen has run before a test reads its controls.
        world.Step();
        return screen;
    }
    void Press(const std::string& path) {
        const auto r = ui.press(path);
        // A failed press reports the reason and a dump of the interface. ASSERT_TRUE returns from
        // this helper only, so the calling test goes on with its next line.
        ASSERT_TRUE(r) << path << ": " << r.describe() << "\n" << ui.dump();
    }
    // Post only queues the event here; callers step the world after the key goes down and again
    // after it comes up, so that the two fall in different frames.
    static void Key(engine::KeyCode key, bool down) {
        engine::InputEvent e;
        e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        e.key = key;
        engine::Input::Post(e);
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : logs)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // A missing button counts as not selected, so a case that expects a selection also fails when
    // the button is not there.
    bool Selected(const engine::Ref<ControllerButton>& b) const { return b && b->selected(); }

    engine::testing::TestWorld world;
    testsupport::AnalyticsCapture analytics{world};
    UIDriver ui{world};
    GameSetting* setting = nullptr;
    UI_Setting* screen = nullptr;
    std::vector<std::string> logs;
    int logId = 0;
};

TEST_F(SettingsScreen, TheStoredSchemeAndGraphicsShowAsTheirChoices) {
    struct Case {
        GameSetting::Controller scheme;
        GameSetting::Graphics graphics;
        // Index into the three scheme buttons. The two touch schemes have no button of their own,
        // and -1 matches no index, so those cases expect no button to be selected.
        int selected;  // scheme button, -1 none
        // Index into the Low, Medium and High tiles. VeryLow has no tile, so its case expects 0,
        // the Low tile.
        int graphicChoice;
    };
    const Case cases[] = {{GameSetting::Controller::Button, GameSetting::Graphics::High, 0, 2},
                          {GameSetting::Controller::Accelerometer1, GameSetting::Graphics::Medium, 1, 1},
                          {GameSetting::Controller::Accelerometer2, GameSetting::Graphics::Low, 2, 0},
                          {GameSetting::Controller::Touch1, GameSetting::Graphics::VeryLow, -1, 0},
                          {GameSetting::Controller::Touch2, GameSetting::Graphics::High, -1, 2}};
    for (const Case& c : cases) {
        // The options are written before the screen opens, because what is tested is how it takes
        // them over on opening.
        setting->controller = c.scheme;
        setting->graphics = c.graphics;
        // The capture keeps events from earlier cases, so the count taken here marks where this
        // opening's events begin.
        const int before = static_cast<int>(analytics.EventTexts().size());
        UI_Setting* s = Open();
        ASSERT_NE(s, nullptr);
        const engine::Ref<ControllerButton> buttons[] = {s->imgController1, s->imgController2, s->imgController3};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Selected(buttons[i]), i == c.selected) << static_cast<int>(c.scheme) << " " << i;
        const engine::Ref<engine::Image> tiles[] = {s->imgGraphicLow, s->imgGraphicMedium, s->imgGraphicHigh};
        const engine::Ref<engine::Text> texts[] = {s->textGraphicLow, s->textGraphicMedium, s->textGraphicHigh};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(tiles[i]->color, i == c.graphicChoice ? UI_Setting::selectColor : UI_Setting::nonSelectColor);
            EXPECT_EQ(texts[i]->color, i == c.graphicChoice ? engine::Color(0, 0, 0, 1) : engine::Color::white());
        }
        // One scheme event exactly when a scheme button shows the stored scheme; none otherwise.
        const auto events = analytics.EventTexts();
        int schemeEvents = 0;
        // The comparison adds 1 for a match and 0 otherwise. For the Button scheme two matching
        // events are expected after the mark, for Touch1 none.
        for (std::size_t i = static_cast<std::size_t>(before); i < events.size(); ++i)
            schemeEvents += events[i].find("controller_") != std::string::npos;
        EXPECT_EQ(schemeEvents, c.selected >= 0 ? 2 : 0) << "a click sends the click and its ui track";
        // Showing a scheme sends the same events as a click on its button, so the option itself is
        // compared too: Touch1 must stay Touch1 although no button stands for it, and VeryLow must
        // stay VeryLow although the Low tile is lit.
        EXPECT_EQ(setting->controller, c.scheme) << "opening keeps the stored scheme";
        EXPECT_EQ(setting->graphics, c.graphics) << "opening keeps the stored level";
        Press("UI_Setting/Close");
        world.StepSeconds(1.2f);
    }
}

TEST_F(SettingsScreen, VolumesReachTheStoreOnlyWhenTheScreenCloses) {
    struct Case {
        const char* closeBy;
        bool moveMusic, moveEffect;
    };
    // The rows cover the three ways to close, with one volume moved, both moved, and neither. In
    // the last row the stored values stay at 1 and no volume event may be sent.
    const Case cases[] = {{"Close", false, true}, {"BACK", true, false}, {"Escape", true, true}, {"Close", false, false}};
    for (const Case& c : cases) {
        setting->BGM(1);
        setting->effect(1);
        // Saving 1 for both volumes gives the store a known value. A read of 1 after a slider has
        // moved then shows that the change has reached the live option but not the store.
        setting->Save();
        const std::size_t before = analytics.EventTexts().size();
        UI_Setting* s = Open();
        Press("Tabs/Audio");
        ASSERT_TRUE(ui.shown("AudioPage/Music")) << ui.dump();
        if (c.moveMusic) s->sliderMusic->SetValue(0.25f);
        if (c.moveEffect) s->sliderSFX->SetValue(0.4f);
        world.Step();
        EXPECT_FLOAT_EQ(setting->BGM(), c.moveMusic ? 0.25f : 1);
        EXPECT_FLOAT_EQ(setting->effect(), c.moveEffect ? 0.4f : 1);
        EXPECT_EQ(ui.text("AudioPage/EffectsValue"), c.moveEffect ? "40%" : "100%");
        // The fallback of -1 lies outside the volume range, so a key that was never written fails
        // the check instead of passing as 1.
        EXPECT_FLOAT_EQ(Vor::PlayerPrefs::GetFloat("[GameSetting] effect", -1), 1) << "nothing is saved while the screen is open";
        EXPECT_FLOAT_EQ(Vor::PlayerPrefs::GetFloat("[GameSetting] BGM", -1), 1);
        // Escape is a key and not a control under UI_Setting, so it is posted as input; the other
        // two names are pressed as buttons.
        if (std::string(c.closeBy) == "Escape") {
            Key(engine::KeyCode::Escape, true);
            world.Step();
            Key(engine::KeyCode::Escape, false);
            world.Step();
        } else {
            Press(std::string("UI_Setting/") + c.closeBy);
        }
        EXPECT_TRUE(s->isClose) << c.closeBy;
        EXPECT_FLOAT_EQ(Vor::PlayerPrefs::GetFloat("[GameSetting] BGM", -1), c.moveMusic ? 0.25f : 1) << c.closeBy;
        EXPECT_FLOAT_EQ(Vor::PlayerPrefs::GetFloat("[GameSetting] effect", -1), c.moveEffect ? 0.4f : 1) << c.closeBy;
        int sound = 0, music = 0;
        const auto events = analytics.EventTexts();
        for (std::size_t i = before; i < events.size(); ++i) {
            sound += events[i].find("button_name=sound") != std::string::npos;
            music += events[i].find("button_name=music") != std::string::npos;
        }
        // The event for the effects volume is named sound, the one for the music volume music.
        // Only their presence is compared, not their number: the first row moves the effects
        // alone, so it needs at least one sound event and no music event.
        EXPECT_EQ(sound > 0, c.moveEffect) << c.closeBy;
        EXPECT_EQ(music > 0, c.moveMusic) << c.closeBy;
        world.StepSeconds(1.2f);
    }
}

// The country picker is opened on top of the options, so two screens could react to one key. The
// first Escape must close the picker alone and the second the options. The release between them
// makes the second a new press and not the first one still held.
TEST_F(SettingsScreen, OneBackKeyClosesOneScreen) {
    UI_Setting* s = Open();
    Press("Tabs/User");
    Press("UserPage/Flag");
    world.Step(2);
    auto* picker = engine::FindObjectOfType<UI_SelectCountry>();
    ASSERT_NE(picker, nullptr);
    Key(engine::KeyCode::Escape, true);
    world.Step();
    Key(engine::KeyCode::Escape, false);
    world.Step();
    EXPECT_TRUE(picker->isClose);
    EXPECT_FALSE(s->isClose) << "the options under the picker stay";
    Key(engine::KeyCode::Escape, true);
    world.Step();
    Key(engine::KeyCode::Escape, false);
    world.Step();
    EXPECT_TRUE(s->isClose);
}

TEST_F(SettingsScreen, WhicheverVolumeControlsExistAreReadAndNoneIsNeeded) {
    setting->BGM(0.3f);
    setting->effect(0.7f);
    // A screen with the toolkit's bars instead of sliders.
    engine::GameObject* go = engine::GameObject::Create("UI_Setting", UI::root());
    // The object stays inactive until both bars are assigned, so they are in place when the screen
    // first runs and copies 0.3 and 0.7 into them.
    go->SetActive(false);
    auto* bars = go->AddComponent<UI_Setting>();
    engine::Scrollbar* music = engine::UIFactory::NewScrollbar("BGM", go->transform(), engine::UIPlace::Fill(), false);
    engine::Scrollbar* effect = engine::UIFactory::NewScrollbar("Effect", go->transform(), engine::UIPlace::Fill(), false);
    bars->UI_BGM = music;
    bars->UI_effect = effect;
    go->SetActive(true);
    world.Step();
    EXPECT_FLOAT_EQ(music->value(), 0.3f);
    EXPECT_FLOAT_EQ(effect->value(), 0.7f);
    music->SetValue(0.9f);
    bars->UI_OnBGMVolumeValueChange();
    EXPECT_FLOAT_EQ(setting->BGM(), 0.9f);
    effect->SetValue(0.2f);
    // No handler is called for the effects bar after it moves to 0.2, unlike the music bar above,
    // so this checks that OnBack reads the bar itself before it saves.
    bars->OnBack();
    EXPECT_FLOAT_EQ(setting->effect(), 0.2f) << "closing reads the bar";
    EXPECT_FLOAT_EQ(Vor::PlayerPrefs::GetFloat("[GameSetting] BGM", -1), 0.9f);
    // And one with no volume control at all keeps the volumes.
    engine::GameObject* bare = engine::GameObject::Create("UI_Setting", UI::root());
    // Neither sliders nor bars are assigned to this screen, so closing it has to pass over the
    // missing controls and leave 0.9 and 0.2 as the screen before set them.
    auto* none = bare->AddComponent<UI_Setting>();
    world.Step();
    none->OnBack();
    EXPECT_TRUE(none->isClose);
    EXPECT_FLOAT_EQ(setting->BGM(), 0.9f);
    EXPECT_FLOAT_EQ(setting->effect(), 0.2f);
}

TEST_F(SettingsScreen, ALanguageBringsItsSpeedUnitAndTheUnitToggleSetsIt) {
    UI_Setting* s = Open();
    Press("Tabs/Display");
    // MPH is picked first so that the unit has a known value before the language is changed, which
    // may replace it.
    Press("DisplayPage/SpeedUnit/MPH");
    EXPECT_EQ(setting->speedUnit, GameSetting::SpeedUnit::MPH);
    EXPECT_EQ(s->UI_speedUnit.value(), 1);
    Press("Tabs/User");
    Press("UserPage/Languages/French");
    EXPECT_EQ(setting->language(), "French");
    // The expected unit is read from the game data's French entry and not written out here, so the
    // test follows that data. The toggle index follows from the unit: 1 for MPH, otherwise 0.
    EXPECT_EQ(setting->speedUnit, GameData::instance()->SetLocalize("French")->speedUnit);
    EXPECT_EQ(s->UI_speedUnit.value(), setting->speedUnit == GameSetting::SpeedUnit::MPH ? 1 : 0);
    EXPECT_EQ(s->UI_languages.value(), 2) << "the French toggle is the one on";
    Press("UI_Setting/Close");
    EXPECT_EQ(Vor::PlayerPrefs::GetString("[GameSetting] language", ""), "French");
}

TEST_F(SettingsScreen, ALinkOpensTheGameDataValueAndAnEmptyOneOpensNothing) {
    GameData* data = GameData::instance();
    // GameData is one shared instance, so the privacy link is kept here and put back at the end
    // for the tests that follow.
    const std::string privacy = data->defaultPrivacyPolicyURL;
    data->defaultPrivacyPolicyURL = "https://example.org/privacy";
    data->defaultFacebookURL.clear();
    platform::Url::ClearHistory();
    Open();
    Press("Tabs/User");
    Press("UserPage/Privacy");
    Press("UserPage/Facebook");
    // The whole history is compared after having been cleared, so one entry shows both that the
    // privacy link opened once and that the empty link opened nothing.
    EXPECT_EQ(platform::Url::history(), std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_TRUE(Logged("no social page link"));
    data->defaultPrivacyPolicyURL = privacy;
}

TEST_F(SettingsScreen, TenQuickTapsAskForTheKeypadAndALongPauseStartsOver) {
    UI_Setting* s = Open();
    double now = 100.2;
    // The injected clock returns a local variable that tap moves forward before each click, so the
    // gaps are exact and no real time has to pass. The first tap counts although none came before
    // it: nine taps give 9.
    s->tapClock = [&now] { return now; };
    auto tap = [&](double gap) {
        now += gap;
        s->OnClickCheat();
    };
    for (int i = 0; i < 9; ++i) tap(0.3);
    EXPECT_EQ(s->countCheat, 9);
    EXPECT_FALSE(Logged("keypad"));
    // A pause of 1.5 s or more resets, and the tap after it does not count.
    tap(1.6);
    EXPECT_EQ(s->countCheat, 0);
    for (int i = 0; i < 9; ++i) tap(0.4);
    EXPECT_EQ(s->countCheat, 9);
    EXPECT_FALSE(Logged("keypad"));
    tap(0.4);
    EXPECT_EQ(s->countCheat, 10);
    EXPECT_TRUE(Logged("keypad is asked for"));
    // More quick taps count on and ask for nothing more.
    logs.clear();
    tap(0.2);
    EXPECT_EQ(s->countCheat, 11);
    EXPECT_FALSE(Logged("keypad"));
}

TEST_F(SettingsScreen, TheTapsRunOnTheMonotonicClockNotTheWallClock) {
    UI_Setting* s = Open();
    // Without an injected clock the taps read the real time since start; a wall clock set back
    // an hour between them changes nothing.
    auto wall = std::make_shared<engine::ManualClock>();
    engine::Clock::SetSource(wall);
    for (int i = 0; i < 5; ++i) {
        // The world moves on 0.3 s for each tap while the wall clock goes back an hour. Little
        // real time passes between the taps, less than the pause that resets the count, so five
        // taps give 5.
        world.StepSeconds(0.3f);
        s->OnClickCheat();
        wall->AdvanceSeconds(-3600);
    }
    // The clock source is shared, so the manual clock is taken out again before the test ends.
    engine::Clock::SetSource(nullptr);
    EXPECT_EQ(s->countCheat, 5);
}

TEST_F(SettingsScreen, TheHiddenTargetIsOverTheTitle) {
    UI_Setting* s = Open();
    // These presses go through the interface by path and not straight to OnClickCheat, so they
    // show that the target is reachable and wired to the tap count. They run on the real clock and
    // count only while less than 1.5 s lies between them.
    for (int i = 0; i < 3; ++i) Press("UI_Setting/Secret");
    EXPECT_EQ(s->countCheat, 3);
}

TEST_F(SettingsScreen, TheSensitivityPreviewsWriteNoOption) {
    UI_Setting* s = Open();
    Press("Tabs/Controls");
    Press("PreviewType/PreviewTouch1");
    EXPECT_TRUE(ui.shown("UI_touchHandleSensitivityRoot"));
    EXPECT_FALSE(ui.shown("UI_buttonHandleSensitivityRoot"));
    // The option is noted before the preview slider moves to its end, so the label and the arrow
    // may change while this value must not.
    const float stored = setting->touchHandleSensitivity;
    s->UI_touchHandleSensitivity->SetValue(1);
    EXPECT_EQ(ui.text("UI_touchHandleSensitivityLabel"), "20");
    EXPECT_FLOAT_EQ(s->UI_controllerTouch1_ArrowLeftRight->width(), 31);
    EXPECT_FLOAT_EQ(setting->touchHandleSensitivity, stored);
    Press("PreviewType/PreviewTilt2");
    EXPECT_TRUE(ui.shown("UI_accelerometerSensitivityRoot"));
    EXPECT_FLOAT_EQ(s->UI_controllerReverseRoot->localPosition().y, UI_Setting::CONTROLLER_REVERSE_ROOT_Y_TILT);
    Press("UI_controllerReverseRoot/Mirrored");
    EXPECT_NEAR(s->UI_controllerAccelerometer1_Image->localEulerAngles().z, 15, 1e-3f);
    // The mirrored preview turns its picture by 15 degrees, but the reverse option keeps its value
    // of false.
    EXPECT_FALSE(setting->controllerReverse);
}

}  // namespace
