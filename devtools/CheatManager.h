#pragma once
// Developer cheats. So far the automatic-driving switch and its console command.
class CheatManager {
public:
    // When set at the end of a race set-up, the player's bike is driven by a computer driver.
    static inline bool isAutoPlay = false;

    // The console command: code 0 turns automatic driving on, code 1 off; others are ignored.
    static void GamePlay(int code);
};
