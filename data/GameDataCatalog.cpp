// GameData: catalogue look-ups and the check of the authored catalogue and campaign.
#include "data/GameData.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <set>

namespace {
// Returns the first match, so a repeated ID hides later items. The pointer leads into the vector
// and goes stale when the vector grows or is replaced.
template <class T>
T* findByID(std::vector<T>& items, int id) {
    for (auto& item : items)
        if (item.ID == id) return &item;
    return nullptr;
}

// Same search as findByID, but gives the position, or -1 for an unknown ID. Owned records keep
// this position as their dataIndex.
template <class T>
int indexOfID(const std::vector<T>& items, int id) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].ID == id) return static_cast<int>(i);
    return -1;
}

// Both numbers must match. The result is the item's ID, not its position, and -1 means no such
// pair.
template <class T>
int idByGroup(const std::vector<T>& items, int gid, int cid) {
    for (const auto& item : items)
        if (item.GID == gid && item.CID == cid) return item.ID;
    return -1;
}
}  // namespace

// This and GetMotorbikeData run the same search; both give null for an ID that is not in the
// catalogue.
MotorbikeData* GameData::GetMotorDataWithID(int id) { return findByID(motorbikeDatas, id); }
MotorbikeData* GameData::GetMotorbikeData(int ID) { return findByID(motorbikeDatas, ID); }
SuitData* GameData::GetSuitDataWithID(int id) { return findByID(suitDatas, id); }
HelmetData* GameData::GetHelmetDataWithID(int id) { return findByID(helmetDatas, id); }
RiderData* GameData::GetRiderDataWithID(int id) { return findByID(riderDatas, id); }

// The position also sets the order of the owned lists, since AddSorted sorts by it. Reordering the
// catalogue therefore reorders what the player owns.
int GameData::GetMotorbikeDataIndex(int ID) const { return indexOfID(motorbikeDatas, ID); }
int GameData::GetRiderDataIndex(int ID) const { return indexOfID(riderDatas, ID); }
int GameData::GetSuitDataIndex(int ID) const { return indexOfID(suitDatas, ID); }
int GameData::GetHelmetDataIndex(int ID) const { return indexOfID(helmetDatas, ID); }

int GameData::GetBikeIDByGIDAndCID(int gid, int cid) const { return idByGroup(motorbikeDatas, gid, cid); }
int GameData::GetSuitIDByGIDAndCID(int gid, int cid) const { return idByGroup(suitDatas, gid, cid); }
int GameData::GetHelmetIDByGIDAndCID(int gid, int cid) const { return idByGroup(helmetDatas, gid, cid); }

// The result is a position within this bike's usableTireIDs, not a catalogue index, and -1 if the
// bike cannot use the tire.
int GameData::GetTireSubDataIndex(const MotorbikeData& motorbikeData, int ID) {
    const auto& ids = motorbikeData.usableTireIDs;
    const auto it = std::find(ids.begin(), ids.end(), ID);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

// One above the highest ID in use: IDs 0, 4 and -1 give 5, and an empty catalogue gives 0. Gaps
// are not filled.
int GameData::newMotorbikeID() const {
    int best = -1;
    for (const auto& m : motorbikeDatas)
        if (m.ID != -1) best = std::max(best, m.ID);
    return best + 1;
}

bool GameData::isNewMotorbikeProduct() const {
    return std::any_of(motorbikeDatas.begin(), motorbikeDatas.end(), [](const MotorbikeData& m) { return m.newProduct; });
}

namespace {
// Reports negative and repeated IDs and returns how many it found. Negative IDs are not
// remembered, so several of them are each reported as missing rather than as repeats. IDs 3, 3, 3
// count as two problems.
template <class T>
int checkIDs(const std::vector<T>& items, const char* list) {
    int problems = 0;
    std::set<int> seen;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].ID < 0) {
            engine::Debug::LogErrorFormat("[GameData] error: {}[{}] \"{}\" has no ID.", list, i, items[i].name);
            ++problems;
        } else if (!seen.insert(items[i].ID).second) {
            engine::Debug::LogErrorFormat("[GameData] error: {}[{}] repeats ID {}; look-ups find the first one.", list, i,
                                          items[i].ID);
            ++problems;
        }
    }
    return problems;
}

// The comparison is exact, so an empty text or a lower-case letter is unknown.
bool knownClass(const std::string& c) { return c == "C" || c == "B" || c == "A" || c == "S" || c == "SS"; }
}  // namespace

// Logs each problem and returns their number, 0 when the checks find nothing. It changes no data
// and goes on after a problem, so one run lists them all.
int GameData::Validate() const {
    int problems = checkIDs(motorbikeDatas, "motorbikeDatas") + checkIDs(riderDatas, "riderDatas") +
                   checkIDs(suitDatas, "suitDatas") + checkIDs(helmetDatas, "helmetDatas");
    // Takes the result of an index look-up, where a negative value means not found, and adds to
    // the same problem count through the captured reference.
    auto requireID = [&problems](int index, const char* what, int id) {
        if (index < 0) {
            engine::Debug::LogErrorFormat("[GameData] error: {} {} is not in the catalogue.", what, id);
            ++problems;
        }
    };
    requireID(GetMotorbikeDataIndex(defaultMotorID), "defaultMotorID", defaultMotorID);
    requireID(GetRiderDataIndex(DEFAULT_RIDER_ID), "DEFAULT_RIDER_ID", DEFAULT_RIDER_ID);
    requireID(GetSuitDataIndex(defaultSuitID), "defaultSuitID", defaultSuitID);
    requireID(GetHelmetDataIndex(defaultHelmetID), "defaultHelmetID", defaultHelmetID);

    // Each class needs at least one bike because CreateRandomMotorbike falls back to a bike of any
    // class when the asked one is missing.
    for (int rank = 0; rank <= 4; ++rank) {
        const std::string c = IntToClass(rank);
        const bool any = std::any_of(motorbikeDatas.begin(), motorbikeDatas.end(),
                                     [&c](const MotorbikeData& m) { return m.class_ == c; });
        if (!any) {
            engine::Debug::LogErrorFormat(
                "[GameData] error: the catalogue has no bike of class {}; computer riders of that class get any bike.", c);
            ++problems;
        }
    }
    for (std::size_t i = 0; i < motorbikeDatas.size(); ++i) {
        if (!knownClass(motorbikeDatas[i].class_)) {
            engine::Debug::LogErrorFormat("[GameData] error: motorbikeDatas[{}] has class \"{}\", not one of C, B, A, S, SS.",
                                          i, motorbikeDatas[i].class_);
            ++problems;
        }
    }
    // all_of is true for an empty list, so the emptiness test keeps a catalogue without helmets
    // from being reported here. CreateRandomHelmet avoids this model as long as another one
    // exists.
    if (!helmetDatas.empty() && std::all_of(helmetDatas.begin(), helmetDatas.end(),
                                            [](const HelmetData& h) { return h.modelName == "Droid"; })) {
        engine::Debug::LogError("[GameData] error: every helmet is a \"Droid\"; computer riders need another one.");
        ++problems;
    }

    for (std::size_t g = 0; g < campaignGroupDatas.size(); ++g) {
        const auto& group = campaignGroupDatas[g];
        const std::pair<const char*, const std::vector<CampaignData>*> leagues[] = {
            {"amateurs", &group.amateurs}, {"pros", &group.pros}, {"championships", &group.championships}};
        for (const auto& [league, races] : leagues) {
            for (std::size_t r = 0; r < races->size(); ++r) {
                const auto& race = (*races)[r];
                // Names the race by group, league and position as well as level, so a message
                // leads to the exact record even when levels repeat.
                const auto where = fmt::format("campaignGroupDatas[{}].{}[{}] (level {})", g, league, r, race.level);
                if (race.mapID < 1 || race.mapID > MAP_COUNT) {
                    engine::Debug::LogErrorFormat("[GameData] error: {} has mapID {}, outside 1..{}; it cannot be raced.",
                                                  where, race.mapID, MAP_COUNT);
                    ++problems;
                }
                // The race's own class and its AI class are checked together; two bad values in
                // one race count as one problem.
                if (!knownClass(race.class_) || !knownClass(race.AIClass)) {
                    engine::Debug::LogErrorFormat("[GameData] error: {} has class \"{}\" and AI class \"{}\".", where,
                                                  race.class_, race.AIClass);
                    ++problems;
                }
                if (race.level < 0) {
                    engine::Debug::LogErrorFormat("[GameData] error: {} has a negative level.", where);
                    ++problems;
                }
            }
        }
    }
    return problems;
}
