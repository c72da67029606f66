/*
 * Waits for the end of the frame, then sets both instances before loading the next scene, so that
 * scene's components find them.
 */
#include "screens/PreInitialize.h"

#include "data/GameData.h"
#include "engine/scene/SceneManager.h"
#include "foundation/AudioController.h"

void PreInitialize::Start() { StartCoroutine(Process()); }

engine::Routine PreInitialize::Process() {
    co_await engine::WaitForEndOfFrame();
    AudioController::AllocInstance(audioController.get());
    GameData::AllocInstance(gameData);
    engine::SceneManager::LoadScene(NEXT_LOAD_LEVEL_NAME);
}
