#pragma once
// What the two campaign maps share when a level is pressed: the connection rule with its popup,
// and the start of the level's race.
#include "data/GameData.h"

class CampaignLaunch {
public:
    // The connection popup's message; the quote marks are part of the text.
    static constexpr const char* CONNECT_TEXT = "\"Please connect to the internet to save your progress!\"";

    // True when the game manager's connection rule lets the race start (or there is no manager);
    // otherwise shows its connection popup without the retry button and answers false.
    static bool ConnectionReady();
    // The level becomes the race about to run (the record itself and a working copy) and its
    // race scene starts loading.
    static void StartRace(GameData::CampaignData& level);
};
