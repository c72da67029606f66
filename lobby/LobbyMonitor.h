#pragma once
// The lobby's requests across scene switches, for the whole run: the result screen, the tournament
// controller and the lobby panels set them before a scene switch, and the lobby reads them when it
// starts. Also whether the game is in the lobby or in a race.
#include "foundation/SingletonService.h"

class LobbyMonitor : public SingletonService<LobbyMonitor> {
public:
    static constexpr const char* LOBBY_SCENE = "Lobby";

    // Found (an object named "LobbyMonitor") or made on first access and kept across scene loads;
    // none once the app quits.
    static LobbyMonitor* instance();

    bool pause = false;
    bool lobby = true;
    bool isNewSession = true;
    bool requestRaceUpgrade = false;
    bool tournamentToRace = false;
    bool tournamentPopupRaceRequest = false;
    bool newTournamentAvailable = false;
    bool requestAdsBeforeRace = false;

    // The lobby opens again, through the loading overlay, with the upgrade panel in front.
    void RequestUpgradeBeforeRace();

private:
    static inline engine::Ref<LobbyMonitor> _instance;
};
