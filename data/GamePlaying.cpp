/*
 * Holds the race the player picked and hands it to the loading screen. ChosenRace remembers a
 * campaign record by its place in GameData's lists and takes a copy of other records, so the
 * choice survives a reload of the lists. StartRace takes the scene from the chosen record, while
 * lap count and level come from the working copy raceData; callers therefore set raceType,
 * raceData and realRaceData before calling it. The map helpers translate between 1-based track
 * ids, track names and scene names.
 */
#include "data/GamePlaying.h"

#include "data/DataJsonTool.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "screens/ZoreLoadingScreen.h"
#include "services/AppEventTracker.h"
#include "vehicle/RiderController.h"

#include <algorithm>

GamePlaying* GamePlaying::instance() {
    if (auto* p = LoadAsset(ASSET_PATH)) return p;
    engine::Debug::LogWarningFormat("[GamePlaying] no asset at \"{}\"; defaults are used.", ASSET_PATH);
    engine::Resources::RegisterAsset(ASSET_PATH, std::make_unique<GamePlaying>());
    return LoadAsset(ASSET_PATH);
}

namespace {
// Maps a group and a league number to the matching list, or null when either is out of range. The
// pointer leads into the caller's groups and must not be kept across a change to them.
std::vector<GameData::CampaignData>* league(std::vector<GameData::CampaignGroupData>& groups, int group, int league) {
    if (group < 0 || group >= static_cast<int>(groups.size())) return nullptr;
    auto& g = groups[static_cast<std::size_t>(group)];
    switch (league) {
        case 0: return &g.amateurs;
        case 1: return &g.pros;
        case 2: return &g.championships;
        default: return nullptr;
    }
}

// Copies by the record's real type, so the fields of the derived classes are not sliced off. A new
// RaceData subclass needs its own line here, or the last return reduces it to the base part.
std::shared_ptr<GameData::RaceData> copyOf(const GameData::RaceData& record) {
    if (auto* c = dynamic_cast<const GameData::CampaignData*>(&record)) return std::make_shared<GameData::CampaignData>(*c);
    if (auto* p = dynamic_cast<const GameData::PracticeData*>(&record)) return std::make_shared<GameData::PracticeData>(*p);
    if (auto* w = dynamic_cast<const GameData::WorldRecordData*>(&record))
        return std::make_shared<GameData::WorldRecordData>(*w);
    // A tournament round keeps its advance rule and cash tables, which the result reads.
    if (auto* t = dynamic_cast<const TournamentRoundData*>(&record)) return std::make_shared<TournamentRoundData>(*t);
    return std::make_shared<GameData::RaceData>(record);
}
}  // namespace

GamePlaying::ChosenRace::ChosenRace(GameData::RaceData* record) {
    // A null record leaves the place at -1 and the copy empty, which get() reports as null.
    if (!record) return;
    if (auto* data = GameData::instance()) {
        for (bool v2 : {false, true}) {
            auto& groups = v2 ? data->CampaignGroupDatasV2() : data->CampaignGroupDatas();
            for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
                for (int l = 0; l < 3; ++l) {
                    auto& races = *league(groups, g, l);
                    for (std::size_t i = 0; i < races.size(); ++i) {
                        // Compares addresses, not contents: only a pointer to the element inside
                        // the lists counts as a campaign place. A caller's own copy of a campaign
                        // record falls through to copy_ below.
                        if (&races[i] != record) continue;
                        v2_ = v2;
                        group_ = g;
                        league_ = l;
                        index_ = static_cast<int>(i);
                        return;
                    }
                }
            }
        }
    }
    // Writes through a copied record stay in the copy and do not reach the object that was passed
    // in. Copies of this ChosenRace share that one object through the shared pointer.
    copy_ = copyOf(*record);
}

GameData::RaceData* GamePlaying::ChosenRace::get() const {
    if (copy_) return copy_.get();
    if (group_ < 0) return nullptr;
    auto* data = GameData::instance();
    if (!data) return nullptr;
    auto* races = league(v2_ ? data->CampaignGroupDatasV2() : data->CampaignGroupDatas(), group_, league_);
    // The lists may have become shorter since the choice was made, so the stored index is checked
    // again on each use.
    if (!races || index_ >= static_cast<int>(races->size())) return nullptr;
    return &(*races)[static_cast<std::size_t>(index_)];
}

void GamePlaying::Initialize() { raceData.mapName.clear(); }

std::string GamePlaying::MapIDToString(int id) {
    if (id < 1 || id > GameData::MAP_COUNT) {
        engine::Debug::LogErrorFormat("[GamePlaying] error: mapID {} is outside 1..{}; no track.", id,
                                      GameData::MAP_COUNT);
        return {};
    }
    return GameData::MAP_NAMES_ARR()[static_cast<std::size_t>(id - 1)];
}

int GamePlaying::MapNameToID(const std::string& name) {
    const auto& names = GameData::MAP_NAMES_ARR();
    const auto it = std::find(names.begin(), names.end(), name);
    // A name found at index 4 gives id 5. The -1 for an unknown name lies outside the valid ids,
    // so MapIDToString turns it into an empty string.
    return it == names.end() ? -1 : static_cast<int>(it - names.begin()) + 1;
}

std::string GamePlaying::GetMapNameByID(const GameData::RaceData& raceData) {
    const std::string track = MapIDToString(raceData.mapID);
    if (track.empty()) return {};
    return "InGame - " + track + " (" + GameData::MapTypeName(raceData.mapType) + ")";
}

std::string GamePlaying::GetMapName(const GameData::RaceData& raceData) {
    const auto& banner = raceData.mapNameBanner;
    // all_of is true for an empty string, so a missing banner counts as blank just like one made
    // of spaces and tabs.
    const bool blank = std::all_of(banner.begin(), banner.end(), [](char c) { return c == ' ' || c == '\t'; });
    return blank ? MapIDToString(raceData.mapID) : banner;
}

void GamePlaying::StartRace(int check, const std::function<void()>& onStart) {
    (void)check;
    if (!realRaceData) {
        engine::Debug::LogError("[GamePlaying] error: StartRace without a chosen race.");
        return;
    }
    const std::string sceneName = GetMapNameByID(*realRaceData);
    if (sceneName.empty()) return;
    // Runs only after the record and its scene name have proved usable, so a refused start has no
    // side effects from the callback. raceType and raceData are read afterwards, so the callback
    // may still change them.
    if (onStart) onStart();
    if (GameData* data = GameData::instance())
        if (engine::GameObject* selected = data->selectRider())
            if (auto* rider = selected->GetComponent<RiderController>()) rider->ReadyPlayMotion();
    if (raceType == GameData::RaceType::Tournament) {
        AppEventTracker::PushEvent_Knockout(Analytics::Feature_KNOCKOUT_MODE::ACTION_NAME::_start,
                                            Analytics::Feature_KNOCKOUT_MODE::RESULT::NONE, -1, 0);
    } else if (VeskManager* manager = VeskManager::Instance.get(); manager && manager->BUILD_CREATIVE_VERSION) {
        // Changes the working copy only; the chosen record keeps its own lap count. Tournament
        // races take the branch above and are not overridden.
        raceData.lapCount = overridedLapCount;
    }
    if (auto* loading = ZoreLoadingScreen::Instance()) loading->OpenInGame(sceneName, GetMapName(*realRaceData));
    if (raceType == GameData::RaceType::Campaign) {
        // Levels below the unlock count have been opened before. With numLevelUnlock at 14, level
        // 13 is a replay, while level 14 is not and, being a multiple of 7, is also the last match
        // of its season.
        isReplay = raceData.level < GameData::instance()->numLevelUnlock;
        isSeasonLastMatch = !isReplay && raceData.level % 7 == 0;
    } else {
        isSeasonLastMatch = false;
    }
}

// Only the two overrides and the working copy come from the asset; the race type, the chosen
// record and the flags are set at run time.
void GamePlaying::Deserialize(const engine::Json& j) {
    using T = DataJsonTool;
    const std::string where = "GamePlaying";
    T::Read(j, "overridedAILevel", overridedAILevel, where);
    T::Read(j, "overridedLapCount", overridedLapCount, where);
    T::ReadObject(j, "raceData", where, [this](const engine::Json& o, const std::string& at) { raceData.Deserialize(o, at); });
}
