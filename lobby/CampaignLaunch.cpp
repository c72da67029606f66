/*
 * Decides whether the connection allows a campaign race, and fills the shared race state before
 * starting one.
 */
#include "lobby/CampaignLaunch.h"

#include "data/GamePlaying.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "services/InternetConnectionManager.h"

bool CampaignLaunch::ConnectionReady() {
    VeskManager* manager = VeskManager::Instance.get();
    if (!manager || InternetConnectionManager::HasInternetConnection()) return true;
    if (InternetConnectionManager* popup = manager->internetRequire.get())
        popup->Show(false, CONNECT_TEXT);
    else
        engine::Debug::LogWarning("[CampaignLaunch] no connection, and no connection popup to say so.");
    return false;
}

void CampaignLaunch::StartRace(GameData::CampaignData& level) {
    // Levels count from 1, track ids from 0: level 5 is track 4.
    if (VeskManager* manager = VeskManager::Instance.get()) manager->currentTrackID = level.level - 1;
    GamePlaying* playing = GamePlaying::instance();
    // This keeps the address of `level`, so the record must stay in place while realRaceData is
    // used.
    playing->realRaceData = &level;
    playing->raceData.Copy(level);
    playing->raceType = GameData::RaceType::Campaign;
    playing->StartRace(false);
}
