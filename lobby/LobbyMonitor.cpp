/*
 * Creates the monitor on first use and takes an upgrade request back to the lobby.
 */
#include "lobby/LobbyMonitor.h"

#include "screens/ZoreLoadingScreen.h"

#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"

LobbyMonitor* LobbyMonitor::instance() {
    if (!_instance.get()) _instance = NewInstance(true);
    return _instance.get();
}

void LobbyMonitor::RequestUpgradeBeforeRace() {
    // Set before the scene check, so the request stays set even when the lobby can't be opened
    // now.
    requestRaceUpgrade = true;
    if (!engine::SceneManager::HasScene(LOBBY_SCENE)) {
        engine::Debug::LogWarning("[LobbyMonitor] no lobby scene to open; the upgrade request waits for it");
        return;
    }
    if (ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance()) loading->OpenLobby();
    else engine::SceneManager::LoadScene(LOBBY_SCENE);
}
