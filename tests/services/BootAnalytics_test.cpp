// Analytics over a real boot: the tracker made by the first scene reports the loading screen once
// the backend is ready, under the saved device id, the same on the next start.
#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTestScene.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "data/GameData.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "platform/analytics/AnalyticsBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/remoteconfig/RemoteConfigBackend.h"
#include "screens/ZoreLoadingScreen.h"
#include "services/TrackerController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// Everything but the dropped count is read back from the backend's own file, so an entry here
// means the event or id was really written, not merely sent.
struct BootRun {
    std::vector<std::string> events;  // "name|action_name"
    std::vector<std::string> userIds;
    // Counted in the log, since an event that was dropped leaves nothing in the backend's file.
    int droppedLines = 0;
};

// The folder is emptied only before and after a test, so two calls of Start within one test see
// the same saved data. That is what lets the test compare a first start with a second.
class BootAnalytics : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("motorace-boot-analytics-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Both instances are static and would outlast the test, so they are let go before the
        // folder they were given is deleted.
        platform::AnalyticsBackend::SetInstance(nullptr);
        platform::RemoteConfigBackend::SetInstance(nullptr);
        std::filesystem::remove_all(dir);
    }

    // One start of the game from the first scene to the lobby, in a world of its own over the same
    // data folder; the backend answers that it is ready `readyAfter` seconds in.
    BootRun Start(float readyAfter) {
        BootRun run;
        engine::testing::TestWorld world;
        // The paths are set before the prefs restart and before any scene loads, so the whole boot
        // works over the fixture's folder.
        engine::Application::SetPersistentDataPath(dir.string());
        platform::PlayerPrefs::SetFolder(dir.string());
        Vor::PlayerPrefs::Restart();
        std::vector<std::function<void()>> pending;
        platform::JsonLinesAnalyticsBackend::Options options;
        options.folder = dir.string();
        // Work is parked instead of run, which lets the loop below decide when the backend becomes
        // ready. The lambda refers to the local list, so the backend must not be given work after
        // Start returns.
        options.executor = [&pending](std::function<void()> work) { pending.push_back(std::move(work)); };
        auto backend = std::make_shared<platform::JsonLinesAnalyticsBackend>(options);
        platform::AnalyticsBackend::SetInstance(backend);
        platform::FileRemoteConfigBackend::Options remote;
        remote.folder = dir.string();
        // The remote config work is thrown away, so nothing from that side takes part in the boot.
        remote.executor = [](std::function<void()>) {};
        platform::RemoteConfigBackend::SetInstance(std::make_shared<platform::FileRemoteConfigBackend>(remote));

        content::RegisterAudioControllerTemplate();
        content::RegisterScreenTemplates();
        content::RegisterBootScenes();
        BikeTestScene::Register();
        content::RegisterRiderTemplates();
        engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
        // Capturing starts before the first scene loads, so lines logged while it loads are
        // counted too.
        engine::testing::LogCapture log;
        engine::SceneManager::LoadScene(content::FIRST_SCENE);
        CTime::instance();
        RunOnGameThread::instance();

        float t = 0;
        // The active scene alone is not enough: the loading screen can still cover the lobby, so
        // its background must be switched off as well. A missing loading screen counts as not
        // there yet.
        auto inLobby = [] {
            if (engine::SceneManager::GetActiveScene().name() != "Lobby") return false;
            ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance();
            return loading && loading->rootBG && !loading->rootBG->activeSelf();
        };
        // Ten seconds of game time is the limit, so a boot that gets stuck ends in the failed
        // check after the loop instead of hanging.
        while (!inLobby() && t < 10) {
            world.Step();
            t += world.frameTime();
            // The time is added before this test, so with readyAfter 0 the work runs right after
            // the first step, while with 0.25 it is held until the frame times add up to that.
            if (t >= readyAfter && !pending.empty()) {
                // The list is moved out first because running the work may queue more. That goes
                // into the emptied list for a later pass, and the loop never walks a vector that
                // is growing.
                auto work = std::move(pending);
                pending.clear();
                for (auto& w : work) w();
                RunOnGameThread::instance()->Drain();
            }
        }
        EXPECT_TRUE(inLobby());
        // Flushed before reading, or events still held by the backend would be missing from the
        // counts.
        backend->Flush();
        std::ifstream in(backend->filePath());
        std::string text;
        while (std::getline(in, text)) {
            if (text.empty()) continue;
            const auto line = nlohmann::json::parse(text);
            if (line["kind"] == "user_id") run.userIds.push_back(line["value"]);
            if (line["kind"] == "event") {
                // The parsed line is const, and a const lookup needs its key to exist, hence the
                // check first. An event without an action is kept as its name and a bare bar, such
                // as "x|".
                std::string action = line["parameters"].contains("action_name") ? line["parameters"]["action_name"] : "";
                run.events.push_back(line["name"].get<std::string>() + "|" + action);
            }
        }
        run.droppedLines = log.Count("\"loading_screen\" is dropped");
        EXPECT_EQ(log.Count("no tracker controller"), 0);
        // Only the event file goes, so the next start counts its own events alone while the saved
        // id stays in the folder.
        std::filesystem::remove(backend->filePath());
        platform::AnalyticsBackend::SetInstance(nullptr);
        return run;
    }

    std::filesystem::path dir;
};

TEST_F(BootAnalytics, TheLoadingScreenReachesTheBackendUnderTheSameUserOnEveryStart) {
    // The backend is ready before the loading screen starts: both its events arrive.
    const BootRun first = Start(0);
    // A hard stop, because front() on an empty vector is undefined.
    ASSERT_FALSE(first.events.empty());
    EXPECT_EQ(first.events.front(), "loading_screen|_start");
    EXPECT_NE(std::find(first.events.begin(), first.events.end(), "loading_screen|_finish"), first.events.end());
    EXPECT_EQ(first.droppedLines, 0);
    ASSERT_EQ(first.userIds.size(), 1u);
    EXPECT_EQ(first.userIds[0].size(), 40u);

    // Ready a quarter second in, as the desktop backend is: the start is dropped, and said to be.
    const BootRun second = Start(0.25f);
    // An event sent before the backend is ready is lost, not queued: no start arrives later, and
    // the one dropped line accounts for it.
    EXPECT_EQ(std::count(second.events.begin(), second.events.end(), "loading_screen|_start"), 0);
    EXPECT_EQ(std::count(second.events.begin(), second.events.end(), "loading_screen|_finish"), 1);
    EXPECT_EQ(second.droppedLines, 1);
    ASSERT_EQ(second.userIds.size(), 1u);
    // The two runs share nothing but the folder, so equal ids mean the id was saved and read back.
    EXPECT_EQ(second.userIds[0], first.userIds[0]);
}

}  // namespace
