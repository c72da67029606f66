#pragma once
// The real game booted headless on a fresh store, as a new player starts it: the content that the
// executable registers, the boot scenes, and helpers to step until something shows and to press
// the real buttons by path.
#include "support/RaceFixture.h"

#include "content/audio/AudioControllerTemplate.h"
#include "content/controls/ControlTemplates.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "lobby/ui_lobby_processor.h"
#include "platform/network/Reachability.h"
#include "screens/UI_InGame_Main.h"
#include "screens/ZoreLoadingScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testsupport {

class BootedGame : public ::testing::Test {
protected:
    void SetUp() override {
        Vor::PlayerPrefs::Restart();  // the store in this world's folder
        platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        racefixture::RaceFixture::RegisterContent();
        content::RegisterControlTemplates();
        content::RegisterAudioControllerTemplate();
        content::RegisterScreenTemplates();
        content::RegisterRiderTemplates();
        content::RegisterBootScenes();
    }
    void TearDown() override {
        // Keys held, a gamepad plugged in: the next test starts with none.
        engine::Input::Reset();
        platform::Reachability::Clear();
        // The store is the process's: the next test starts from a new player's, as in a fresh run.
        Vor::PlayerPrefs::DeleteAll();
    }

    // Steps until the condition holds, at most `seconds` of frames; false when it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += world.frameTime()) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }
    static bool OverlayShown() {
        ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance();
        return loading && loading->rootBG && loading->rootBG->activeSelf();
    }
    static bool InScene(const std::string& name) {
        return engine::SceneManager::GetActiveScene().name() == name && !OverlayShown();
    }
    static ui_lobby_processor* Lobby() { return engine::FindObjectOfType<ui_lobby_processor>(); }
    static bool Shows(const engine::Ref<ui_lobby_kid>& kid) {
        ui_lobby_processor* lobby = Lobby();
        return lobby && kid && lobby->top() == kid.get() && !lobby->isOpening;
    }

    // The path of the first node named `name` below the node at `under` (in tree order).
    std::string PathBelow(const std::string& under, const std::string& name) {
        engine::GameObject* root = ui.find(under);
        if (!root) return under + "/" + name;
        std::function<engine::GameObject*(engine::Transform*)> search = [&](engine::Transform* t) -> engine::GameObject* {
            for (engine::Transform* child : t->children()) {
                if (child->gameObject()->name() == name) return child->gameObject();
                if (engine::GameObject* found = search(child)) return found;
            }
            return nullptr;
        };
        engine::GameObject* found = search(root->transform());
        return found ? engine::testing::UIDriver::PathOf(found) : under + "/" + name;
    }
    // Presses once the press would land (a panel may still be sliding in or a blocker up).
    void Press(const std::string& path, float wait = 5) {
        StepUntil([&] { return static_cast<bool>(ui.check(path)); }, wait);
        const auto r = ui.press(path);
        ASSERT_TRUE(r) << path << ": " << r.describe() << "\n" << ui.dump();
    }

    void Boot() {
        engine::SceneManager::LoadScene(content::FIRST_SCENE);
        CTime::instance();
        RunOnGameThread::instance();
        ASSERT_TRUE(StepUntil([] { return InScene("Lobby") && Lobby(); }, 15)) << "the boot reaches the lobby";
        ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->lobby); }, 3));
    }

    // From the lobby through RACE, the campaign and the map's first level, until its race shows.
    void RaceLevelOne() {
        Press("LobbyPanel/Bottom/RACE");
        ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->mode); }, 5));
        Press("CampaignMode/CampaignBtn");
        ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->map); }, 5));
        Press("MapPanel/Content/Levels/Level1");
        ASSERT_TRUE(StepUntil([] { return UI_InGame_Main::Instance() != nullptr && !OverlayShown(); }, 60)) << "level 1 loads";
    }

    engine::testing::TestWorld world;
    engine::testing::UIDriver ui{world};
};

struct Resolution {
    int width, height;
};

// The booted game on a screen of the test's parameter size; the screen is reset afterwards.
class BootedGameAt : public BootedGame, public ::testing::WithParamInterface<Resolution> {
protected:
    void SetUp() override {
        BootedGame::SetUp();
        engine::Screen::SetResolution(GetParam().width, GetParam().height, false);
    }
    void TearDown() override {
        engine::Screen::Reset();
        BootedGame::TearDown();
    }
};

// "1280x720": the name a parameterised test takes from its size.
inline std::string ResolutionName(const ::testing::TestParamInfo<Resolution>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace testsupport
