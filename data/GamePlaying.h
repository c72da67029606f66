#pragma once
// The race about to run or running ("Prefab/Manager/GamePlaying"): its kind, the chosen race record
// and the working copy that the race reads, and the replay and season-finale flags.
#include "data/GameData.h"
#include "engine/core/Object.h"
#include "foundation/DataAsset.h"

#include <functional>
#include <string>
#include <vector>

class MotorbikeController;

class GamePlaying : public DataAsset<GamePlaying> {
public:
    static constexpr const char* ASSET_PATH = "Prefab/Manager/GamePlaying";
    static GamePlaying* instance();

    engine::Ref<MotorbikeController> currentMotorbike;
    GameData::RaceType raceType = GameData::RaceType::Campaign;
    GameData::RaceData raceData;                       // the working copy
    GameData::RaceData* realRaceData = nullptr;        // the chosen record itself (stars go there)
    std::vector<GameData::RaceData*> nextRaceDatas;    // opened after a win; nothing fills it
    int overridedAILevel = -10;
    int overridedLapCount = 1;
    bool isReplay = false;
    bool isSeasonLastMatch = false;

    // Clears the working copy's track name.
    void Initialize();
    // Starts the race of raceType / raceData / realRaceData; does nothing without a valid track.
    void StartRace(int check, const std::function<void()>& onStart = {});

    // "InGame - " + track name + " (" + map type + ")"; empty (logged) for a mapID outside 1..19.
    static std::string GetMapNameByID(const GameData::RaceData& raceData);
    // The displayed track name: the banner name unless blank, else the track-list name.
    static std::string GetMapName(const GameData::RaceData& raceData);
    // MAP_NAMES_ARR[id - 1]; empty (logged) outside 1..19.
    static std::string MapIDToString(int id);
    // The 1-based position of `name` in the track list, or -1.
    static int MapNameToID(const std::string& name);

    void Deserialize(const engine::Json& json) override;
};
