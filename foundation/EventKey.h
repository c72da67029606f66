#pragma once
// Keys of the event bus. Payloads, where a key has one, are a boxed int.

class EventKey {
public:
    // Declared for a player-power refresh; nothing sends or receives it.
    static constexpr int RequestUpdatePlayerPower = 100;
    // The lobby opens the upgrade panel before a tournament race.
    static constexpr int RequestRace = 300;
    // The lobby opens the garage.
    static constexpr int RequestGetNewBike = 301;
    // Developer console: the race HUD ends the race at once as won, as last, or at the position given.
    static constexpr int RequestWinLevel = 1000;
    static constexpr int RequestLoseLevel = 1001;
    static constexpr int RequestFinishAtPosition = 1002;  // int position
    // Developer console: a computer driver takes over the player's bike, and hands it back.
    static constexpr int RequestAutoDriveOn = 1003;
    static constexpr int RequestAutoDriveOff = 1004;
    // The lobby opens the season map at a season (int; negative: the season of the latest unlocked level).
    static constexpr int RequestOpenMapPanelV2 = 2000;
};
