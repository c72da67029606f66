/*
 * Switches scenes in coroutines behind an overlay. Each public call sets the loading text and
 * starts one routine, which raises the overlay, awaits its scene operations and hides the overlay
 * at the end; Update turns the spinner meanwhile. Start-up also loads options and player data
 * before the lobby, while the other two switches pass through an empty scene. The routines share
 * one overlay and the first to end hides it, so the switches must not overlap.
 */
#include "screens/ZoreLoadingScreen.h"

#include "data/BugFix.h"
#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/GameSetting.h"
#include "engine/core/Debug.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "foundation/Yielder.h"
#include "race/InGameManager.h"
#include "services/AppEventTracker.h"

namespace {

using engine::AsyncOperation;

// Waits until a scene operation is done; one that is done at once costs no frame.
engine::Routine Await(std::shared_ptr<AsyncOperation> op) {
    while (op && !op->isDone()) co_await engine::WaitForEndOfFrame();
}

}  // namespace

void ZoreLoadingScreen::SetLoadingText(const std::string& text) {
    if (engine::Text* label = loadingText.get()) label->text = text;
}

void ZoreLoadingScreen::ShowOverlay(bool shown) {
    if (engine::GameObject* bg = rootBG.get()) bg->SetActive(shown);
}

void ZoreLoadingScreen::StartGame() {
    SetLoadingText("LOADING");
    StartCoroutine(StartGameProcess());
}

void ZoreLoadingScreen::OpenLobby() {
    SetLoadingText("LOADING");
    StartCoroutine(OpenLobbyProcess());
}

void ZoreLoadingScreen::OpenInGame(const std::string& sceneName, const std::string& sceneBannerName) {
    // Checked before the race routine starts, because that routine waits for a race to report
    // itself ready and an unknown scene would never bring one.
    if (!engine::SceneManager::HasScene(sceneName)) {
        engine::Debug::LogErrorFormat("[ZoreLoadingScreen] error: no race scene \"{}\"; back to the lobby.", sceneName);
        OpenLobby();
        return;
    }
    SetLoadingText(sceneBannerName);
    StartCoroutine(OpenInGameProcess(sceneName));
}

engine::Routine ZoreLoadingScreen::StartGameProcess() {
    using Analytics::Feature_LOADING_SCREEN;
    ShowOverlay(true);
    const float startStamp = engine::Time::realtimeSinceStartup();
    AppEventTracker::PushEvent_Loading(Feature_LOADING_SCREEN::ACTION_NAME::_start, 0);
    GameSetting::instance()->Load();

    // The overlay stays at least a second of real time, however fast the machine.
    float shown = 0;
    co_await engine::WaitForEndOfFrame();
    // Adds up frame times: with frames of 0.25 s the fourth addition reaches 1.0 and ends the loop
    // after three waits inside it.
    for (;;) {
        shown += engine::Time::unscaledDeltaTime();
        if (shown >= 1.0f) break;
        co_await engine::WaitForEndOfFrame();
    }
    co_await Yielder::WaitForSeconds(0.2f);

    // The migrations must come before GameData loads, so that the load reads the data they have
    // already converted.
    BugFix::_160502_ModifyDataByGuestUserNameToDataByGuestID();
    BugFix::_160502_ModifyDataByUserNameToDataByID();
    GameData::instance()->Load();
    GameSetting::instance()->Apply();
    GamePlaying::instance()->Initialize();
    co_await Yielder::WaitForSeconds(0.2f);

    co_await Await(engine::SceneManager::LoadSceneAsync(LOBBY_SCENE, engine::LoadSceneMode::Single));
    // The reported time is real time since the routine began and includes the fixed waits above.
    AppEventTracker::PushEvent_Loading(Feature_LOADING_SCREEN::ACTION_NAME::_finish,
                                       engine::Time::realtimeSinceStartup() - startStamp);
    ShowOverlay(false);
}

engine::Routine ZoreLoadingScreen::OpenLobbyProcess() {
    // Taken before the empty scene is loaded, so that it names the scene to be unloaded.
    const engine::Scene previous = engine::SceneManager::GetActiveScene();
    ShowOverlay(true);
    // Loaded beside the old scene so that one scene remains while the old one is unloaded. The old
    // scene is therefore gone before the lobby loads, and the two are not held in memory together.
    co_await Await(engine::SceneManager::LoadSceneAsync(EMPTY_SCENE, engine::LoadSceneMode::Additive));
    if (previous.IsValid()) co_await Await(engine::SceneManager::UnloadSceneAsync(previous));
    co_await Await(engine::SceneManager::LoadSceneAsync(LOBBY_SCENE, engine::LoadSceneMode::Single));
    ShowOverlay(false);
    // Comes last, when the old scene no longer holds on to its assets.
    engine::Resources::UnloadUnusedAssets();
}

// The name is taken by value: the routine keeps its own copy across the waits, after the caller's
// string may be gone.
engine::Routine ZoreLoadingScreen::OpenInGameProcess(std::string sceneName) {
    const engine::Scene previous = engine::SceneManager::GetActiveScene();
    ShowOverlay(true);
    co_await Await(engine::SceneManager::LoadSceneAsync(EMPTY_SCENE, engine::LoadSceneMode::Additive));
    if (previous.IsValid()) co_await Await(engine::SceneManager::UnloadSceneAsync(previous));
    co_await Yielder::WaitForSeconds(0.2f);
    co_await Await(engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single));
    // The race sets itself up behind the overlay.
    for (;;) {
        // Looked up again on every pass, since the race manager may not exist yet when the scene
        // has loaded. There is no time limit: the overlay stays until the race sets
        // initProcessFinished.
        InGameManager* race = InGameManager::instance();
        if (race && race->initProcessFinished) break;
        co_await engine::WaitForEndOfFrame();
    }
    ShowOverlay(false);
    engine::Resources::UnloadUnusedAssets();
}

void ZoreLoadingScreen::Update() {
    engine::GameObject* bg = rootBG.get();
    engine::Transform* circle = loadingCircle.get();
    // The step scales with the frame time, 3 for a frame of 0.05 s, so the speed does not depend
    // on the frame rate; while deltaTime is 0 the spinner stands still.
    if (bg && bg->activeInHierarchy() && circle) circle->Rotate(engine::Vector3(0, 0, 60 * engine::Time::deltaTime()));
}
