#pragma once
// A lobby without its panel stack: the ad layer (simulated networks), the shipped player state, the
// game manager with its overlays and connection popup, analytics written to a folder, and a canvas
// to build the race-mode, season and map panels on.
#include "services/AdTestRig.h"
#include "support/AnalyticsCapture.h"

#include "content/scenes/BootScenes.h"
#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/TheToast.h"
#include "platform/network/Reachability.h"
#include "screens/ZoreLoadingScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class LobbyMapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig = std::make_unique<adtest::AdRig>(adtest::Units{"", "inter-unit-0001", ""});
        Vor::PlayerPrefs::Restart();
        platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        ResetLobbyRequests();
        data = GameData::instance();
        data->Load();
        manager = content::BuildGameManager();
        analytics = std::make_unique<testsupport::AnalyticsCapture>(world());
        canvas = engine::UIFactory::NewCanvas("Lobby Canvas");
        driver = std::make_unique<engine::testing::UIDriver>(world());
        GamePlaying::instance()->realRaceData = nullptr;
        // Race scenes are not part of these tests: a switched-off loading screen takes a started race
        // and loads nothing, so the lobby objects stay.
        auto* loading = engine::GameObject::Create("ZoreLoadingScreen")->AddComponent<ZoreLoadingScreen>();
        loading->SetEnabled(false);
        MakeToast();
        world().Step();
    }
    void TearDown() override {
        platform::Reachability::Clear();
    }

    static void ResetLobbyRequests() {
        LobbyMonitor* m = LobbyMonitor::instance();
        m->requestRaceUpgrade = m->tournamentToRace = m->tournamentPopupRaceRequest = false;
        m->newTournamentAvailable = m->requestAdsBeforeRace = false;
    }

    engine::testing::TestWorld& world() { return rig->world; }

    // The lobby's message box, as the lobby builds it: a canvas over the panels.
    void MakeToast() {
        engine::Canvas* canvas = engine::UIFactory::NewCanvas("The Toast");
        canvas->sortingOrder = 450;
        engine::GameObject* go = canvas->gameObject();
        go->SetActive(false);
        engine::RectTransform* body = engine::UIFactory::NewNode("Body", canvas->transform(), engine::UIPlace::Fill());
        engine::UIFactory::NewImage("Dim", body->transform(), engine::UIPlace::Fill(), engine::Color(0, 0, 0, 0.6f));
        auto* toast = go->AddComponent<TheToast>();
        toast->toastBody = body->gameObject();
        toast->toastMainFrame = body->transform();
        toast->title = engine::UIFactory::NewText("Title", body->transform(), engine::UIPlace::At({0.5f, 0.8f}, {}, {800, 60}), "");
        toast->content = engine::UIFactory::NewText("Content", body->transform(), engine::UIPlace::At({0.5f, 0.5f}, {}, {800, 160}), "");
        engine::Button* ok = engine::UIFactory::NewButton("OK", body->transform(), engine::UIPlace::At({0.5f, 0.2f}, {}, {300, 90}), "");
        toast->okBtn = ok;
        toast->btnText = ok->GetComponentInChildren<engine::Text>(true);
        go->SetActive(true);
    }
    // The shown message box as "title: content (button)", closed by its button; "" when none shows.
    std::string TakeToast() {
        TheToast* toast = TheToast::Instance.get();
        if (!toast || !toast->isShown()) return "";
        std::string text = toast->title->text + ": " + toast->content->text + " (" + toast->btnText->text + ")";
        world().StepSeconds(TheToast::SHOW_TIME + 0.05f);  // it scales in first
        EXPECT_TRUE(driver->press("The Toast/Body/OK"));
        EXPECT_FALSE(toast->isShown());
        return text;
    }

    // The first n levels open, all but the last won.
    void SetUnlocked(int n) {
        for (int i = 0; i < manager->RaceDataCount(); ++i) {
            GameData::CampaignData* level = manager->GetRaceData(i);
            level->star = i < n - 1 ? 3 : (i == n - 1 ? 0 : -1);
        }
        data->numLevelUnlock = n;
    }

    engine::GameObject* Open(engine::GameObject* panel) {
        panel->SetActive(true);
        world().Step(2);
        return panel;
    }

    // The analytics clicks so far, as "position/button".
    std::vector<std::string> Clicks() {
        std::vector<std::string> out;
        for (const std::string& e : analytics->EventTexts()) {
            if (e.rfind("click_button|", 0) != 0) continue;
            const auto p = e.find("|position="), b = e.find("|button_name=");
            if (p == std::string::npos || b == std::string::npos) continue;
            out.push_back(e.substr(p + 10, b - p - 10) + "/" + e.substr(b + 13));
        }
        return out;
    }
    int CountClick(const std::string& click) {
        int n = 0;
        for (const auto& c : Clicks()) n += c == click;
        return n;
    }

    std::unique_ptr<adtest::AdRig> rig;
    GameData* data = nullptr;
    VeskManager* manager = nullptr;
    std::unique_ptr<testsupport::AnalyticsCapture> analytics;
    engine::Canvas* canvas = nullptr;
    std::unique_ptr<engine::testing::UIDriver> driver;
};
