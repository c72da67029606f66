/*
 * Saves the options and player state when the app is paused or quits, and carries out an orderly
 * quit. Both engine callbacks lead to SaveAll, while ApplicationQuit starts a coroutine that ends
 * in the engine's own quit.
 */
#include "data/GameRealtimeManager.h"

#include "data/GameData.h"
#include "data/GameSetting.h"
#include "data/PlayerPrefsTool.h"
#include "engine/core/Application.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "foundation/AudioController.h"
#include "screens/UI_Wait.h"

GameRealtimeManager* GameRealtimeManager::instance() {
    // The reference is tested on each call, so a creation that failed is tried again next time.
    if (!_instance.get()) _instance = NewInstance();
    return _instance.get();
}

void GameRealtimeManager::OnInstance() {
    // Whichever thread creates the service is recorded as the main one, so the first call to
    // instance() belongs on the main thread.
    mainThread = std::this_thread::get_id();
    // A termination request from outside (SIGTERM) is the platform's quit: it saves like a close.
    engine::Application::HandleTerminationSignal();
}

bool GameRealtimeManager::currentThreadIsMainThread() const {
    // Before OnInstance has run the stored id is empty, and the answer is false.
    return mainThread != std::thread::id() && std::this_thread::get_id() == mainThread;
}

void GameRealtimeManager::SaveAll() {
    PlayerPrefsTool::Save([] {
        if (GameSetting* options = GameSetting::instance()) options->Save();
        if (GameData* data = GameData::instance()) data->Save();
        return true;
    });
}

void GameRealtimeManager::OnApplicationPause(bool pauseStatus) {
    // Repeated reports of the same state are dropped, so one pause saves once.
    if (pauseStatus == applicationPause) return;
    applicationPause = pauseStatus;
    // Race scenes keep their own volume (the race pauses its sound itself).
    if (engine::SceneManager::GetActiveScene().name().find("InGame") == std::string::npos) {
        if (AudioController* audio = AudioController::instance()) audio->allVolume = pauseStatus ? 0.0f : 1.0f;
    }
    if (!pauseStatus) return;
    SaveAll();
}

void GameRealtimeManager::OnApplicationQuit() { SaveAll(); }

void GameRealtimeManager::ApplicationQuit() {
    // Further requests while the quit is under way start no second coroutine.
    if (applicationQuit) return;
    applicationQuit = true;
    StartCoroutine(QuitRoutine());
}

engine::Routine GameRealtimeManager::QuitRoutine() {
    UI_Wait::Show(nullptr, 0);
    co_await engine::WaitForNextFrame();
    engine::Application::Quit();
}

void GameRealtimeManager::GarbageCollect(int) { engine::Resources::UnloadUnusedAssets(); }
