#pragma once
// What the booted-lobby tests share: a headless world and its UI driver, stepping until something
// holds, the lobby's panel stack, presses that wait until they would land, and the boot itself.
#include "content/scenes/BootScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "lobby/ui_lobby_processor.h"
#include "screens/ZoreLoadingScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace bootedlobby {

class BootedLobby : public ::testing::Test {
protected:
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
    // Presses once the press would land (a panel may still be sliding in or a blocker up).
    void Press(const std::string& path, float wait = 5) {
        StepUntil([&] { return static_cast<bool>(ui.check(path)); }, wait);
        const auto r = ui.press(path);
        ASSERT_TRUE(r) << path << ": " << r.describe() << "\n" << ui.dump();
    }
    // From the first scene to the lobby panel.
    void Boot() {
        engine::SceneManager::LoadScene(content::FIRST_SCENE);
        CTime::instance();
        RunOnGameThread::instance();
        ASSERT_TRUE(StepUntil([] { return InScene("Lobby") && Lobby(); }, 15)) << "the boot reaches the lobby";
        ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->lobby); }, 3));
    }

    engine::testing::TestWorld world;
    engine::testing::UIDriver ui{world};
};

}  // namespace bootedlobby
