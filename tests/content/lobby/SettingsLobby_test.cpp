// The options from a real boot, pressing the real buttons: the lobby's SETTINGS, a new control
// scheme, a music volume and a language, closed; the game started again from the same data folder
// comes back with them, and a race from the lobby is ridden on the chosen scheme (tilt 2: full
// throttle, steered by tilting, which the arrow keys do on a desktop).
#include "support/RaceFixture.h"

#include "content/audio/AudioControllerTemplate.h"
#include "content/controls/ControlTemplates.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "data/GameData.h"
#include "data/GameSetting.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Text.h"
#include "foundation/AudioController.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "lobby/ui_lobby_processor.h"
#include "platform/network/Reachability.h"
#include "race/InGameManager.h"
#include "screens/ControllerButton.h"
#include "screens/UI_InGame_Main.h"
#include "screens/UI_Setting.h"
#include "screens/ZoreLoadingScreen.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/UserInputController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace {

// StartRun writes this file and StoreBytes reads it, so the name must match the one the
// preferences use. The leading slash joins it to the data folder's path.
constexpr const char* kStoreFile = "/QuilPlayerPrefs.dat";

// The fixture can run the game twice within one test. The world and its driver are held by pointer
// so that StartRun can replace them, and the saved preferences travel between the runs as the
// bytes of the store file. Boot, Press and StepUntil then drive whichever run is current.
class SettingsFromTheLobby : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixing the network state keeps the boot independent of the machine's own connection. It
        // is set outside the world, so TearDown has to clear it.
        platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        StartRun();
    }
    void TearDown() override {
        platform::Reachability::Clear();
        Vor::PlayerPrefs::DeleteAll();
    }
    // A new run of the game on the data folder's store (`store`: the file's bytes, none for a
    // first start).
    void StartRun(const std::string* store = nullptr) {
        // The order matters: the driver refers to the world and goes first, then the world, and
        // the application is reset while neither exists.
        ui.reset();
        world.reset();
        engine::Application::ResetForNewRun();
        world = std::make_unique<engine::testing::TestWorld>();
        ui = std::make_unique<engine::testing::UIDriver>(*world);
        // The bytes must be on disk before the preferences restart on the next line. The stream is
        // a temporary, so it is closed and flushed at the end of this statement.
        if (store) std::ofstream(world->dataDir() + kStoreFile, std::ios::binary) << *store;
        Vor::PlayerPrefs::Restart();
        racefixture::RaceFixture::RegisterContent();
        content::RegisterAudioControllerTemplate();
        content::RegisterScreenTemplates();
        content::RegisterRiderTemplates();
        content::RegisterBootScenes();
        content::RegisterControlTemplates();
    }
    // A file that cannot be opened gives an empty string, which the test rejects before starting
    // the second run.
    std::string StoreBytes() const {
        std::ifstream in(world->dataDir() + kStoreFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The condition is tested before each step and once more when time runs out, so one that
    // already holds costs no frame and one met by the last step still counts.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += world->frameTime()) {
            if (done()) return true;
            world->Step();
        }
        return done();
    }
    // Beyond the scene and the overlay, this also wants the lobby panel on top and its opening
    // finished, so Boot needs no extra settling time.
    static bool InLobby() {
        ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance();
        const bool overlay = loading && loading->rootBG && loading->rootBG->activeSelf();
        ui_lobby_processor* lobby = engine::FindObjectOfType<ui_lobby_processor>();
        return engine::SceneManager::GetActiveScene().name() == std::string("Lobby") && !overlay && lobby &&
               lobby->top() == lobby->lobby.get() && !lobby->isOpening;
    }
    void Boot() {
        engine::SceneManager::LoadScene(content::FIRST_SCENE);
        CTime::instance();
        RunOnGameThread::instance();
        ASSERT_TRUE(StepUntil(InLobby, 15)) << "the boot reaches the lobby";
    }
    // It waits up to `wait` seconds for the control to become pressable. The outcome of the wait
    // is ignored because the press itself then reports why it failed. No frames are stepped
    // afterwards, so callers wait for the effect themselves.
    void Press(const std::string& path, float wait = 5) {
        StepUntil([&] { return static_cast<bool>(ui->check(path)); }, wait);
        const auto r = ui->press(path);
        ASSERT_TRUE(r) << path << ": " << r.describe() << "\n" << ui->dump();
    }
    // This only posts the event; the caller has to step the world for the game to act on it.
    static void Key(engine::KeyCode key, bool down) {
        engine::InputEvent e;
        e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        e.key = key;
        engine::Input::Post(e);
    }
    std::unique_ptr<engine::testing::TestWorld> world;
    std::unique_ptr<engine::testing::UIDriver> ui;
};

TEST_F(SettingsFromTheLobby, ChosenOptionsSurviveARestartAndTheRaceRidesOnTheChosenScheme) {
    Boot();
    GameSetting* setting = GameSetting::instance();
    ASSERT_EQ(setting->controller, GameSetting::Controller::Button) << "a new player starts on the buttons";
    Press("LobbyPanel/Side/SETTINGS");
    ASSERT_TRUE(StepUntil([&] { return ui->shown("UI_Setting/Close"); }, 2));
    EXPECT_FALSE(ui->shown("LobbyPanel/Bottom/RACE")) << "the lobby hides behind the options";
    Press("Tabs/Controls");
    Press("ControllerPage/Scheme3");
    EXPECT_EQ(setting->controller, GameSetting::Controller::Accelerometer2);
    Press("Tabs/Audio");
    Press("AudioPage/Music");  // the middle of the bar
    // A press on the middle of the bar should give one half, with a small margin for where the
    // press lands.
    EXPECT_NEAR(setting->BGM(), 0.5f, 0.02f);
    // The exact value is kept because the checks after the restart allow a difference of only
    // 0.000001.
    const float music = setting->BGM();
    EXPECT_NEAR(AudioController::instance()->categorys[0].volume, music, 1e-6f) << "the music takes the volume at once";
    Press("Tabs/User");
    Press("UserPage/Languages/German");
    EXPECT_EQ(setting->language(), "German");
    Press("UI_Setting/Close");
    ASSERT_TRUE(StepUntil([&] { return ui->shown("LobbyPanel/Bottom/RACE"); }, 2)) << "the lobby is back";

    // The game again, from its saved data.
    const std::string store = StoreBytes();
    ASSERT_FALSE(store.empty());
    StartRun(&store);
    Boot();
    // The earlier pointer belongs to the run that has ended, so the settings are fetched again.
    setting = GameSetting::instance();
    EXPECT_EQ(setting->controller, GameSetting::Controller::Accelerometer2);
    EXPECT_NEAR(setting->BGM(), music, 1e-6f);
    EXPECT_NEAR(AudioController::instance()->categorys[0].volume, music, 1e-6f);
    EXPECT_EQ(setting->language(), "German");
    Press("LobbyPanel/Side/SETTINGS");
    ASSERT_TRUE(StepUntil([&] { return ui->shown("UI_Setting/Close"); }, 2));
    auto* options = engine::FindObjectOfType<UI_Setting>();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->imgController3->selected());
    EXPECT_FALSE(options->imgController1->selected());
    // The cast cuts off the fraction, so a volume of 0.497 is expected to read 49%.
    EXPECT_EQ(options->textMusicVolume->text, std::to_string(static_cast<int>(music * 100)) + "%");
    // The first run left the options by Close; this one leaves by BACK, which must return to the
    // lobby too.
    Press("UI_Setting/BACK");
    ASSERT_TRUE(StepUntil([&] { return ui->shown("LobbyPanel/Bottom/RACE"); }, 2));

    // A race from the lobby: the season map's first level.
    Press("LobbyPanel/Bottom/RACE");
    Press("CampaignMode/CampaignBtn");
    Press("MapPanel/Content/Levels/Level1");
    ASSERT_TRUE(StepUntil([] { return UI_InGame_Main::Instance() != nullptr; }, 60)) << "the race opens";
    world->StepSeconds(4);  // the start signal
    InGameManager* race = InGameManager::instance();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(race->userLink);
    // The cast gives null if the player's link is driven by some other kind of input.
    auto* input = dynamic_cast<UserInputController*>(race->userLink->input.get());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->controller(), static_cast<int>(GameSetting::Controller::Accelerometer2));
    MotorbikeController* bike = race->userLink->motorbike.get();
    ASSERT_NE(bike, nullptr);
    // No key held: tilt 2 gives full throttle.
    world->StepSeconds(3);
    const float cruising = bike->speed.now;
    EXPECT_GT(cruising, 30) << "km/h";
    // The arrow keys tilt the device: the bike steers left, then right (briefly, at racing speed,
    // so it stays clear of the walls).
    Key(engine::KeyCode::LeftArrow, true);
    world->StepSeconds(0.4f);
    const float left = bike->handle.now;
    // The release and the next key are posted with no step between them, so the steering goes
    // directly from left to right.
    Key(engine::KeyCode::LeftArrow, false);
    Key(engine::KeyCode::RightArrow, true);
    // The largest value over the following 0.8 seconds is kept, so the check does not depend on
    // the moment at which the bike leans furthest right.
    float right = bike->handle.now;
    for (int i = 0; i < 8; ++i) {
        world->StepSeconds(0.1f);
        right = std::max(right, bike->handle.now);
    }
    Key(engine::KeyCode::RightArrow, false);
    EXPECT_LT(left, -0.1f);
    // The swing is measured from the left reading: with left at -0.2, the right value must pass
    // 0.1.
    EXPECT_GT(right, left + 0.3f);
}

}  // namespace
