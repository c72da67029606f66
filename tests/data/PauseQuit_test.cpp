// Pause and quit: the options and the player state reach the store file when the app goes to the
// background (the window minimised) or quits (the window closed, SIGTERM), the sound is muted in the
// background outside races, and an interrupted save never leaves half a file.
#include "PlayerStateFixture.h"

#include "content/screens/ScreenTemplates.h"
#include "data/GameRealtimeManager.h"
#include "data/GameSetting.h"
#include "engine/core/Application.h"
#include "engine/scene/SceneManager.h"
#include "foundation/AudioController.h"
#include "screens/UI_Wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {

class PauseQuitTest : public PlayerStateTest {
protected:
    void SetUp() override {
        PlayerStateTest::SetUp();
        engine::SceneManager::RegisterScene("Lobby", [](engine::Scene) {});
        engine::SceneManager::RegisterScene("InGame - Dust Raceway (Normal)", [](engine::Scene) {});
        Open("Lobby");
        options = GameSetting::instance();
        options->Load();
        data->Load();
        audio = AudioController::instance();
        ASSERT_NE(audio, nullptr);
        ASSERT_NE(GameRealtimeManager::instance(), nullptr);
    }
    void TearDown() override {
        engine::Application::ResetForNewRun();
        PlayerStateTest::TearDown();
    }
    void Open(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        world->Step();
    }
    GameSetting* options = nullptr;
    AudioController* audio = nullptr;
};

TEST_F(PauseQuitTest, PausingInTheLobbyMutesAndWritesOnceResumingWritesNothing) {
    options->graphics = GameSetting::Graphics::Low;
    const int before = writes();
    engine::Application::NotifyPause(true);
    EXPECT_EQ(writes(), before + 1);
    EXPECT_FLOAT_EQ(audio->allVolume, 0);
    EXPECT_TRUE(GameRealtimeManager::instance()->applicationPause);

    engine::Application::NotifyPause(false);
    EXPECT_EQ(writes(), before + 1);
    EXPECT_FLOAT_EQ(audio->allVolume, 1);
}

TEST_F(PauseQuitTest, PausingDuringARaceWritesButLeavesTheVolume) {
    Open("InGame - Dust Raceway (Normal)");
    audio->allVolume = 0.4f;
    const int before = writes();
    engine::Application::NotifyPause(true);
    EXPECT_EQ(writes(), before + 1);
    EXPECT_FLOAT_EQ(audio->allVolume, 0.4f);
}

TEST_F(PauseQuitTest, RepeatedPauseNotificationsSaveOnce) {
    GameRealtimeManager* manager = GameRealtimeManager::instance();
    const int before = writes();
    manager->OnApplicationPause(true);
    manager->OnApplicationPause(true);
    EXPECT_EQ(writes(), before + 1);
}

TEST_F(PauseQuitTest, WhatAPauseSavedIsReadBackAtTheNextStart) {
    options->graphics = GameSetting::Graphics::VeryLow;
    options->country = "Italy";
    data->isTutBrakeDone = true;  // reaches the store only through a whole save
    engine::Application::NotifyPause(true);

    // A restart: the store file read again, then the start-up loads.
    Vor::PlayerPrefs::Restart();
    GameSetting again;
    again.Load();
    EXPECT_EQ(again.graphics, GameSetting::Graphics::VeryLow);
    EXPECT_EQ(again.country, "Italy");
    data->isTutBrakeDone = false;
    data->Load();
    EXPECT_TRUE(data->isTutBrakeDone);
}

TEST_F(PauseQuitTest, QuittingSavesBothInOneWrite) {
    options->camera = GameSetting::Camera::CloseUp;
    data->isRated = true;
    const int before = writes();
    world->world().Shutdown();
    EXPECT_EQ(writes(), before + 1);
    Vor::PlayerPrefs::Restart();
    GameSetting again;
    again.Load();
    EXPECT_EQ(again.camera, GameSetting::Camera::CloseUp);
    EXPECT_EQ(Vor::PlayerPrefs::GetInt("[GameData] isRated"), 1);
}

TEST_F(PauseQuitTest, AnOrderlyQuitShowsTheWaitScreenOnceThenQuits) {
    content::RegisterScreenTemplates();
    GameRealtimeManager* manager = GameRealtimeManager::instance();
    manager->ApplicationQuit();
    manager->ApplicationQuit();
    EXPECT_FALSE(engine::Application::quitRequested()) << "the wait screen is drawn first";
    world->Step();
    const auto waits = engine::FindObjectsOfType<UI_Wait>();
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_FALSE(UI::IsNullOrClose(waits[0]));
    world->Step();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(manager->applicationQuit);
}

TEST_F(PauseQuitTest, SigtermAsksForTheQuitAndNeverCutsASave) {
    // The service installed the handler when it was made. The signal arrives in the middle of a
    // save: the save completes and the quit waits for the frame loop.
    data->isTutAcclerateDone = true;
    PlayerPrefsTool::Save([this] {
        std::raise(SIGTERM);
        data->Save();
        return true;
    });
    EXPECT_TRUE(engine::Application::quitRequested());
    Vor::PlayerPrefs::Restart();
    EXPECT_EQ(Vor::PlayerPrefs::GetInt("[GameData] isTutAcclerateDone"), 1);
}

TEST_F(PauseQuitTest, ASaveCutShortLeavesTheOldFile) {
    options->country = "Spain";
    options->Save();
    // A save that never finished leaves its temporary file beside the store, never the store itself.
    writeFile(file("QuilPlayerPrefs.dat.tmp"), "c1x7Lm");
    Vor::PlayerPrefs::Restart();
    GameSetting again;
    again.Load();
    EXPECT_EQ(again.country, "Spain");
}

TEST_F(PauseQuitTest, OnlyTheMainThreadIsTheMainThread) {
    GameRealtimeManager* manager = GameRealtimeManager::instance();
    EXPECT_TRUE(manager->currentThreadIsMainThread());
    bool other = true;
    std::thread([&] { other = manager->currentThreadIsMainThread(); }).join();
    EXPECT_FALSE(other);
}

}  // namespace
