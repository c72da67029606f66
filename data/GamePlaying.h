#pragma once
// The race about to run or running ("Prefab/Manager/GamePlaying"): its kind, the chosen race record
// and the working copy that the race reads, and the replay and season-finale flags.
#include "data/GameData.h"
#include "engine/core/Object.h"
#include "foundation/DataAsset.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MotorbikeController;

class GamePlaying : public DataAsset<GamePlaying> {
public:
    static constexpr const char* ASSET_PATH = "Prefab/Manager/GamePlaying";
    static GamePlaying* instance();

    // The chosen race record, held so that it never dangles: a campaign race by its place in
    // GameData's campaign lists, found again on every use (a reload of the lists is followed), any
    // other record by value. Reads and writes like a pointer to the record.
    class ChosenRace {
    public:
        ChosenRace() = default;
        ChosenRace(std::nullptr_t) {}
        ChosenRace(GameData::RaceData* record);

        // The record itself; null when none is chosen or its place is gone from the lists.
        GameData::RaceData* get() const;
        GameData::RaceData* operator->() const { return get(); }
        GameData::RaceData& operator*() const { return *get(); }
        explicit operator bool() const { return get() != nullptr; }
        bool operator==(std::nullptr_t) const { return get() == nullptr; }
        bool operator==(const GameData::RaceData* record) const { return get() == record; }
        // True when the record is a campaign race held by its place.
        bool isCampaignPlace() const { return group_ >= 0; }

    private:
        bool v2_ = false;  // in campaignGroupDatasV2
        int group_ = -1, league_ = -1, index_ = -1;
        std::shared_ptr<GameData::RaceData> copy_;
    };

    engine::Ref<MotorbikeController> currentMotorbike;
    GameData::RaceType raceType = GameData::RaceType::Campaign;
    GameData::RaceData raceData;                       // the working copy
    ChosenRace realRaceData;                           // the chosen record itself (stars go there)
    std::vector<ChosenRace> nextRaceDatas;             // opened after a win; nothing fills it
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
