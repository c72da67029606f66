#include "lobby/LobbyMonitor.h"

#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"

LobbyMonitor* LobbyMonitor::instance() {
    static LobbyMonitor monitor;
    return &monitor;
}

void LobbyMonitor::RequestUpgradeBeforeRace() {
    requestRaceUpgrade = true;
    if (!engine::SceneManager::HasScene(LOBBY_SCENE)) {
        engine::Debug::LogWarning("[LobbyMonitor] no lobby scene to open; the upgrade request waits for it");
        return;
    }
    engine::SceneManager::LoadScene(LOBBY_SCENE);
}
