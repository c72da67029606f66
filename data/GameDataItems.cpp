// GameData: owned bikes, riders, suits and helmets, their selections and showroom objects, upgrades,
// decals, the creation of race and showroom objects and the creative build's stat overrides.
#include "data/GameData.h"

#include "data/PlayerPrefsTool.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/time/Random.h"
#include "foundation/SceneObjectTool.h"
#include "race/DistanceLOD.h"
#include "services/AppEventTracker.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "vehicle/MotorbikeCustomizer.h"
#include "vehicle/RiderModel.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>
#include <type_traits>

using engine::GameObject;

// ---- records ---------------------------------------------------------------------------------------

GameData::PurchaseMotorbike::PurchaseMotorbike(int ID_) { instance()->BindMotorbike(*this, ID_); }

bool GameData::PurchaseMotorbike::ContainsDecal(int decal) const {
    return std::find(decals.begin(), decals.end(), decal) != decals.end();
}

// Turns the record into another bike with no upgrades. Decals and the selected decal are left as
// they were, and nothing is saved.
void GameData::PurchaseMotorbike::UpdateID(int ID_) {
    instance()->BindMotorbike(*this, ID_);
    upgradeSpeedLevel = upgradeTorqueLevel = upgradeCurveLevel = upgradeBrakeLevel = 0;
}

// Acts on the bike selected in the shared GameData, whichever record the call goes through.
// Ownership is not checked here and the choice is not saved.
void GameData::PurchaseMotorbike::SelectDecal(int id) {
    GameData* data = instance();
    PurchaseMotorbike* bike = data->selectPurchaseMotorbike();
    if (!bike) return;
    bike->selectedDecalId = id;
    data->ShowDecalOnShowroom(id);
}

// Shows the decal without touching selectedDecalId, so ResetDecal can bring the chosen one back
// after a preview.
void GameData::PurchaseMotorbike::DemoDecal(int id) { instance()->ShowDecalOnShowroom(id); }

void GameData::PurchaseMotorbike::ResetDecal() {
    GameData* data = instance();
    if (PurchaseMotorbike* bike = data->selectPurchaseMotorbike()) data->ShowDecalOnShowroom(bike->selectedDecalId);
}

// Ties a record to its catalogue entry; an unknown ID leaves dataIndex -1 and data null. The
// pointer leads into motorbikeDatas, so records must be bound again if that vector grows or is
// replaced.
void GameData::BindMotorbike(PurchaseMotorbike& record, int ID_) {
    record.ID = ID_;
    record.dataIndex = GetMotorbikeDataIndex(ID_);
    record.data = record.dataIndex >= 0 ? &motorbikeDatas[static_cast<std::size_t>(record.dataIndex)] : nullptr;
}

// Picks the catalogue by record type at compile time. Helmets are the final else, so a new record
// type without its own branch would be looked up among the helmets. These records hold only the
// index, no pointer to the entry.
template <class Record>
void GameData::BindRecord(Record& record, int ID_) const {
    record.ID = ID_;
    if constexpr (std::is_same_v<Record, PurchaseRider>) record.dataIndex = GetRiderDataIndex(ID_);
    else if constexpr (std::is_same_v<Record, PurchaseSuit>) record.dataIndex = GetSuitDataIndex(ID_);
    else record.dataIndex = GetHelmetDataIndex(ID_);
}

// ---- adding --------------------------------------------------------------------------------------------

template <class Record>
int GameData::AddSorted(std::vector<Record>& list, Record record, int& selectIndex) {
    // Read before the move below empties the record; it is needed later to find where the new item
    // ended up.
    const int addedID = record.ID;
    list.push_back(std::move(record));
    std::vector<int> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted instead of the records, so each item's old place stays known and the
    // selection can follow it. The sort is stable: a record with an equal dataIndex lands behind
    // the ones already there.
    std::stable_sort(order.begin(), order.end(), [&list](int a, int b) {
        return list[static_cast<std::size_t>(a)].dataIndex < list[static_cast<std::size_t>(b)].dataIndex;
    });
    std::vector<Record> sorted;
    sorted.reserve(list.size());
    int place = 0;
    // Starts from the old value, so a selection of -1 matches no position and stays -1.
    int newSelect = selectIndex;
    // Example: owned dataIndex values 0 and 4 with position 1 selected, and 2 is added. The order
    // becomes old positions 0, 2, 1, so the selected item moves to position 2 and the new one is
    // reported at 1.
    for (std::size_t pos = 0; pos < order.size(); ++pos) {
        sorted.push_back(std::move(list[static_cast<std::size_t>(order[pos])]));
        if (order[pos] == selectIndex) newSelect = static_cast<int>(pos);
        if (sorted.back().ID == addedID) place = static_cast<int>(pos);
    }
    list = std::move(sorted);
    // The index is written directly, not through the selecting method, because the same item stays
    // selected and its showroom object must not be rebuilt.
    selectIndex = newSelect;
    return place;
}

// Returns the new bike's position in the sorted list. There is no test for a bike already owned,
// so callers check with ContainsPurchaseMotorbike first, as UnlockAll does. Saving is left to the
// caller.
int GameData::AddPurchaseMotorbike(int ID_, int engineOilID, int tireID) {
    PurchaseMotorbike record;
    BindMotorbike(record, ID_);
    return AddSorted(_purchaseMotorbikes, std::move(record), _selectPurchaseMotorbikeIndex);
}

// The given record is not bound here. Its dataIndex must already be right, since it decides the
// place in the list.
int GameData::AddPurchaseMotorbike(const PurchaseMotorbike& data) {
    return AddSorted(_purchaseMotorbikes, data, _selectPurchaseMotorbikeIndex);
}

// Rider, suit and helmet follow the same path: bind the record to the catalogue, insert it in
// catalogue order and keep the current selection on its item. The result is the new position.
int GameData::AddPurchaseRider(int ID_) {
    PurchaseRider record;
    BindRecord(record, ID_);
    return AddSorted(_purchaseRiders, record, _selectPurchaseRiderIndex);
}

int GameData::AddPurchaseSuit(int ID_) {
    PurchaseSuit record;
    BindRecord(record, ID_);
    return AddSorted(_purchaseSuits, record, _selectPurchaseSuitIndex);
}

int GameData::AddPurchaseHelmet(int ID_) {
    PurchaseHelmet record;
    BindRecord(record, ID_);
    return AddSorted(_purchaseHelmets, record, _selectPurchaseHelmetIndex);
}

namespace {
// Compares catalogue IDs, not list positions.
template <class Record>
bool containsID(const std::vector<Record>& list, int ID) {
    return std::any_of(list.begin(), list.end(), [ID](const Record& r) { return r.ID == ID; });
}
}  // namespace

bool GameData::ContainsPurchaseMotorbike(int ID_) const { return containsID(_purchaseMotorbikes, ID_); }
bool GameData::ContainsPurchaseRider(int ID_) const { return containsID(_purchaseRiders, ID_); }
bool GameData::ContainsPurchaseSuit(int ID_) const { return containsID(_purchaseSuits, ID_); }
bool GameData::ContainsPurchaseHelmet(int ID_) const { return containsID(_purchaseHelmets, ID_); }

// The pointer leads into the owned list. Adding a bike replaces that list's storage, so the
// pointer must not be kept across an add.
GameData::PurchaseMotorbike* GameData::GetPurchaseMotorbike(int ID_) {
    const int i = GetPurchaseMotorbikeID(ID_);
    return i < 0 ? nullptr : &_purchaseMotorbikes[static_cast<std::size_t>(i)];
}

// Gives the position in the owned list, not an ID, and -1 when the bike is not owned.
int GameData::GetPurchaseMotorbikeID(int ID_) const {
    for (std::size_t i = 0; i < _purchaseMotorbikes.size(); ++i)
        if (_purchaseMotorbikes[i].ID == ID_) return static_cast<int>(i);
    return -1;
}

// Best means the highest ID; price and stats play no part. Null when no bike is owned.
GameData::PurchaseMotorbike* GameData::GetBestPurchaseMotorbike() {
    PurchaseMotorbike* best = nullptr;
    for (auto& bike : _purchaseMotorbikes)
        if (!best || bike.ID > best->ID) best = &bike;
    return best;
}

// The search starts at 0, so the result is 0 both for an empty list and when bike 0 is the highest
// one owned. GetBestPurchaseMotorbike tells the two apart.
int GameData::GetTheBestMotorbikeID() const {
    int best = 0;
    for (const auto& bike : _purchaseMotorbikes) best = std::max(best, bike.ID);
    return best;
}

// Adds what is missing from each catalogue and skips owned items, so a second call changes
// nothing. Selections stay on their items, and nothing is saved here.
void GameData::UnlockAll() {
    for (const auto& m : motorbikeDatas)
        if (!ContainsPurchaseMotorbike(m.ID)) AddPurchaseMotorbike(m.ID, m.defaultEngineOilID, m.defaultTireID);
    for (const auto& h : helmetDatas)
        if (!ContainsPurchaseHelmet(h.ID)) AddPurchaseHelmet(h.ID);
    for (const auto& r : riderDatas)
        if (!ContainsPurchaseRider(r.ID)) AddPurchaseRider(r.ID);
    for (const auto& s : suitDatas)
        if (!ContainsPurchaseSuit(s.ID)) AddPurchaseSuit(s.ID);
}

// ---- loading -------------------------------------------------------------------------------------------

namespace {
// Drops saved items that are not in the catalogue and second copies of an id, with a log line each
// (the list was read no longer than the catalogue, so the lines are few).
template <class Record>
void dropUnknownAndRepeated(std::vector<Record>& list, std::size_t catalogueSize, const char* what) {
    // Indexed by dataIndex, which is unique for each catalogue item.
    std::vector<bool> seen(catalogueSize, false);
    std::vector<Record> kept;
    kept.reserve(list.size());
    std::string unknown;
    int unknownCount = 0;
    for (auto& r : list) {
        // The range test has to come first, because dataIndex is used as an index into seen in the
        // next branch.
        if (r.dataIndex < 0 || static_cast<std::size_t>(r.dataIndex) >= catalogueSize) {
            if (unknownCount++ > 0) unknown += ", ";
            unknown += std::to_string(r.ID);
        } else if (seen[static_cast<std::size_t>(r.dataIndex)]) {
            engine::Debug::LogWarningFormat("[GameData] the saved {} list holds {} twice; the first one is kept", what, r.ID);
        } else {
            seen[static_cast<std::size_t>(r.dataIndex)] = true;
            kept.push_back(std::move(r));
        }
    }
    if (unknownCount > 0)
        engine::Debug::LogWarningFormat("[GameData] {} saved {}(s) not in the catalogue are dropped: {}", unknownCount, what,
                                        unknown);
    // Kept records stay in their saved order; no sorting happens here.
    list = std::move(kept);
}

// Must choose the same catalogue as BindRecord does, since the size is used to check the dataIndex
// values that method sets. As there, helmets are the final else.
template <class Record>
std::size_t catalogueSizeOf(const GameData& data) {
    if constexpr (std::is_same_v<Record, GameData::PurchaseRider>) return data.riderDatas.size();
    else if constexpr (std::is_same_v<Record, GameData::PurchaseSuit>) return data.suitDatas.size();
    else return data.helmetDatas.size();
}

// Caps the size before the cast, so a huge list cannot turn into a negative limit.
std::int32_t limitOf(std::size_t size) {
    return static_cast<std::int32_t>(std::min<std::size_t>(size, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

// Reads a saved list, drops what the catalogue does not know, and falls back to the default item,
// so the list holds at least one record afterwards.
template <class Record>
void GameData::LoadOwned(const char* key, std::vector<Record>& list, int defaultID, const char* what) {
    PlayerPrefsTool::category = playerPrefsCategory();
    const std::size_t catalogue = catalogueSizeOf<Record>(*this);
    // Each catalogue item is owned at most once, so a longer saved list is hand-edited.
    PlayerPrefsTool::GetList(
        key, list,
        [this] {
            // A saved entry without an ID reads as -1, the value the catalogue treats as no ID,
            // and is then dropped below.
            Record r;
            BindRecord(r, PlayerPrefsTool::GetInt("ID", -1));
            return r;
        },
        limitOf(catalogue));
    dropUnknownAndRepeated(list, catalogue, what);
    if (list.empty()) {
        // Reached on a first start and when all saved items were dropped. The default is only
        // placed in memory; it is not written to the store here.
        list.emplace_back();
        BindRecord(list.back(), defaultID);
    }
}

// The number of decal ids allowed for the bike, so valid ids run from 0 to one below it. It is at
// least 1, because decal 0 belongs to each bike even without a shop table. DecalCountOf is asked
// only when there is no table.
int GameData::DecalLimitOf(const PurchaseMotorbike& bike) const {
    for (const auto& store : _decalStoreDatas)
        if (store.bikeID == bike.ID) return std::max(1, store.StoreSize());
    return std::max(1, DecalCountOf(bike));
}

// Works in steps: read the records, drop unknown and repeated bikes, mend levels and decals, and
// add the default bike if none is left. Mended values stay in memory until the next save.
void GameData::LoadPurchaseMotorbikes() {
    PlayerPrefsTool::category = playerPrefsCategory();
    PlayerPrefsTool::GetList(
        "purchaseMotorbikes", _purchaseMotorbikes,
        [this] {
            PurchaseMotorbike bike;
            // Must come before the decals are read, because DecalLimitOf needs the bike's ID and
            // may use its catalogue entry.
            BindMotorbike(bike, PlayerPrefsTool::GetInt("ID", -1));
            bike.upgradeSpeedLevel = PlayerPrefsTool::GetInt("upgradeSpeedLevel", 0);
            bike.upgradeTorqueLevel = PlayerPrefsTool::GetInt("upgradeTorqueLevel", 0);
            bike.upgradeCurveLevel = PlayerPrefsTool::GetInt("upgradeCurveLevel", 0);
            bike.upgradeBrakeLevel = PlayerPrefsTool::GetInt("upgradeBrakeLevel", 0);
            bike.selectedDecalId = PlayerPrefsTool::GetInt("selectedDecalId", 0);
            // A bike owns each decal of its shop table at most once.
            PlayerPrefsTool::GetList(
                "decals", bike.decals, [] { return PlayerPrefsTool::GetInt("decalID", 0); }, DecalLimitOf(bike));
            return bike;
        },
        limitOf(motorbikeDatas.size()));
    dropUnknownAndRepeated(_purchaseMotorbikes, motorbikeDatas.size(), "bike");
    // Records without a catalogue entry are gone by now, so bike.data can be used here without a
    // null test.
    for (auto& bike : _purchaseMotorbikes) {
        // A hand-edited level past the bike's steps (or below 0) is brought back within them.
        const int steps = static_cast<int>(bike.data->upgradeRequireds.size());
        // The pairs hold pointers, so the clamped value goes back into the record. With 5 upgrade
        // steps, a saved level 9 becomes 5 and -2 becomes 0.
        for (auto [level, name] : {std::pair{&bike.upgradeSpeedLevel, "speed"}, std::pair{&bike.upgradeTorqueLevel, "torque"},
                                   std::pair{&bike.upgradeCurveLevel, "curve"}, std::pair{&bike.upgradeBrakeLevel, "brake"}}) {
            const int clamped = std::clamp(*level, 0, steps);
            if (clamped != *level) {
                engine::Debug::LogWarningFormat("[GameData] bike {}: saved {} level {} is outside 0..{}; {} is used", bike.ID,
                                                name, *level, steps, clamped);
                *level = clamped;
            }
        }
        // Decal 0 is always owned, each decal of the shop table once, and nothing outside it.
        const int limit = DecalLimitOf(bike);
        // Example with a limit of 4: saved decals 2, 2, 7 keep one 2, note the repeat, count 7 as
        // outside, and end as 0, 2 once decal 0 is added.
        std::vector<bool> owned(static_cast<std::size_t>(limit), false);
        std::vector<int> decals;
        decals.reserve(bike.decals.size() + 1);
        int outside = 0;
        bool repeated = false;
        for (int d : bike.decals) {
            if (d < 0 || d >= limit) {
                ++outside;
            } else if (owned[static_cast<std::size_t>(d)]) {
                repeated = true;
            } else {
                owned[static_cast<std::size_t>(d)] = true;
                decals.push_back(d);
            }
        }
        // owned[0] is deliberately not set here: the tests below still need to know that decal 0
        // was missing from the saved list.
        if (!owned[0]) decals.push_back(0);
        std::sort(decals.begin(), decals.end());
        if (outside > 0)
            engine::Debug::LogWarningFormat("[GameData] bike {}: {} saved decal(s) outside its shop table of {}; dropped",
                                            bike.ID, outside, limit);
        // An empty saved list gets decal 0 without a warning; only a list that held something is
        // reported as mended.
        if (!bike.decals.empty() && (repeated || !owned[0]))
            engine::Debug::LogWarningFormat("[GameData] bike {}: saved decals repeat an id or miss decal 0; mended", bike.ID);
        bike.decals = std::move(decals);
        // The range tests guard the look-up in owned. A selected decal 0 may also come in here
        // when it was missing from the saved list, which is why the warning inside leaves 0 out.
        if (bike.selectedDecalId < 0 || bike.selectedDecalId >= limit || !owned[static_cast<std::size_t>(bike.selectedDecalId)]) {
            if (bike.selectedDecalId != 0)
                engine::Debug::LogWarningFormat("[GameData] bike {}: the selected decal {} is not owned; decal 0 is shown",
                                                bike.ID, bike.selectedDecalId);
            bike.selectedDecalId = 0;
        }
    }
    // Ensures that the player owns at least one bike, on a first start as well as when the whole
    // saved list was dropped.
    if (_purchaseMotorbikes.empty()) {
        _purchaseMotorbikes.emplace_back();
        BindMotorbike(_purchaseMotorbikes.back(), defaultMotorID);
    }
}

// ---- selections and showroom objects -------------------------------------------------------------------

GameData::PurchaseMotorbike* GameData::selectPurchaseMotorbike() {
    // Null when nothing is selected or the index lies outside the list, so callers must test the
    // result. The pointer goes stale when a bike is added.
    const int i = _selectPurchaseMotorbikeIndex;
    return i >= 0 && i < static_cast<int>(_purchaseMotorbikes.size()) ? &_purchaseMotorbikes[static_cast<std::size_t>(i)]
                                                                      : nullptr;
}
GameData::PurchaseRider* GameData::selectPurchaseRider() {
    const int i = _selectPurchaseRiderIndex;
    return i >= 0 && i < static_cast<int>(_purchaseRiders.size()) ? &_purchaseRiders[static_cast<std::size_t>(i)] : nullptr;
}
GameData::PurchaseSuit* GameData::selectPurchaseSuit() {
    const int i = _selectPurchaseSuitIndex;
    return i >= 0 && i < static_cast<int>(_purchaseSuits.size()) ? &_purchaseSuits[static_cast<std::size_t>(i)] : nullptr;
}
GameData::PurchaseHelmet* GameData::selectPurchaseHelmet() {
    const int i = _selectPurchaseHelmetIndex;
    return i >= 0 && i < static_cast<int>(_purchaseHelmets.size()) ? &_purchaseHelmets[static_cast<std::size_t>(i)]
                                                                  : nullptr;
}

// Destroys the object if it still exists and always empties the reference, so calling it with
// nothing shown is harmless.
void GameData::RemoveShowroom(engine::Ref<GameObject>& object) {
    if (GameObject* go = object.get()) SceneObjectTool::Destroy(go);
    object.reset();
}

// Changes only the look of the showroom bike; the record is not touched. With no bike in the
// showroom it returns quietly, so records can be edited before one is built.
void GameData::ShowDecalOnShowroom(int decal) {
    GameObject* bike = _selectMotorbike.get();
    if (!bike) return;
    if (auto* customizer = bike->GetComponentInChildren<MotorbikeCustomizer>(true)) customizer->SetDecal(decal);
    else engine::Debug::LogWarningFormat("[GameData] bike \"{}\" has no customiser; decal {} is not shown", bike->name(), decal);
}

namespace {
// The sign is tested first, since a negative index cast to an unsigned size would become huge.
bool inside(int i, std::size_t count) { return i >= 0 && static_cast<std::size_t>(i) < count; }
}  // namespace

// Swaps the showroom bike. The index stays -1 until the new object exists, so a bad index or a
// failed creation leaves nothing selected. Choosing the current index again returns at once and
// does not rebuild the object.
void GameData::selectPurchaseMotorbikeIndex(int i) {
    if (i == _selectPurchaseMotorbikeIndex) return;
    RemoveShowroom(_selectMotorbike);
    _selectPurchaseMotorbikeIndex = -1;
    if (!inside(i, _purchaseMotorbikes.size())) return;
    const PurchaseMotorbike& record = _purchaseMotorbikes[static_cast<std::size_t>(i)];
    GameObject* bike = CreateMotorbike(record.ID);
    if (!bike) return;
    _selectPurchaseMotorbikeIndex = i;
    _selectMotorbike = bike;
    // Needs _selectMotorbike to be set already, because ShowDecalOnShowroom paints whatever bike
    // is held there.
    ShowDecalOnShowroom(record.selectedDecalId);
    // Holds each distance-dependent part of the showroom bike at its highest detail, whatever the
    // distance.
    for (auto* lod : bike->GetComponentsInChildren<DistanceLOD>(true)) lod->forceHighestLOD = true;
    SceneObjectTool::KeepAcrossScenes(bike);
}

// Builds the new rider before removing the old one, because the helmet is a separate object
// hanging on the old rider and has to be moved over first.
void GameData::selectPurchaseRiderIndex(int i) {
    if (i == _selectPurchaseRiderIndex) return;
    engine::Ref<GameObject> previous = _selectRider;
    _selectRider.reset();
    _selectPurchaseRiderIndex = -1;
    if (inside(i, _purchaseRiders.size())) {
        if (GameObject* rider = CreateRider(_purchaseRiders[static_cast<std::size_t>(i)].ID)) {
            _selectPurchaseRiderIndex = i;
            _selectRider = rider;
            SceneObjectTool::KeepAcrossScenes(rider);
            // The suit is only a material on the rider's own suit part, so it has to be applied
            // again to each new rider.
            if (_selectSuit) SetSuitToRider(rider, _selectSuit);
            if (GameObject* helmetObject = _selectHelmet.get()) {
                SceneObjectTool::KeepAcrossScenes(helmetObject);
                SetHelmetToRider(rider, helmetObject);
            }
        } else {
            // No rider could be made, so suit and helmet are deselected too. An index of -1 or one
            // outside the list does not take this path and leaves their indexes alone.
            selectPurchaseSuitIndex(-1);
            selectPurchaseHelmetIndex(-1);
        }
    }
    // Last, so that a helmet moved onto the new rider does not go with the old one.
    RemoveShowroom(previous);
}

// A suit is kept as a template, not as an object in the scene, so there is nothing to destroy when
// it changes. Clearing the selection does not repaint the rider, who keeps the last material.
void GameData::selectPurchaseSuitIndex(int i) {
    if (i == _selectPurchaseSuitIndex) return;
    if (!inside(i, _purchaseSuits.size())) {
        _selectPurchaseSuitIndex = -1;
        _selectSuit = nullptr;
        return;
    }
    _selectPurchaseSuitIndex = i;
    _selectSuit = CreateSuit(_purchaseSuits[static_cast<std::size_t>(i)].ID);
    // Without a rider the template just waits in _selectSuit; selectPurchaseRiderIndex puts it on
    // when a rider appears.
    if (GameObject* rider = _selectRider.get()) SetSuitToRider(rider, _selectSuit);
}

// Follows the bike's pattern: the old object is removed first, and the index is set only once the
// new one exists.
void GameData::selectPurchaseHelmetIndex(int i) {
    if (i == _selectPurchaseHelmetIndex) return;
    RemoveShowroom(_selectHelmet);
    _selectPurchaseHelmetIndex = -1;
    if (!inside(i, _purchaseHelmets.size())) return;
    GameObject* helmetObject = CreateHelmet(_purchaseHelmets[static_cast<std::size_t>(i)].ID);
    if (!helmetObject) return;
    _selectPurchaseHelmetIndex = i;
    _selectHelmet = helmetObject;
    // With no rider yet, the helmet stays unattached until selectPurchaseRiderIndex moves it onto
    // one.
    if (GameObject* rider = _selectRider.get()) {
        SceneObjectTool::KeepAcrossScenes(helmetObject);
        SetHelmetToRider(rider, helmetObject);
    }
}

// Dresses a rider by copying the suit's shared material onto the rider's suit part; the suit's own
// mesh is never shown. Null arguments are accepted, so results of CreateSuit can be passed
// straight in.
void GameData::SetSuitToRider(GameObject* rider, const engine::Template* suit) {
    if (!rider || !suit) return;
    RiderModel* model = rider->GetComponentInChildren<RiderModel>(true);
    // Each link may be missing: the rider model, its suit object, or a renderer under it. Any gap
    // ends in the message below, with the rider unchanged.
    engine::Renderer* suitPart = model && model->suit ? model->suit->GetComponentInChildren<engine::Renderer>(true) : nullptr;
    if (!suitPart) {
        engine::Debug::LogFormat("[GameData] rider \"{}\" has no suit part; suit \"{}\" is not put on", rider->name(),
                                        suit->path());
        return;
    }
    // The suit's template object is read for its material only.
    GameObject* source = suit->Build();
    engine::Renderer* look = source ? source->GetComponentInChildren<engine::Renderer>(true) : nullptr;
    if (look && look->sharedMaterial()) suitPart->SetSharedMaterial(look->sharedMaterial());
    else engine::Debug::LogWarningFormat("[GameData] suit \"{}\" has no renderer; the rider keeps its suit", suit->path());
    // The built object served only for reading the material, so it is removed at once, whether or
    // not one was found.
    if (source) SceneObjectTool::DestroyImmediate(source);
}

// Hangs the helmet on the rider's anchor and notes it in the model. A null rider or helmet is
// ignored, so a failed CreateHelmet can be passed in.
void GameData::SetHelmetToRider(GameObject* rider, GameObject* helmetObject) {
    if (!rider || !helmetObject) return;
    RiderModel* model = rider->GetComponentInChildren<RiderModel>(true);
    engine::Transform* anchor = model ? model->helmetPosition.get() : nullptr;
    if (!anchor) {
        engine::Debug::LogFormat("[GameData] rider \"{}\" has no helmet anchor; helmet \"{}\" is not put on",
                                        rider->name(), helmetObject->name());
        return;
    }
    model->helmet = helmetObject;
    engine::Transform* t = helmetObject->transform();
    // The local position, rotation and scale are reset after the parent is set, so the helmet sits
    // exactly on the anchor, wherever it was before.
    t->SetParent(anchor, false);
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(engine::Vector3::one());
}

// Takes a catalogue ID, selects the owned bike with it, stores the selection and then hides the
// showroom object. If the bike was already selected it is not rebuilt, but it is still saved and
// hidden. An ID that is not owned does nothing.
void GameData::SavePurchaseMotorbikeByID(int ID_) {
    for (std::size_t i = 0; i < _purchaseMotorbikes.size(); ++i) {
        if (_purchaseMotorbikes[i].ID != ID_) continue;
        selectPurchaseMotorbikeIndex(static_cast<int>(i));
        SaveSelectPurchaseMotorbikeIndex();
        if (GameObject* bike = _selectMotorbike.get()) bike->SetActive(false);
    }
}

// Same as for bikes, except that a suit has no object of its own to hide.
void GameData::SavePurchaseSuitByID(int ID_) {
    for (std::size_t i = 0; i < _purchaseSuits.size(); ++i) {
        if (_purchaseSuits[i].ID != ID_) continue;
        selectPurchaseSuitIndex(static_cast<int>(i));
        SaveSelectPurchaseSuitIndex();
    }
}

// Selects and stores the owned helmet with this ID; the helmet stays visible, unlike the bike in
// SavePurchaseMotorbikeByID.
void GameData::SavePurchaseHelmetByID(int ID_) {
    for (std::size_t i = 0; i < _purchaseHelmets.size(); ++i) {
        if (_purchaseHelmets[i].ID != ID_) continue;
        selectPurchaseHelmetIndex(static_cast<int>(i));
        SaveSelectPurchaseHelmetIndex();
    }
}

// ---- upgrades ----------------------------------------------------------------------------------------

void GameData::AddUpgradeLevel(int PurchaseMotorbike::*level, int value, const char* suffix) {
    // The member pointer says which of the four levels to change, so one method serves speed,
    // torque, curve and brake. It works only on the selected bike.
    PurchaseMotorbike* bike = selectPurchaseMotorbike();
    if (!bike) {
        // suffix + 1 skips the leading underscore, so "_speed" is logged as "speed"; suffixes must
        // therefore have at least one character.
        engine::Debug::LogWarningFormat("[GameData] no bike is selected; the {} upgrade is not given", suffix + 1);
        return;
    }
    // Without a catalogue entry there are no steps, and the clamp brings the level to 0.
    const std::int64_t steps = bike->data ? static_cast<std::int64_t>(bike->data->upgradeRequireds.size()) : 0;
    // Added in 64 bits so a large value cannot overflow before the clamp. With 5 steps, level 3
    // plus 4 gives 5, and level 3 minus 10 gives 0.
    const auto next = std::clamp<std::int64_t>(std::int64_t{bike->*level} + value, 0, steps);
    bike->*level = static_cast<int>(next);
    SavePurchaseMotorbikes();
    // Reports the level after clamping, and does so even when the clamp left it unchanged.
    AppEventTracker::PushEvent_UpgradeMoto(suffix, bike->*level);
}

// The suffix names the upgrade both in the log and in the tracked event.
void GameData::AddUpgradeSpeedLevel(int value) { AddUpgradeLevel(&PurchaseMotorbike::upgradeSpeedLevel, value, "_speed"); }
void GameData::AddUpgradeTorqueLevel(int value) { AddUpgradeLevel(&PurchaseMotorbike::upgradeTorqueLevel, value, "_torque"); }
void GameData::AddUpgradeCurveLevel(int value) { AddUpgradeLevel(&PurchaseMotorbike::upgradeCurveLevel, value, "_curve"); }
void GameData::AddUpgradeBrakeLevel(int value) { AddUpgradeLevel(&PurchaseMotorbike::upgradeBrakeLevel, value, "_brake"); }

// ---- decals ------------------------------------------------------------------------------------------

std::pair<int, std::string> GameData::DecalStoreData::GetData(int decalID) const {
    // A decal ID is its position in storeDatas, so reordering that table changes what saved decal
    // IDs mean. An ID outside it gives 0 coins and an empty icon name.
    if (decalID < 0 || decalID >= StoreSize()) {
        engine::Debug::LogWarningFormat("[GameData] bike {} sells no decal {}", bikeID, decalID);
        return {0, std::string()};
    }
    const auto& d = storeDatas[static_cast<std::size_t>(decalID)];
    return {d.coin, d.storeIcon};
}
int GameData::DecalStoreData::GetCoin(int decalID) const { return GetData(decalID).first; }
std::string GameData::DecalStoreData::GetIcon(int decalID) const { return GetData(decalID).second; }
// GetData does not carry the banner, so the range test is repeated here.
std::string GameData::DecalStoreData::GetRewardBanner(int decalID) const {
    if (decalID < 0 || decalID >= StoreSize()) {
        engine::Debug::LogWarningFormat("[GameData] bike {} sells no decal {}", bikeID, decalID);
        return {};
    }
    return storeDatas[static_cast<std::size_t>(decalID)].rewardBanner;
}

// The first table for the bike wins; null means the bike has none.
GameData::DecalStoreData* GameData::GetDecalStoreData(int bikeID) {
    for (auto& d : _decalStoreDatas)
        if (d.bikeID == bikeID) return &d;
    return nullptr;
}

// A bike that is not owned has no decals, so the answer is false rather than an error.
bool GameData::ContainsMotorbikeDecal(int bikeID, int decalID) const {
    const int i = GetPurchaseMotorbikeID(bikeID);
    return i >= 0 && _purchaseMotorbikes[static_cast<std::size_t>(i)].ContainsDecal(decalID);
}

// Compares counts, not ids. That works because loading keeps the list free of repeats and of ids
// outside the table. A bike without a table needs 0 decals and so counts as complete.
bool GameData::IsOwnAllDecalOfBike(const PurchaseMotorbike& purchaseMotorbike) {
    const DecalStoreData* store = GetDecalStoreData(purchaseMotorbike.ID);
    return static_cast<int>(purchaseMotorbike.decals.size()) >= (store ? store->StoreSize() : 0);
}

// Asks the catalogue's customiser first, then the one on the showroom object, then the shop table,
// and gives 0 if none of them exists.
int GameData::DecalCountOf(const PurchaseMotorbike& purchaseMotorbike) const {
    if (purchaseMotorbike.data && purchaseMotorbike.data->customizer) return purchaseMotorbike.data->customizer->DecalCount();
    const int selected = _selectPurchaseMotorbikeIndex;
    // The showroom object belongs to the selected record alone, so addresses are compared: a copy
    // of that record with the same ID does not use it.
    if (inside(selected, _purchaseMotorbikes.size()) && &_purchaseMotorbikes[static_cast<std::size_t>(selected)] == &purchaseMotorbike)
        if (GameObject* bike = _selectMotorbike.get())
            if (auto* customizer = bike->GetComponentInChildren<MotorbikeCustomizer>(true)) return customizer->DecalCount();
    // No customiser at hand: the bike's decal store lists the same decals.
    for (const auto& store : _decalStoreDatas)
        if (store.bikeID == purchaseMotorbike.ID) return store.StoreSize();
    return 0;
}

// Gives a decal to a bike and selects it; one already owned is only selected. The record passed in
// may be a copy outside the owned list, so both the owned bike with the same ID and the record
// itself are checked.
void GameData::AddDecal(PurchaseMotorbike& purchaseMotorbike, int decal) {
    bool shown = false;
    const int owner = GetPurchaseMotorbikeID(purchaseMotorbike.ID);
    if ((owner >= 0 && _purchaseMotorbikes[static_cast<std::size_t>(owner)].ContainsDecal(decal)) ||
        (decal > 0 && purchaseMotorbike.ContainsDecal(decal))) {
        purchaseMotorbike.selectedDecalId = decal;
        shown = true;
    } else if (decal > 0 && decal < DecalCountOf(purchaseMotorbike)) {
        // Only new decals from 1 up to one below DecalCountOf get here: with 5 decals, 1 to 4.
        // Decal 0 is never added this way.
        purchaseMotorbike.decals.push_back(decal);
        purchaseMotorbike.selectedDecalId = decal;
        // Keeps the list ascending, the order loading also leaves it in.
        std::sort(purchaseMotorbike.decals.begin(), purchaseMotorbike.decals.end());
        shown = true;
    }
    // Repaints the showroom only if the record is the selected one in the owned list; another bike
    // or a copy must not change what is shown.
    if (shown && &purchaseMotorbike == selectPurchaseMotorbike()) ShowDecalOnShowroom(decal);
    SavePurchaseMotorbikes();
}

// Takes a position in the owned list, not a bike ID, despite the parameter name;
// GetPurchaseMotorbikeID turns an ID into such a position.
void GameData::AddDecal(int purchaseMotorbikeID, int decal) {
    if (!inside(purchaseMotorbikeID, _purchaseMotorbikes.size())) {
        engine::Debug::LogWarningFormat("[GameData] no owned bike at {}; decal {} is not given", purchaseMotorbikeID, decal);
        return;
    }
    AddDecal(_purchaseMotorbikes[static_cast<std::size_t>(purchaseMotorbikeID)], decal);
}

// ---- creation ------------------------------------------------------------------------------------------

namespace {
// Common end of all object creation. It logs a missing catalogue item and a missing template
// separately and returns null for both, so callers must test the result.
GameObject* spawn(const CatalogItemData* item, const char* what, int ID) {
    if (!item) {
        engine::Debug::LogWarningFormat("[GameData] no {} with ID {} in the catalogue; nothing is made", what, ID);
        return nullptr;
    }
    GameObject* go = SceneObjectTool::InstantiateResources(item->template_, false);
    if (!go)
        engine::Debug::LogWarningFormat("[GameData] no {} template at \"{}\" ({} {}); nothing is made", what,
                                        item->template_, what, item->ID);
    return go;
}

// Null for an empty list. The upper bound given to Range has to be exclusive, or the index could
// run one past the end.
template <class T>
const T* drawUniform(const std::vector<T>& items) {
    if (items.empty()) return nullptr;
    return &items[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
}
}  // namespace

GameObject* GameData::CreateMotorbike(int ID_) { return spawn(GetMotorbikeData(ID_), "bike", ID_); }
GameObject* GameData::CreateMotorbike(int ID_, int tireID) { return CreateMotorbike(ID_); }
GameObject* GameData::CreateRider(int ID_) { return spawn(GetRiderDataWithID(ID_), "rider", ID_); }
GameObject* GameData::CreateHelmet(int ID_) { return spawn(GetHelmetDataWithID(ID_), "helmet", ID_); }

// Returns the template itself and builds nothing in the scene; SetSuitToRider makes a short-lived
// object from it when the material is needed.
const engine::Template* GameData::CreateSuit(int ID_) {
    const SuitData* suit = GetSuitDataWithID(ID_);
    if (!suit) {
        engine::Debug::LogWarningFormat("[GameData] no suit with ID {} in the catalogue", ID_);
        return nullptr;
    }
    const engine::Template* t = engine::Resources::LoadTemplate(suit->template_);
    if (!t) engine::Debug::LogWarningFormat("[GameData] no suit template at \"{}\" (suit {})", suit->template_, ID_);
    return t;
}

// The rider comes first, so no helmet is built when there is nobody to wear it. A missing suit or
// helmet is no failure: the rider is returned without it.
GameObject* GameData::CreateRider(int riderID, int suitID, int helmetID) {
    GameObject* rider = CreateRider(riderID);
    if (!rider) return nullptr;
    SetSuitToRider(rider, CreateSuit(suitID));
    SetHelmetToRider(rider, CreateHelmet(helmetID));
    return rider;
}

GameObject* GameData::CreateRandomRider() {
    const RiderData* rider = drawUniform(riderDatas);
    // For an empty catalogue the rider is null and -1 only fills the log line that spawn writes.
    return spawn(rider, "rider", rider ? rider->ID : -1);
}

const engine::Template* GameData::CreateRandomSuit() {
    const SuitData* suit = drawUniform(suitDatas);
    return suit ? CreateSuit(suit->ID) : nullptr;
}

// Draws again until the helmet is not a "Droid", which gives the other helmets equal chances.
GameObject* GameData::CreateRandomHelmet() {
    const bool anyOther = std::any_of(helmetDatas.begin(), helmetDatas.end(),
                                      [](const HelmetData& h) { return h.modelName != "Droid"; });
    if (!anyOther && !helmetDatas.empty())
        engine::Debug::LogWarning("[GameData] every helmet is a \"Droid\"; a \"Droid\" helmet is drawn");
    // Null only for an empty catalogue, and anyOther is then false, so the loop below never reads
    // a null pointer. anyOther also makes sure that the loop can end.
    const HelmetData* drawn = drawUniform(helmetDatas);
    while (anyOther && drawn->modelName == "Droid") drawn = drawUniform(helmetDatas);
    return spawn(drawn, "helmet", drawn ? drawn->ID : -1);
}

// Makes three independent draws, so any suit or helmet can meet any rider. As in CreateRider, a
// rider that cannot be made ends it before the rest is drawn.
GameObject* GameData::CreateRandomRiderSuitHelmet() {
    GameObject* rider = CreateRandomRider();
    if (!rider) return nullptr;
    SetSuitToRider(rider, CreateRandomSuit());
    SetHelmetToRider(rider, CreateRandomHelmet());
    return rider;
}

GameObject* GameData::CreateRandomMotorbike(const std::string& class_) {
    const int count = static_cast<int>(motorbikeDatas.size());
    if (count == 0) {
        engine::Debug::LogWarning("[GameData] the catalogue has no bike; no computer bike is made");
        return nullptr;
    }
    // This one draw serves twice: as the index when any bike will do, and below as the number of
    // matching bikes to count off.
    int n = engine::Random::Range(0, count);
    int chosen = n;
    if (!class_.empty()) {
        // Without at least one match the counting loop below would never end.
        const bool any = std::any_of(motorbikeDatas.begin(), motorbikeDatas.end(),
                                     [&class_](const MotorbikeData& m) { return m.class_ == class_; });
        if (!any) {
            engine::Debug::LogWarningFormat("[GameData] no catalogue bike has class \"{}\"; any bike is taken", class_);
        } else {
            // Steps through the catalogue, wrapping round, and takes the n-th bike of the class.
            // With 5 bikes and matches at 1 and 3, n = 3 counts 1, 3, 1 and picks index 1; n = 2
            // picks 3. Both n = 0 and n = 1 take the first match.
            for (int i = 0;; i = (i + 1) % count) {
                if (motorbikeDatas[static_cast<std::size_t>(i)].class_ != class_) continue;
                if (--n <= 0) {
                    chosen = i;
                    break;
                }
            }
        }
    }
    const MotorbikeData& bike = motorbikeDatas[static_cast<std::size_t>(chosen)];
    return spawn(&bike, "bike", bike.ID);
}

// ---- stat overrides ------------------------------------------------------------------------------------

namespace {
// Bike 12 with stat 1 gives "motoDatas121". No separator is needed because the stat is a single
// digit, 0 to 3, so the last digit is always the stat.
std::string statKey(std::size_t bike, std::size_t stat) { return "motoDatas" + std::to_string(bike) + std::to_string(stat); }
}  // namespace

// Builds one row of four values for each catalogue bike, with 0 for those never stored. It must
// run before SaveMotoStatData, which accepts only indexes that have a row.
void GameData::LoadMotoStatData() {
    PlayerPrefsTool::category = playerPrefsCategory();
    listMotoDatas.assign(motorbikeDatas.size(), {});
    for (std::size_t i = 0; i < listMotoDatas.size(); ++i)
        for (std::size_t j = 0; j < 4; ++j) listMotoDatas[i].push_back(PlayerPrefsTool::GetFloat(statKey(i, j), 0.0f));
}

// motoID is the bike's position in the catalogue, not its ID. Since the keys hold that position,
// reordering the catalogue assigns stored stats to other bikes.
void GameData::SaveMotoStatData(int motoID, float speed, float torque, float curveResistance, float brakeTorque) {
    if (motoID < 0 || motoID >= static_cast<int>(listMotoDatas.size())) {
        engine::Debug::LogWarningFormat("[GameData] no bike at catalogue index {}; its stats are not stored", motoID);
        return;
    }
    auto& stats = listMotoDatas[static_cast<std::size_t>(motoID)];
    // This order is also the stat number in the key: 0 speed, 1 torque, 2 curve resistance, 3
    // brake torque. Changing it would mix up values already stored.
    stats = {speed, torque, curveResistance, brakeTorque};
    PlayerPrefsTool::category = playerPrefsCategory();
    for (std::size_t j = 0; j < 4; ++j) PlayerPrefsTool::SetFloat(statKey(static_cast<std::size_t>(motoID), j), stats[j]);
    PlayerPrefsTool::Save();
}

// The reset and load of the player state (another file) use these for the three plain lists.
template void GameData::BindRecord(PurchaseRider&, int) const;
// The template bodies are in this source file, so calls from other files link only to the versions
// instantiated here. A new record type needs its own BindRecord and LoadOwned lines.
template void GameData::BindRecord(PurchaseSuit&, int) const;
template void GameData::BindRecord(PurchaseHelmet&, int) const;
template void GameData::LoadOwned(const char*, std::vector<PurchaseRider>&, int, const char*);
template void GameData::LoadOwned(const char*, std::vector<PurchaseSuit>&, int, const char*);
template void GameData::LoadOwned(const char*, std::vector<PurchaseHelmet>&, int, const char*);
