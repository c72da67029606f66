/*
 * Pairs each lobby view with a culling mask and a preset and sends both through Open: the mask
 * takes effect on the cameras at once, while the preset becomes a goal that LobbyCameraEffect
 * eases towards. Awake fills the presets before anything opens, picks the first view from
 * LobbyMonitor's upgrade request and then makes the effect jump there. An upgrade request is also
 * what leads to the rating prompt.
 */
#include "race/LobbyCameraController.h"

#include "data/GameData.h"
#include "data/VeskManager.h"
#include "services/RemoteConfigControl.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <algorithm>

#include "foundation/SceneObjectTool.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/RateGamePopup.h"

using engine::Vector3;

void LobbyCameraController::SetPresets() {
    mainMenuData = {40, Vector3(2.56f, 1, 2.46f), Vector3(8.14f, -135, 0), -105};
    motorGarageData = {50, Vector3(2.7f, 0.8f, 1.5f), Vector3(10, -135, 0), 247};
    racerData = {55, Vector3(1.71f, 1.5f, 3.2f), Vector3(10, -135, 0), -433};
    customizeData = {40, Vector3(2.56f, 0.75f, 2.46f), Vector3(8.14f, -135, 0), -105};
}

void LobbyCameraController::Open(int mask, const LobbyCameraData& data) {
    if (engine::Camera* c = mainCamera.get()) c->cullingMask = mask;
    if (engine::Camera* c = reflectCamera.get()) c->cullingMask = mask;
    if (LobbyCameraEffect* effect = cameraEffect.get()) effect->SetLobbyCameraData(data);
}

void LobbyCameraController::OpenMainLobby() { Open(viewMotorMask, mainMenuData); }
void LobbyCameraController::OpenGarage() { Open(viewMotorMask, motorGarageData); }
// Upgrade shares the garage's viewpoint and passes a different mask.
void LobbyCameraController::OpenUpgrade() { Open(viewUpgradeMask, motorGarageData); }
void LobbyCameraController::OpenRacer() { Open(viewRiderMask, racerData); }
void LobbyCameraController::OpenCustomize() { Open(viewMotorMask, customizeData); }

void LobbyCameraController::TurnOffLobbyCamera() {
    if (engine::Camera* c = mainCamera.get()) c->cullingMask = 0;
    if (engine::Camera* c = reflectCamera.get()) c->cullingMask = 0;
}

void LobbyCameraController::ShowRatingPromptIfDue() {
    VeskManager* manager = VeskManager::Instance.get();
    GameData* data = GameData::instance();
    if (!manager || !data) return;
    int n = manager->GetNumLevelMapUnlocked();
    const auto& rateLevels = RemoteConfigControl::rateLevels;
    bool asked = std::find(manager->rateState.begin(), manager->rateState.end(), n) != manager->rateState.end();
    // The count has to match a list entry exactly: with rateLevels of 5 and 10, a count of 6 does
    // not prompt.
    bool due = std::find(rateLevels.begin(), rateLevels.end(), n) != rateLevels.end();
    if (data->isRated || asked || !due) return;
    engine::GameObject* prompt = SceneObjectTool::InstantiateResources(manager->popupRate);
    // Recorded before the popup shows, so a later call with the same count finds it in rateState
    // and stays quiet.
    manager->rateState.push_back(n);
    manager->SaveRate();
    if (RateGamePopup* popup = prompt ? prompt->GetComponent<RateGamePopup>() : nullptr) popup->Show();
}

void LobbyCameraController::Awake() {
    SetPresets();
    bool upgrade = false;
    upgrade = LobbyMonitor::instance() && LobbyMonitor::instance()->requestRaceUpgrade;
    if (upgrade) {
        ShowRatingPromptIfDue();
        OpenUpgrade();
    } else {
        OpenMainLobby();
    }
    // Has to follow the Open call, which only sets goals; without this jump the lobby would start
    // by gliding from the orbit's old pose.
    if (LobbyCameraEffect* effect = cameraEffect.get()) effect->UpdateNow();
}
