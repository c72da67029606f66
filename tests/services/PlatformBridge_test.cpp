// The phone-platform helpers on the desktop bridge: which thread runs what, the clipboard, the
// permission answers, shares and gallery refreshes kept to the data folder, the restart, the notice.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "foundation/RunOnGameThread.h"
#include "platform/bridge/Bridge.h"
#include "platform/settings/Settings.h"
#include "services/AndroidPermissionsManager.h"
#include "services/AndroidTool.h"
#include "services/IOSControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

// Runs the phone helpers against a fresh desktop bridge for each test. Work given to the bridge
// runs on its own thread and comes back through the main-thread queue, so a test first waits with
// Flush or steps the world, and only then reads the result. The bridge instance, the restart
// request and the settings are shared by the whole process, which is why TearDown puts all three
// back.
class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is obtained on the test's own thread before the bridge is installed, so it is
        // there before any answer can be posted to it.
        RunOnGameThread::instance();
        platform::Bridge::SetInstance(bridge);
    }
    void TearDown() override {
        platform::Bridge::SetInstance(nullptr);
        platform::Bridge::ClearRestart();
        // Drops the scripted permission answers a test has set, which would otherwise reach later
        // tests.
        platform::Settings::Reload();
    }
    engine::testing::TestWorld world;
    std::shared_ptr<platform::DesktopBridge> bridge = std::make_shared<platform::DesktopBridge>();
};

TEST_F(Bridge, UiThreadWorkRunsOffTheMainThreadAndAFailureIsCaught) {
    std::thread::id ran;
    engine::testing::LogCapture log;
    // The throwing job goes first, so the second one also proves that the thread survived. An
    // exception leaving a thread's function would end the whole process.
    AndroidTool::runOnUiThread([] { throw std::runtime_error("boom"); });
    AndroidTool::runOnUiThread([&] { ran = std::this_thread::get_id(); });
    // Waits for both jobs. Before this, reading the thread id would race with the job that writes
    // it, and the job holds references to locals of this test.
    bridge->Flush();
    EXPECT_EQ(ran, bridge->uiThreadId());
    EXPECT_NE(ran, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(Bridge, TheClipboardIsSetOnTheMainThread) {
    ClipboardTool::text("race code 4242");
    bridge->Flush();
    EXPECT_EQ(platform::DesktopBridge::clipboardText(), "race code 4242");
    world.Step(2);  // the desktop's clipboard call runs on the main thread, headless it does nothing
    std::string seen;
    // An unknown service hands the callback a null pointer. The text starts out empty, so "none"
    // shows that the callback did run and was given null, not that it was skipped.
    AndroidTool::ProcessSystemService("NO_SUCH_SERVICE", [&](platform::SystemService* s) { seen = s ? s->name() : "none"; });
    bridge->Flush();
    EXPECT_EQ(seen, "none");
}

TEST_F(Bridge, PermissionAnswersReachTheCallerOnTheMainThread) {
    struct Case {
        const char* scripted;
        AndroidPermissionsManager::Result want;
    };
    const Case cases[] = {{"granted", AndroidPermissionsManager::Result::PermissionGranted},
                          {"denied", AndroidPermissionsManager::Result::PermissionDenied},
                          {"denied_forever", AndroidPermissionsManager::Result::PermissionDeniedAndDontAskAgain}};
    for (const Case& c : cases) {
        // The desktop bridge takes its answer from this setting, so each row scripts one outcome
        // for the same permission.
        platform::Settings::Set("bridge.permission.CAMERA", c.scripted);
        std::vector<AndroidPermissionsManager::Result> got;
        std::thread::id on;
        AndroidPermissionsManager::RequestPermission("CAMERA", [&](AndroidPermissionsManager::Result r) {
            got.push_back(r);
            on = std::this_thread::get_id();
        });
        // The answer arrives from another thread and is handed over during a world step, so the
        // loop alternates a short sleep with a step. It stops at the first answer and gives up
        // after 200 rounds, where the ASSERT below reports the missing one.
        for (int i = 0; i < 200 && got.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.Step();
        }
        ASSERT_EQ(got.size(), 1u) << c.scripted;
        EXPECT_EQ(got[0], c.want) << c.scripted;
        EXPECT_EQ(on, std::this_thread::get_id());
        // The direct check must agree with the answer. Both kinds of denial read as not granted.
        EXPECT_EQ(AndroidTool::CheckPermission("CAMERA"), c.want == AndroidPermissionsManager::Result::PermissionGranted);
    }
}

TEST(PermissionCallback, ADenialForGoodWithoutItsHandlerIsADenial) {
    AndroidPermissionsManager::Callback callback;
    std::vector<std::string> denied;
    // Only the plain denial has a handler. A permanent denial must then reach it, once and with
    // the permission's name, or a caller that knows only the plain one would wait without an
    // answer.
    callback._OnPermissionDenied.Add([&](std::string name) { denied.push_back(name); });
    callback.OnPermissionDeniedAndDontAskAgain("CAMERA");
    EXPECT_EQ(denied, std::vector<std::string>{"CAMERA"});
}

TEST_F(Bridge, SharesAndGalleryRefreshesTakeOnlyFilesInsideTheDataFolder) {
    const std::string inside = engine::Application::persistentDataPath() + "/shot.png";
    // The temporary stream closes at the end of this statement, so the file exists on disk before
    // it is shared. A path to a missing file is refused, as the loop below shows.
    std::ofstream(inside) << "png";
    AndroidTool::Share("Record", "My lap", inside, "image/png");
    AndroidTool::GalleryRefresh(inside);
    // An absolute path elsewhere, a path that begins with the data folder but climbs out of it, a
    // missing file inside the folder, and text that is no path. The second one shows that
    // comparing the beginning of the path is not enough.
    for (const std::string& outside : {std::string("/etc/passwd"), engine::Application::persistentDataPath() + "/../x.png",
                                       engine::Application::persistentDataPath() + "/missing.png", std::string("; rm -rf /")}) {
        AndroidTool::Share("Record", "My lap", outside, "image/png");
        AndroidTool::GalleryRefresh(outside);
    }
    const auto records = bridge->records();
    // Ten calls were made and two are recorded, so the eight with outside paths left no trace.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].operation, "share");
    EXPECT_EQ(records[0].arguments[3], "image/png");
    EXPECT_EQ(records[1].operation, "gallery_refresh");
    // A search limited to position 0 is a starts-with test: the gallery gets a file URI and not a
    // bare path.
    EXPECT_EQ(records[1].arguments[0].rfind("file://", 0), 0u);
}

TEST_F(Bridge, ARestartQuitsTheGameSoItSavesAndStartsAgain) {
    bool quitting = false;
    // Kept in a variable because the same delegate is needed again to remove it.
    auto handler = engine::Delegate<void()>([&] { quitting = true; });
    engine::Application::quitting().Add(handler);
    AndroidTool::Restart();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(platform::Bridge::restartRequested());
    // The restart only raises the two requests. The quitting handlers, where the game saves, run
    // when the quit is carried out, which the test does here by hand.
    engine::Application::NotifyQuitting();
    EXPECT_TRUE(quitting);
    // The handler refers to a local variable, so it must be gone before the test returns. The
    // reset after it clears the quit request for the tests that follow.
    engine::Application::quitting().Remove(handler);
    engine::Application::ResetForNewRun();
}

TEST_F(Bridge, ALaterNoticeGetsItsFullSecond) {
    auto* go = engine::GameObject::Create("IOSControl");
    auto* control = go->AddComponent<IOSControl>();
    auto* text = engine::GameObject::Create("Noti")->AddComponent<engine::Text>();
    control->textNoti = text;
    // One step lets the components start before the first message.
    world.Step();
    control->ShowMessage("one");
    world.StepSeconds(0.7f);
    control->ShowMessage("two");
    // 1.4 s after "one" but only 0.7 s after "two". A timer left over from the first message would
    // have hidden the text at 1.0 s.
    world.StepSeconds(0.7f);
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->text, "two");
    // Now 1.1 s after "two", so its own second is over and the text is hidden.
    world.StepSeconds(0.4f);
    EXPECT_FALSE(text->gameObject()->activeSelf());
    // The static pointer would otherwise outlive the component, which goes away with this test's
    // world.
    IOSControl::instance = nullptr;
}

}  // namespace
