// The options: defaults of a first run, the store round trip under their exact keys, values out of
// their enumerations, tutorials, resolution, and what Apply sets in the engine.
#include "PlayerStateFixture.h"

#include "data/GameSetting.h"
#include "engine/core/Application.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "foundation/AudioController.h"
#include "foundation/CTime.h"
#include "foundation/ScreenTool.h"
#include "race/DistanceLOD.h"
#include "vehicle/MotorbikeController.h"

#include <gtest/gtest.h>

namespace {

// Works on the shared GameSetting on top of the player-state fixture, which supplies the game
// data, the write counter and the captured warnings used below. Tests that need an untouched
// object, or one that remembers no device size, create their own.
class GameSettingTest : public PlayerStateTest {
protected:
    void SetUp() override {
        PlayerStateTest::SetUp();
        options = GameSetting::instance();
        ASSERT_NE(options, nullptr);
    }
    // The raw store has no notion of a category, so its keys need the same prefix that
    // PlayerPrefsTool puts in front.
    static std::string key(const std::string& name) { return std::string("[GameSetting] ") + name; }
    GameSetting* options = nullptr;
};

TEST_F(GameSettingTest, AFirstRunHasTheDefaultsAndSavesNothingBeforeLoad) {
    // The class's own starting values differ from the defaults in a few places.
    GameSetting fresh;
    EXPECT_EQ(fresh.controller, GameSetting::Controller::Touch2);
    EXPECT_TRUE(fresh.automaticDriving);

    const int before = writes();
    // Saving before the first load has to be ignored, otherwise the starting values of the class
    // would replace the options the player has stored.
    options->Save();
    EXPECT_EQ(writes(), before);
    EXPECT_FALSE(Vor::PlayerPrefs::HasKey(key("graphics")));

    // With an empty store, Load gives every option its first-run value. This is where Touch2 turns
    // into Button and automatic driving is switched off, so the starting values above must not be
    // taken for the defaults.
    options->Load();
    EXPECT_TRUE(options->loaded());
    EXPECT_TRUE(options->installRun);
    EXPECT_EQ(options->tutorial, 0);
    EXPECT_TRUE(options->showTotalInformation);
    EXPECT_EQ(options->showTotalInformationTab, 0);
    EXPECT_EQ(options->graphics, GameSetting::Graphics::High);
    EXPECT_EQ(options->camera, GameSetting::Camera::Medium);
    EXPECT_TRUE(options->drivingGuide);
    EXPECT_EQ(options->speedUnit, GameSetting::SpeedUnit::KPH);
    EXPECT_EQ(options->controller, GameSetting::Controller::Button);
    EXPECT_TRUE(options->controllerGuide);
    EXPECT_FLOAT_EQ(options->buttonHandleSensitivity, 6);
    EXPECT_FLOAT_EQ(options->buttonAcceleratorSensitivity, 6);
    EXPECT_FLOAT_EQ(options->touchHandleSensitivity, 6);
    EXPECT_FLOAT_EQ(options->touchAcceleratorSensitivity, 6);
    EXPECT_FLOAT_EQ(options->accelerometerSensitivity, 2);
    EXPECT_FALSE(options->controllerReverse);
    EXPECT_FLOAT_EQ(options->BGM(), 1);
    EXPECT_FLOAT_EQ(options->effect(), 1);
    EXPECT_EQ(options->language(), data->systemLanguage());
    EXPECT_EQ(options->country, "");
    EXPECT_EQ(options->setWorldRecordPublicProfileMessages[0], 0);
    EXPECT_EQ(options->setWorldRecordPublicProfileMessages[1], 0);
    EXPECT_FALSE(options->automaticDriving);
    EXPECT_FALSE(options->administratorUserAI);
    EXPECT_TRUE(options->adminMotorbikes.empty());
    EXPECT_FALSE(options->bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID);
    EXPECT_TRUE(options->downloadMillionBonus300Oil);
    EXPECT_TRUE(options->downloadTenMillionBonus1000Oil);
}

// The options are set away from their defaults, such as 4.5 instead of 6 for the touch handle, so
// that a key missing from Save or Load shows up as a default in the second object.
TEST_F(GameSettingTest, OptionsRoundTripUnderTheirKeys) {
    options->Load();
    options->installRun = false;
    options->tutorial = GameSetting::Race;
    options->graphics = GameSetting::Graphics::Low;
    options->camera = GameSetting::Camera::Wide;
    options->drivingGuide = false;
    options->controller = GameSetting::Controller::Accelerometer1;
    options->touchHandleSensitivity = 4.5f;
    options->accelerometerSensitivity = 3;
    options->controllerReverse = true;
    options->BGM(0.25f);
    options->effect(0.75f);
    options->language("Japanese");
    // Set after the language, so that a unit brought along by the language could not replace it.
    options->speedUnit = GameSetting::SpeedUnit::MPH;
    options->country = "Japan";
    options->setWorldRecordPublicProfileMessages = {2, 5};
    options->administratorUserAI = true;
    // The numbers are speed, torque, curve and brake offset in that order, as the checks after
    // reloading show.
    options->adminMotorbikes.push_back({"Kestrel Scout 125", 5, 1.5f, 2, 0.5f, nullptr});
    options->bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID = true;
    options->downloadMillionBonus300Oil = false;
    const int before = writes();
    options->Save();
    // The whole set of options is one write to the store, however many keys it has.
    EXPECT_EQ(writes(), before + 1);

    // The keys as other tools and older saves know them.
    EXPECT_EQ(Vor::PlayerPrefs::GetInt(key("graphics")), 1);
    // The fallback of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(Vor::PlayerPrefs::GetInt(key("installRun"), -1), 0);
    EXPECT_EQ(Vor::PlayerPrefs::GetString(key("language")), "Japanese");
    EXPECT_FLOAT_EQ(Vor::PlayerPrefs::GetFloat(key("BGM")), 0.25f);
    EXPECT_EQ(Vor::PlayerPrefs::GetInt(key("setWorldRecordPublicProfileMessages[1]")), 5);
    // A list is stored as its count plus one group of keys per entry, numbered from 0.
    EXPECT_EQ(Vor::PlayerPrefs::GetInt(key("adminMotorbikes.Count")), 1);
    EXPECT_EQ(Vor::PlayerPrefs::GetString(key("adminMotorbikes.0.companyModelName")), "Kestrel Scout 125");
    EXPECT_FLOAT_EQ(Vor::PlayerPrefs::GetFloat(key("adminMotorbikes.0.torque")), 1.5f);
    EXPECT_EQ(Vor::PlayerPrefs::GetInt(key("bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID")), 1);

    Vor::PlayerPrefs::Restart();
    // A second object is loaded, so the values checked below come from the store and not from the
    // memory of the first.
    GameSetting again;
    again.Load();
    EXPECT_FALSE(again.installRun);
    EXPECT_EQ(again.tutorial, GameSetting::Race);
    EXPECT_EQ(again.graphics, GameSetting::Graphics::Low);
    EXPECT_EQ(again.camera, GameSetting::Camera::Wide);
    EXPECT_FALSE(again.drivingGuide);
    EXPECT_EQ(again.controller, GameSetting::Controller::Accelerometer1);
    EXPECT_FLOAT_EQ(again.touchHandleSensitivity, 4.5f);
    EXPECT_FLOAT_EQ(again.accelerometerSensitivity, 3);
    EXPECT_TRUE(again.controllerReverse);
    EXPECT_FLOAT_EQ(again.BGM(), 0.25f);
    EXPECT_FLOAT_EQ(again.effect(), 0.75f);
    EXPECT_EQ(again.language(), "Japanese");
    EXPECT_EQ(again.speedUnit, GameSetting::SpeedUnit::MPH);
    EXPECT_EQ(again.country, "Japan");
    EXPECT_EQ(again.setWorldRecordPublicProfileMessages[0], 2);
    EXPECT_EQ(again.setWorldRecordPublicProfileMessages[1], 5);
    EXPECT_TRUE(again.administratorUserAI);
    ASSERT_EQ(again.adminMotorbikes.size(), 1u);
    EXPECT_EQ(again.adminMotorbikes[0].companyModelName, "Kestrel Scout 125");
    EXPECT_FLOAT_EQ(again.adminMotorbikes[0].speed, 5);
    EXPECT_FLOAT_EQ(again.adminMotorbikes[0].curve, 2);
    EXPECT_FLOAT_EQ(again.adminMotorbikes[0].brake, 0.5f);
    EXPECT_TRUE(again.bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID);
    EXPECT_FALSE(again.downloadMillionBonus300Oil);
}

TEST_F(GameSettingTest, AStoredSpeedUnitOverridesTheLanguagesUnit) {
    for (auto& l : data->localizeDatas)
        if (l.language == "Japanese") l.speedUnit = GameSetting::SpeedUnit::MPH;
    PlayerPrefsTool::category = "[GameSetting] ";
    PlayerPrefsTool::SetString("language", "Japanese");
    options->Load();
    EXPECT_EQ(options->speedUnit, GameSetting::SpeedUnit::MPH) << "the language brings its unit";

    // The category is shared by every user of PlayerPrefsTool, so it is set again before each
    // direct write.
    PlayerPrefsTool::category = "[GameSetting] ";
    // KPH is stored as 0, and a stored 0 has to count as a choice of the player rather than as a
    // missing value.
    PlayerPrefsTool::SetInt("speedUnit", 0);
    options->Load();
    EXPECT_EQ(options->speedUnit, GameSetting::SpeedUnit::KPH) << "the stored unit wins";
}

TEST_F(GameSettingTest, StoredValuesOutsideTheirEnumerationsKeepTheDefaultWithALogLine) {
    struct Case {
        const char* name;
        int stored;
        bool kept;
    };
    // Both sides of the limits are tried: controller and camera accept 4 but not 5, graphics
    // accepts 0 but not 4, and the speed unit accepts 1 but not 2. Negative numbers are refused as
    // well.
    const Case cases[] = {
        {"controller", 5, false}, {"controller", -1, false}, {"controller", 4, true},
        {"graphics", 4, false},   {"graphics", -3, false},   {"graphics", 0, true},
        {"camera", 5, false},     {"camera", 4, true},       {"speedUnit", 2, false},
        {"speedUnit", 1, true},
    };
    for (const Case& c : cases) {
        // Store and warnings are emptied for each case, so neither an earlier value nor an earlier
        // log line can count for this one.
        Vor::PlayerPrefs::DeleteAll();
        PlayerPrefsTool::category = "[GameSetting] ";
        PlayerPrefsTool::SetInt(c.name, c.stored);
        warnings.clear();
        options->Load();
        const int value = std::string(c.name) == "controller" ? static_cast<int>(options->controller)
                          : std::string(c.name) == "graphics" ? static_cast<int>(options->graphics)
                          : std::string(c.name) == "camera"   ? static_cast<int>(options->camera)
                                                              : static_cast<int>(options->speedUnit);
        // The defaults as numbers: High is 3, Medium camera is 1, and controller and speed unit
        // start at 0.
        const int defaults = std::string(c.name) == "graphics" ? 3 : std::string(c.name) == "camera" ? 1 : 0;
        EXPECT_EQ(value, c.kept ? c.stored : defaults) << c.name << " " << c.stored;
        EXPECT_EQ(CountLog(std::string("stored ") + c.name), c.kept ? 0 : 1) << c.name << " " << c.stored;
    }
}

// Each tutorial is one bit, and asking about it also marks it as shown, so the question is not
// free of side effects. A call that is not meant to show the tutorial must not use IsTutorial.
TEST_F(GameSettingTest, TutorialsAreShownOnce) {
    options->Load();
    EXPECT_TRUE(options->IsTutorial(GameSetting::Race));
    EXPECT_FALSE(options->IsTutorial(GameSetting::Race));
    EXPECT_FALSE(options->IsTutorial(GameSetting::Lobby | GameSetting::Race)) << "one of the two was shown";
    // The combined question before this one was refused because the race tutorial had been shown,
    // and it left the lobby bit alone. That is why the lobby tutorial is still due here.
    EXPECT_TRUE(options->IsTutorial(GameSetting::Lobby));
    EXPECT_EQ(options->tutorial, GameSetting::Lobby | GameSetting::Race);
    // Marked in memory; the store has it after the next save.
    EXPECT_FALSE(Vor::PlayerPrefs::HasKey(key("tutorial")));
    options->Save();
    EXPECT_EQ(Vor::PlayerPrefs::GetInt(key("tutorial")), 3);
}

TEST_F(GameSettingTest, ResolutionKeepsTheDeviceAspect) {
    struct Case {
        int deviceW, deviceH, askW, askH, wantW, wantH;
    };
    // The size shrinks when both device sides are larger than asked, by the ratio that shrinks
    // less. For 2400 x 1080 the ratios are 0.53 and 0.67, so 0.67 is used and gives 1600 x 720;
    // for 1600 x 1200 they are 0.8 and 0.6, which gives 1280 x 960.
    const Case cases[] = {
        {2400, 1080, 1280, 720, 1600, 720},   // the height shrinks less
        {1280, 720, 1280, 720, 1280, 720},    // no side is larger: kept
        {2560, 1440, 1920, 1080, 1920, 1080}, // same aspect
        {1080, 2400, 1280, 720, 1080, 2400},  // only one side larger: kept
        {1600, 1200, 1280, 720, 1280, 960},   // the width shrinks less
    };
    for (const Case& c : cases) {
        // The device is the window; a resolution asked before does not count as its size.
        engine::Screen::SetWindowSize(c.deviceW, c.deviceH);
        engine::Screen::SetResolution(640, 480, false);
        // A new object per case, because the device size is remembered from the first call on.
        GameSetting fresh;
        fresh.ChangeResolution(c.askW, c.askH);
        EXPECT_EQ(engine::Screen::width(), c.wantW) << c.deviceW << "x" << c.deviceH;
        EXPECT_EQ(engine::Screen::height(), c.wantH) << c.deviceW << "x" << c.deviceH;
        EXPECT_EQ(ScreenTool::width, c.wantW);
        EXPECT_EQ(ScreenTool::height, c.wantH);
        EXPECT_EQ(fresh.deviceResolutionWidth(), c.deviceW);
    }
    // Later calls scale from the size remembered at the first one, not from a resized window.
    engine::Screen::SetWindowSize(2400, 1080);
    GameSetting fresh;
    fresh.ChangeResolution(1280, 720);
    engine::Screen::SetWindowSize(800, 600);
    // Scaled from the remembered 2400 x 1080: the height is not larger than the 1080 asked for, so
    // that size is kept. The 800 x 600 window would have given a different result.
    fresh.ChangeResolution(1920, 1080);
    EXPECT_EQ(engine::Screen::width(), 2400);
    EXPECT_EQ(engine::Screen::height(), 1080);
}

// The render size follows the window the game runs in: a 1280 x 720 window renders 1280 x 720 at
// every graphics level, a larger one is scaled down as the level asks.
TEST_F(GameSettingTest, TheRenderSizeFollowsTheWindowAtEveryGraphicsLevel) {
    struct Case {
        int windowW, windowH;
        GameSetting::Graphics graphics;
        int width, height;
    };
    // The three lower levels ask for 1280 x 720 and High for 1920 x 1080. A window smaller than
    // that, such as 1024 x 600, is not scaled up.
    const Case cases[] = {
        {1280, 720, GameSetting::Graphics::VeryLow, 1280, 720}, {1280, 720, GameSetting::Graphics::Low, 1280, 720},
        {1280, 720, GameSetting::Graphics::Medium, 1280, 720},  {1280, 720, GameSetting::Graphics::High, 1280, 720},
        {2560, 1440, GameSetting::Graphics::Medium, 1280, 720}, {2560, 1440, GameSetting::Graphics::High, 1920, 1080},
        {2400, 1080, GameSetting::Graphics::Low, 1600, 720},    {1024, 600, GameSetting::Graphics::High, 1024, 600},
    };
    for (const Case& c : cases) {
        engine::Screen::Reset();  // the 1920 x 1080 design size is requested until the game asks
        engine::Screen::SetWindowSize(c.windowW, c.windowH);
        GameSetting fresh;
        fresh.graphics = c.graphics;
        fresh.Apply();
        EXPECT_EQ(engine::Screen::width(), c.width) << c.windowW << "x" << c.windowH << " " << static_cast<int>(c.graphics);
        EXPECT_EQ(engine::Screen::height(), c.height) << c.windowW << "x" << c.windowH << " " << static_cast<int>(c.graphics);
    }
}

TEST_F(GameSettingTest, ApplySetsQualityResolutionAndFramePacing) {
    struct Case {
        GameSetting::Graphics graphics;
        int quality, width, height;
    };
    // Medium and High share quality level 8 and differ in resolution alone. A value outside the
    // enumeration, here 9, is treated like High.
    const Case cases[] = {
        {GameSetting::Graphics::VeryLow, 6, 1280, 720},
        {GameSetting::Graphics::Low, 7, 1280, 720},
        {GameSetting::Graphics::Medium, 8, 1280, 720},
        {GameSetting::Graphics::High, 8, 1920, 1080},
        {static_cast<GameSetting::Graphics>(9), 8, 1920, 1080},
    };
    for (const Case& c : cases) {
        // The window is larger than both resolutions, so the size shows which one was asked for.
        // The lines after it set pacing and level of detail to other values than expected, so that
        // Apply has to write them.
        engine::Screen::SetWindowSize(2560, 1440);
        engine::Application::SetTargetFrameRate(-1);
        engine::QualitySettings::SetVSyncCount(1);
        DistanceLOD::beginLevel = 2;
        GameSetting fresh;
        fresh.graphics = c.graphics;
        fresh.Apply();
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.quality) << static_cast<int>(c.graphics);
        EXPECT_EQ(engine::Screen::width(), c.width);
        EXPECT_EQ(engine::Screen::height(), c.height);
        EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
        EXPECT_EQ(engine::Application::targetFrameRate(), 60);
        EXPECT_EQ(DistanceLOD::beginLevel, 0);
        EXPECT_NEAR(CTime::frameRateLimit(), 15.0f, 1e-3f);
        // The longest allowed step is the inverse of the frame rate limit, 1 / 15 s, so the two
        // have to be changed together.
        EXPECT_NEAR(CTime::maximumAllowedTimestep(), 1.0f / 15.0f, 1e-6f);
    }
}

// The touch values are raised by 2 for use in the race, 6 to 8 and 3 to 5. The accelerometer
// follows another scale, where 1 stays 1 and 2 becomes 1.167.
TEST_F(GameSettingTest, SensitivitiesAsTheControlsUseThem) {
    options->touchHandleSensitivity = 6;
    options->touchAcceleratorSensitivity = 3;
    EXPECT_FLOAT_EQ(options->inGameTouchHandleSensitivity(), 8);
    EXPECT_FLOAT_EQ(options->inGameTouchAcceleratorSensitivity(), 5);
    options->accelerometerSensitivity = 1;
    EXPECT_FLOAT_EQ(options->inGameAccelerometerSensitivity(), 1);
    options->accelerometerSensitivity = 2;
    EXPECT_FLOAT_EQ(options->inGameAccelerometerSensitivity(), 1.167f);
}

TEST_F(GameSettingTest, VolumesReachTheirSoundCategories) {
    AudioController* audio = AudioController::instance();
    ASSERT_NE(audio, nullptr);
    // The categories are addressed by position, music at 0 and effects at 1, so their order in the
    // controller matters and both have to exist.
    ASSERT_GE(audio->categorys.size(), 2u);
    options->BGM(0.3f);
    options->effect(0.6f);
    EXPECT_FLOAT_EQ(audio->categorys[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(audio->categorys[1].volume, 0.6f);
    options->Load();  // the defaults go through the properties too
    EXPECT_FLOAT_EQ(audio->categorys[0].volume, 1);
    EXPECT_FLOAT_EQ(audio->categorys[1].volume, 1);
}

TEST_F(GameSettingTest, AdminOffsetsAreAddedToTheMatchingBikeOnly) {
    MotorbikeData& scout = data->motorbikeDatas[0];
    MotorbikeData& street = data->motorbikeDatas[1];
    // Named after the first bike of the game data, since the offsets are matched by that name. An
    // unknown name gives null.
    options->adminMotorbikes.push_back({scout.companyModelName(), 4, 2, 1.5f, 3, nullptr});
    ASSERT_NE(options->FindAdminMotorbike(scout.companyModelName()), nullptr);
    EXPECT_EQ(options->FindAdminMotorbike("No Such Bike"), nullptr);

    auto* bike = engine::GameObject::Create("Scout")->AddComponent<MotorbikeController>();
    bike->data = &scout;
    // Starts at 1 so that adding can be told from replacing: 1 plus the offset of 2 has to give 3.
    bike->torqueOffset1 = 1;
    options->AddAdminMotorbike(bike);
    EXPECT_FLOAT_EQ(bike->speed.topOffset1, 4);
    EXPECT_FLOAT_EQ(bike->torqueOffset1, 3);
    // The curve offset of 1.5 is multiplied by 10 on its way to the bike, unlike the other three,
    // which are taken as they are.
    EXPECT_FLOAT_EQ(bike->curveResistanceOffset1, 15) << "the curve counts in shop units";
    EXPECT_FLOAT_EQ(bike->brakeTorqueOffset1, 3);

    auto* other = engine::GameObject::Create("Street")->AddComponent<MotorbikeController>();
    other->data = &street;
    // This bike has no entry of its own, so its offsets stay at 0. The call also covers the
    // overload that takes a reference.
    options->AddAdminMotorbike(*other);
    EXPECT_FLOAT_EQ(other->speed.topOffset1, 0);
    EXPECT_FLOAT_EQ(other->curveResistanceOffset1, 0);
    // The cast selects the pointer overload, which has to accept null and return without doing
    // anything.
    options->AddAdminMotorbike(static_cast<MotorbikeController*>(nullptr));
}

}  // namespace
