#pragma once
// A game booted headless from a fresh data folder to its lobby, driven by the real buttons: the
// player's campaign road (RACE, the modes, the season map's levels, the result's panels) and the
// steps and presses the lobby tests share.
#include "support/RaceFixture.h"

#include "content/audio/AudioControllerTemplate.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "foundation/CTime.h"
#include "foundation/EventDispatcher.h"
#include "foundation/RunOnGameThread.h"
#include "lobby/ChapterPanel.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/LuckyCardPanel.h"
#include "lobby/MapPanelV2.h"
#include "lobby/ui_lobby_processor.h"
#include "platform/network/Reachability.h"
#include "race/InGameManager.h"
#include "screens/UI_InGame_Main.h"
#include "screens/UI_InGame_Result.h"
#include "screens/ZoreLoadingScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>


namespace testsupport {

class BootedLobby : public ::testing::Test {
protected:
    using GameObject = engine::GameObject;

    void SetUp() override {
        Vor::PlayerPrefs::Restart();  // the store in this world's folder
        platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        racefixture::RaceFixture::RegisterContent();
        content::RegisterAudioControllerTemplate();
        content::RegisterScreenTemplates();
        content::RegisterRiderTemplates();
        content::RegisterBootScenes();
    }
    void TearDown() override {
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
        GameObject* root = ui.find(under);
        if (!root) return under + "/" + name;
        std::function<GameObject*(engine::Transform*)> search = [&](engine::Transform* t) -> GameObject* {
            for (engine::Transform* child : t->children()) {
                if (child->gameObject()->name() == name) return child->gameObject();
                if (GameObject* found = search(child)) return found;
            }
            return nullptr;
        };
        GameObject* found = search(root->transform());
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
        ASSERT_TRUE(StepUntil([] { return Lobby() && Shows(Lobby()->lobby); }, 3));
    }

    // On the season map of the right season: press the level, win the race, and go through the
    // result's panels back to the lobby.
    void RaceLevel(int level) {
        ASSERT_TRUE(StepUntil([] { return Lobby() && Shows(Lobby()->map); }, 5)) << "the season map before level " << level;
        MapPanelV2* map = Lobby()->mapPanelV2.get();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->currentChapter, (level - 1) / 7) << level;
        const int slot = (level - 1) % 7 + 1;
        EXPECT_EQ(ui.text("MapPanel/Content/Levels/Level" + std::to_string(slot) + "/Level"), "LEVEL " + std::to_string(level));
        Press("MapPanel/Content/Levels/Level" + std::to_string(slot));
        EXPECT_FALSE(LobbyMonitor::instance()->requestAdsBeforeRace) << "the pre-race interstitial is asked once";
        // The pre-race interstitial (when one is due) closes by itself; the race loads behind the overlay.
        ASSERT_TRUE(StepUntil([] { return UI_InGame_Main::Instance() != nullptr && !OverlayShown(); }, 60))
            << "level " << level << " reaches its race";
        ASSERT_NE(InGameManager::instance(), nullptr);
        EXPECT_EQ(GamePlaying::instance()->raceData.level, level);
        world.StepSeconds(4);  // the start signal
        EventDispatcherExtension::DispatchEvent(UI_InGame_Main::Instance(), 1000);  // win now
        ASSERT_TRUE(StepUntil([] { return engine::FindObjectOfType<UI_InGame_Result>() != nullptr; }, 10))
            << "the win opens the result after level " << level;
        ASSERT_TRUE(StepUntil([&] { return ui.shown("RewardPanel/Frame/NormalBottom/MissOut"); }, 30))
            << "the result's reward panel after level " << level;
        // No multiplier: the panel goes on to the next level (through the season's reward after a finale).
        world.StepSeconds(4);  // the panel's appearance
        // After the qualifying wins the lucky cards come over the panel: the free card, then CLAIM.
        if (ui.shown("LuckyCardPanel")) {
            Press("LuckyCardPanel/Cards/Card1/Buttons/Turn", 10);
            auto* cards = engine::FindObjectOfType<LuckyCardPanel>();
            ASSERT_TRUE(StepUntil([&] { return cards && cards->paidCount() == 1 && !cards->anyTurning(); }, 10));
            Press("LuckyCardPanel/Claim", 10);
            world.StepSeconds(0.5f);
        }
        Press("RewardPanel/Frame/NormalBottom/MissOut");
        if (level % 7 == 0) Press("ToNewSeason", 10);
        ASSERT_TRUE(StepUntil([] { return InScene("Lobby") && Lobby(); }, 30))
            << "back in the lobby after level " << level << "\n" << ui.dump();
        EXPECT_GE(GameData::instance()->numLevelUnlock, level + 1);
    }

    // The lobby may open with the rating prompt (at the levels that ask for a rating) over a newly
    // unlocked tournament's announcement; the player puts off the one and closes the other.
    void CloseAnnouncement() {
        world.StepSeconds(0.5f);  // the prompts fade in
        if (ui.shown("LaterButton")) Press("LaterButton");
        if (ui.shown("Popup New Tournament/Frame/Close")) Press("Popup New Tournament/Frame/Close");
    }

    // From the upgrade panel that the next level opens on, to the season map.
    void UpgradeToMap() {
        ASSERT_TRUE(StepUntil([] { return Lobby() && Shows(Lobby()->upgrade); }, 5)) << "the upgrade panel before the next race";
        CloseAnnouncement();
        Press(PathBelow("UpgradePanel", "Race"));
        world.StepSeconds(0.2f);
        // An under-powered bike is warned first; it races anyway.
        if (ui.shown("Upgrade Body/Play Anyway")) Press("Upgrade Body/Play Anyway");
    }

    engine::testing::TestWorld world;
    engine::testing::UIDriver ui{world};
};

}  // namespace testsupport
