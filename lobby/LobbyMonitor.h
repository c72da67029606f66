#pragma once
// The lobby's navigation state for the whole run: whether the game is in the lobby or paused in a
// race, and the request to open the upgrade view before the next race.
class LobbyMonitor {
public:
    static constexpr const char* LOBBY_SCENE = "Lobby";

    // Created on first access and kept for the run.
    static LobbyMonitor* instance();

    bool pause = false;
    bool lobby = true;
    bool isNewSession = true;
    bool requestRaceUpgrade = false;
    bool tournamentToRace = false;
    bool tournamentPopupRaceRequest = false;
    bool newTournamentAvailable = false;
    bool requestAdsBeforeRace = false;

    // The lobby opens and shows the upgrade panel before the next race.
    void RequestUpgradeBeforeRace();
};
