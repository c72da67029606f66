// Owned bikes, riders, suits and helmets: adding in catalogue order, selections and their showroom
// objects, upgrades to their limits, decals, the creation of race objects and the stat overrides.
#include "PlayerStateFixture.h"

#include "engine/scene/SceneManager.h"
#include "foundation/SceneObjectTool.h"
#include "support/AnalyticsCapture.h"

#include <set>

namespace {

using Vor::PlayerPrefs;

// Runs each test on a freshly loaded player state that owns and selects the first catalogue bike,
// with analytics recorded so that upgrade events can be read back.
class OwnedItems : public PlayerStateTest {
protected:
    void SetUp() override {
        // The base makes the world and finds the GameData instance, so it has to run before the
        // load and before the capture, which is built on that world.
        PlayerStateTest::SetUp();
        data->Load();
        analytics = std::make_unique<testsupport::AnalyticsCapture>(*world);
        // Analytics starting stores the new device's id once; the tests count their own writes.
        writesBefore = Vor::PlayerPrefs::fileWriteCount();
    }
    void TearDown() override {
        // The capture was built on the world, and the base destroys the world, so the capture has
        // to go first.
        analytics.reset();
        PlayerStateTest::TearDown();
    }
    // The last upgrade event as "type|level".
    std::string lastUpgrade() {
        const auto events = analytics->Events();
        // The empty check comes first because back() on an empty list is undefined. An event of
        // another kind also reads as "none", so a missing upgrade event fails the comparison
        // instead of matching an older one.
        if (events.empty() || events.back()["name"] != "upgrade_moto") return "none";
        const auto& p = events.back()["parameters"];
        return p["type_upgrade"].get<std::string>() + "|" + p["level_upgrade"].get<std::string>();
    }
    std::unique_ptr<testsupport::AnalyticsCapture> analytics;
    // The decal the showroom bike wears ("none" before any).
    std::string shownDecal() {
        engine::GameObject* bike = data->selectMotorbike();
        // Every link may be missing, so each step passes null on and the chain ends in "none"
        // rather than a crash.
        auto* renderer = bike ? bike->GetComponent<engine::MeshRenderer>() : nullptr;
        const auto material = renderer ? renderer->sharedMaterial() : nullptr;
        return material ? material->name() : "none";
    }
};

TEST_F(OwnedItems, AddingKeepsCatalogueOrderAndTheSelectionFollowsItsRecord) {
    data->AddPurchaseMotorbike(8);
    data->selectPurchaseMotorbikeIndex(1);  // bike 8
    // Bike 4 belongs between 0 and 8, so it takes index 1 and pushes bike 8 to index 2. The
    // selected index has to move from 1 to 2 with it, or the player would suddenly be riding bike
    // 4.
    EXPECT_EQ(data->AddPurchaseMotorbike(4), 1);
    EXPECT_EQ(data->selectPurchaseMotorbikeIndex(), 2);
    EXPECT_EQ(data->selectPurchaseMotorbike()->ID, 8);
    // Bike 12 goes in behind the selected record, so this time the selected index stays.
    EXPECT_EQ(data->AddPurchaseMotorbike(12), 3);
    EXPECT_EQ(data->selectPurchaseMotorbikeIndex(), 2);
    std::vector<int> ids;
    for (const auto& b : data->_purchaseMotorbikes) ids.push_back(b.ID);
    EXPECT_EQ(ids, (std::vector<int>{0, 4, 8, 12}));
    EXPECT_TRUE(data->ContainsPurchaseMotorbike(12));
    EXPECT_FALSE(data->ContainsPurchaseMotorbike(13));
    // Takes a catalogue ID and gives the position in the owned list: bike 4 sits at 1 in {0, 4, 8,
    // 12}, and a bike that is not owned gives -1.
    EXPECT_EQ(data->GetPurchaseMotorbikeID(4), 1);
    EXPECT_EQ(data->GetPurchaseMotorbikeID(5), -1);
    EXPECT_EQ(data->GetBestPurchaseMotorbike()->ID, 12);
    EXPECT_EQ(data->GetTheBestMotorbikeID(), 12);

    // Riders, suits and helmets follow the same rule.
    EXPECT_EQ(data->AddPurchaseRider(3), 1);
    // Rider 1 goes in ahead of rider 3, so both adds answer 1, each being the index at the moment
    // of its own insertion.
    EXPECT_EQ(data->AddPurchaseRider(1), 1);
    EXPECT_TRUE(data->ContainsPurchaseRider(3));
    data->selectPurchaseSuitIndex(0);
    EXPECT_EQ(data->AddPurchaseSuit(10), 1);
    EXPECT_EQ(data->AddPurchaseSuit(2), 1);
    // Both suits went in behind suit 0, so the selection has no reason to move.
    EXPECT_EQ(data->selectPurchaseSuitIndex(), 0);
    EXPECT_TRUE(data->ContainsPurchaseSuit(2));
    EXPECT_EQ(data->AddPurchaseHelmet(20), 1);
    EXPECT_TRUE(data->ContainsPurchaseHelmet(20));
    EXPECT_EQ(data->_purchaseHelmets[1].dataIndex, 20);
    // Nothing of it is saved by the adds themselves.
    EXPECT_EQ(writes(), 0);
}

TEST_F(OwnedItems, BestBikeOfAnEmptyOrNegativeList) {
    data->_purchaseMotorbikes.clear();
    EXPECT_EQ(data->GetBestPurchaseMotorbike(), nullptr);
    // The ID falls back to 0 although the record is null, so an ID of 0 does not prove that a bike
    // is owned.
    EXPECT_EQ(data->GetTheBestMotorbikeID(), 0);
    data->_purchaseMotorbikes.resize(2);  // ids -1
    // The best ID starts from 0 and is not pulled down to -1, while the record lookup still gives
    // a record. On equal IDs that is the first one.
    EXPECT_EQ(data->GetTheBestMotorbikeID(), 0);
    EXPECT_EQ(data->GetBestPurchaseMotorbike(), &data->_purchaseMotorbikes[0]);
}

TEST_F(OwnedItems, UnlockAllOwnsTheWholeCatalogue) {
    data->UnlockAll();
    EXPECT_EQ(data->_purchaseMotorbikes.size(), data->motorbikeDatas.size());
    EXPECT_EQ(data->_purchaseRiders.size(), data->riderDatas.size());
    EXPECT_EQ(data->_purchaseSuits.size(), data->suitDatas.size());
    EXPECT_EQ(data->_purchaseHelmets.size(), data->helmetDatas.size());
    // With everything owned, the position in the list and the catalogue index are the same number.
    for (std::size_t i = 0; i < data->_purchaseHelmets.size(); ++i) EXPECT_EQ(data->_purchaseHelmets[i].dataIndex, static_cast<int>(i));
    data->UnlockAll();  // owned already: nothing twice
    EXPECT_EQ(data->_purchaseMotorbikes.size(), data->motorbikeDatas.size());
}

TEST_F(OwnedItems, EveryUpgradeStopsAtItsLimit) {
    // Plain functions rather than member-function pointers: GCC 12's AddressSanitizer build reads a
    // table of those through a wrong stack slot.
    using Add = void (*)(GameData&, int);
    // One row per upgrade: the type text expected in the event, the call that raises the level,
    // and a member pointer to the field it must change, so that one loop can check all four.
    struct Case {
        const char* name;
        Add add;
        int GameData::PurchaseMotorbike::*level;
    };
    const Case cases[] = {
        {"_speed", [](GameData& d, int v) { d.AddUpgradeSpeedLevel(v); }, &GameData::PurchaseMotorbike::upgradeSpeedLevel},
        {"_torque", [](GameData& d, int v) { d.AddUpgradeTorqueLevel(v); }, &GameData::PurchaseMotorbike::upgradeTorqueLevel},
        {"_curve", [](GameData& d, int v) { d.AddUpgradeCurveLevel(v); }, &GameData::PurchaseMotorbike::upgradeCurveLevel},
        {"_brake", [](GameData& d, int v) { d.AddUpgradeBrakeLevel(v); }, &GameData::PurchaseMotorbike::upgradeBrakeLevel},
    };
    auto& bike = *data->selectPurchaseMotorbike();
    // The limit of 5 used below comes from the five requirement entries of this bike, so another
    // count would make the expectations meaningless.
    ASSERT_EQ(bike.data->upgradeRequireds.size(), 5u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seven steps against a limit of five: steps 6 and 7 leave the level at 5 but still save
        // once and send an event each.
        for (int step = 1; step <= 7; ++step) {
            const int before = writes();
            c.add(*data, 1);
            EXPECT_EQ(bike.*c.level, std::min(step, 5));
            EXPECT_EQ(writes() - before, 1);
            EXPECT_EQ(lastUpgrade(), std::string(c.name) + "|" + std::to_string(std::min(step, 5)));
        }
        // The level is set directly to reach both ends in single calls: 4 + 3 is cut to 5, and 5 -
        // 9 is raised to 0.
        bike.*c.level = 4;
        c.add(*data, 3);
        EXPECT_EQ(bike.*c.level, 5);
        c.add(*data, -9);
        EXPECT_EQ(bike.*c.level, 0);
        EXPECT_EQ(lastUpgrade(), std::string(c.name) + "|0");
        // The level is 0 here, so the largest int can be added without overflow and the result is
        // cut to 5.
        c.add(*data, std::numeric_limits<int>::max());
        EXPECT_EQ(bike.*c.level, 5);
    }
    // Restart reads the store file again, so the next check sees what was written to disk and not
    // what was left in memory.
    Vor::PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefs::GetInt(key("purchaseMotorbikes.0.upgradeBrakeLevel")), 5);
}

TEST_F(OwnedItems, Decals) {
    data->AddPurchaseMotorbike(3);
    // Bike 3 went in at index 1 behind bike 0, which stays selected. The first part of the test
    // depends on that.
    ASSERT_EQ(data->selectPurchaseMotorbikeIndex(), 0);
    engine::testing::LogCapture log;

    // A bike that is not the selected one: its decal changes, the showroom bike does not.
    int before = writes();
    // The first argument is the position in the owned list, not the bike's ID. Adding a decal also
    // selects it on that record.
    data->AddDecal(1, 2);
    EXPECT_EQ(data->_purchaseMotorbikes[1].decals, (std::vector<int>{0, 2}));
    EXPECT_EQ(data->_purchaseMotorbikes[1].selectedDecalId, 2);
    EXPECT_EQ(shownDecal(), "decal 0");
    EXPECT_EQ(writes() - before, 1);
    // This lookup goes by catalogue ID, so the bike at index 1 is asked for as 3.
    EXPECT_TRUE(data->ContainsMotorbikeDecal(3, 2));
    EXPECT_FALSE(data->ContainsMotorbikeDecal(3, 1));
    EXPECT_FALSE(data->ContainsMotorbikeDecal(5, 0));  // not owned

    // The selected bike shows what it is given; decal 0 is always owned and selects no decal.
    auto& selected = *data->selectPurchaseMotorbike();
    data->AddDecal(selected, 5);
    EXPECT_EQ(shownDecal(), "decal 5");
    data->AddDecal(selected, 1);
    // Decal 5 was added before decal 1, yet the list is in ascending order, not in order of
    // purchase.
    EXPECT_EQ(selected.decals, (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(shownDecal(), "decal 1");
    data->AddDecal(selected, 0);
    EXPECT_EQ(selected.selectedDecalId, 0);
    EXPECT_EQ(shownDecal(), "decal 0");

    // Outside the bike's decals: refused, the list still saved.
    before = writes();
    // The bike has six decals, 0 to 5, so 6 and -1 are the nearest values outside on either side.
    data->AddDecal(selected, 6);
    data->AddDecal(selected, -1);
    EXPECT_EQ(selected.decals, (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(selected.selectedDecalId, 0);
    EXPECT_EQ(writes() - before, 2);
    EXPECT_EQ(shownDecal(), "decal 0");

    EXPECT_FALSE(data->IsOwnAllDecalOfBike(selected));
    // The missing decals 2, 3 and 4 complete {0, 1, 5}. The integer form is used here, and index 0
    // is the selected bike.
    for (int d = 2; d <= 4; ++d) data->AddDecal(0, d);
    EXPECT_EQ(selected.decals.size(), 6u);
    EXPECT_TRUE(data->IsOwnAllDecalOfBike(selected));

    // Selecting and previewing on the showroom bike.
    GameData::PurchaseMotorbike::SelectDecal(4);
    EXPECT_EQ(selected.selectedDecalId, 4);
    EXPECT_EQ(shownDecal(), "decal 4");
    GameData::PurchaseMotorbike::DemoDecal(2);
    // A preview changes only the material on the showroom bike. The record still says 4, which is
    // what ResetDecal goes back to.
    EXPECT_EQ(shownDecal(), "decal 2");
    GameData::PurchaseMotorbike::ResetDecal();
    EXPECT_EQ(selected.selectedDecalId, 4);
    EXPECT_EQ(shownDecal(), "decal 4");

    // A showroom bike without a customiser is left as it is, with a log line.
    if (auto* c = data->selectMotorbike()->GetComponent<MotorbikeCustomizer>()) engine::Object::DestroyImmediate(c);
    // DestroyImmediate removes the component without waiting for a world step, so this preview
    // already finds no customiser and decal 4 stays on.
    GameData::PurchaseMotorbike::DemoDecal(1);
    EXPECT_EQ(shownDecal(), "decal 4");
    EXPECT_TRUE(log.Contains("has no customiser"));

    const auto* store = data->GetDecalStoreData(3);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->StoreSize(), 6);
    EXPECT_EQ(store->GetCoin(1), store->storeDatas[1].coin);
    EXPECT_EQ(store->GetIcon(9), "");
    EXPECT_EQ(data->GetDecalStoreData(99), nullptr);
}

TEST_F(OwnedItems, ASpareRecordPreviewsAnotherBike) {
    GameData::PurchaseMotorbike spare(2);
    // Gives the record a level that must not survive the change to another bike.
    spare.upgradeSpeedLevel = 3;
    EXPECT_EQ(spare.dataIndex, 2);
    // Moves the record to another catalogue bike: the ID, index and data pointer follow, and the
    // speed level drops from 3 to 0.
    spare.UpdateID(11);
    EXPECT_EQ(spare.ID, 11);
    EXPECT_EQ(spare.data, &data->motorbikeDatas[11]);
    EXPECT_EQ(spare.upgradeSpeedLevel, 0);
    // ID 40 is not in the catalogue, which leaves the record without data, so a user of such a
    // record has to check the pointer before reading through it.
    spare.UpdateID(40);
    EXPECT_EQ(spare.dataIndex, -1);
    EXPECT_EQ(spare.data, nullptr);
}

TEST_F(OwnedItems, SelectionsMakeAndRemoveTheShowroomObjects) {
    engine::GameObject* bike = data->selectMotorbike();
    ASSERT_NE(bike, nullptr);
    const engine::Ref<engine::GameObject> bikeRef = bike;  // taken while the bike lives
    EXPECT_EQ(bike->name(), data->motorbikeDatas[0].name);
    EXPECT_TRUE(SceneObjectTool::IsKeptAcrossScenes(bike));
    EXPECT_TRUE(bike->GetComponent<DistanceLOD>()->forceHighestLOD);
    EXPECT_TRUE(SceneObjectTool::IsKeptAcrossScenes(data->selectRider()));
    EXPECT_TRUE(SceneObjectTool::IsKeptAcrossScenes(data->selectHelmet()));

    // The same index does nothing; another one replaces the bike.
    data->selectPurchaseMotorbikeIndex(0);
    // The same pointer shows that the bike was kept, not destroyed and built again.
    EXPECT_EQ(data->selectMotorbike(), bike);
    data->AddPurchaseMotorbike(6);
    // Selects by catalogue ID: bike 6 was added at index 1, so 1 becomes the selected index, and
    // that index is saved.
    data->SavePurchaseMotorbikeByID(6);
    EXPECT_EQ(data->selectPurchaseMotorbikeIndex(), 1);
    EXPECT_FALSE(data->selectMotorbike()->activeSelf());  // made hidden
    // The replaced bike is gone once the world has stepped, after which the reference to it reads
    // as empty.
    world->Step();
    EXPECT_FALSE(bikeRef);
    Vor::PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefs::GetInt(key("selectPurchaseMotorbikeIndex")), 1);

    // No rider: the showroom rider goes, the suit and helmet selections stay.
    data->selectPurchaseRiderIndex(-1);
    world->Step();
    // An index of -1 for the rider removes only the rider object, unlike a rider that cannot be
    // made, which takes the suit and helmet selections with it.
    EXPECT_EQ(data->selectRider(), nullptr);
    EXPECT_EQ(data->selectPurchaseSuitIndex(), 0);
    EXPECT_EQ(data->selectPurchaseHelmetIndex(), 0);
    EXPECT_NE(data->selectHelmet(), nullptr);

    // Outside the list: nothing selected.
    data->selectPurchaseHelmetIndex(5);
    // The index is not kept as given: 5 is past the end of the list and is stored as -1.
    EXPECT_EQ(data->selectPurchaseHelmetIndex(), -1);
    EXPECT_EQ(data->selectHelmet(), nullptr);
    data->selectPurchaseSuitIndex(-4);
    EXPECT_EQ(data->selectSuit(), nullptr);
}

TEST_F(OwnedItems, ARiderWithoutTemplateClearsRiderSuitAndHelmet) {
    data->AddPurchaseRider(2);
    // Replaces the fixture's template for rider 2 with one that makes nothing. Once added, that
    // rider sits at index 1.
    engine::Resources::RegisterTemplate(data->riderDatas[2].template_, [] { return nullptr; });
    data->selectPurchaseRiderIndex(1);
    // The failed rider is not left half selected: rider, suit and helmet all go back to -1
    // together.
    EXPECT_EQ(data->selectPurchaseRiderIndex(), -1);
    EXPECT_EQ(data->selectPurchaseSuitIndex(), -1);
    EXPECT_EQ(data->selectPurchaseHelmetIndex(), -1);
    world->Step();
    EXPECT_EQ(data->selectRider(), nullptr);
    EXPECT_EQ(CountLog("no rider template"), 1);
}

TEST_F(OwnedItems, RandomHelmetsAreNeverDroids) {
    std::set<int> seen;
    // If the 20 allowed helmets are equally likely, one given helmet is missed in 300 draws with a
    // chance of 0.95^300, about 2 in 10 million, so the count of 20 below is stable.
    for (int i = 0; i < 300; ++i) {
        engine::GameObject* h = data->CreateRandomHelmet();
        ASSERT_NE(h, nullptr);
        // The object carries only its name, so the catalogue entry behind it is found by that
        // name.
        for (const auto& item : data->helmetDatas)
            if (item.name == h->name()) {
                EXPECT_NE(item.modelName, "Droid");
                seen.insert(item.ID);
            }
        engine::Object::DestroyImmediate(h);
    }
    EXPECT_EQ(seen.size(), 20u);  // every helmet but the four droids

    // A catalogue of droids only still gives a helmet, with a log line.
    const auto saved = data->helmetDatas;
    for (auto& h : data->helmetDatas) h.modelName = "Droid";
    EXPECT_NE(data->CreateRandomHelmet(), nullptr);
    EXPECT_EQ(CountLog("every helmet is a \"Droid\""), 1);
    // The models were overwritten in the catalogue itself, so the copy is put back.
    data->helmetDatas = saved;
}

TEST_F(OwnedItems, RandomComputerBikes) {
    for (const char* class_ : {"C", "B", "A", "S", "SS"}) {
        // The choice is random, so one draw could be of the right class by luck; forty draws for
        // each class make a missing filter show.
        for (int i = 0; i < 40; ++i) {
            engine::GameObject* bike = data->CreateRandomMotorbike(class_);
            ASSERT_NE(bike, nullptr);
            const auto it = std::find_if(data->motorbikeDatas.begin(), data->motorbikeDatas.end(),
                                         [bike](const MotorbikeData& m) { return m.name == bike->name(); });
            ASSERT_NE(it, data->motorbikeDatas.end());
            // The class is read from the catalogue entry, since the object made from the template
            // does not carry it.
            EXPECT_EQ(it->class_, class_);
            engine::Object::DestroyImmediate(bike);
        }
    }
    // A class no bike has ends with any bike, and says so.
    EXPECT_NE(data->CreateRandomMotorbike("X"), nullptr);
    EXPECT_EQ(CountLog("no catalogue bike has class \"X\""), 1);
    EXPECT_NE(data->CreateRandomMotorbike(), nullptr);
}

TEST_F(OwnedItems, CreatingByIdAndDressingARider) {
    // An unknown ID gives null and one log line, so callers have to check the result.
    EXPECT_EQ(data->CreateMotorbike(99), nullptr);
    EXPECT_EQ(CountLog("no bike with ID 99"), 1);
    engine::GameObject* bike = data->CreateMotorbike(5, 0);
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->name(), data->motorbikeDatas[5].name);
    // The suit comes back as the very object that LoadTemplate gives, not as a new copy, so
    // changing or destroying it would touch the template.
    EXPECT_EQ(data->CreateSuit(3), engine::Resources::LoadTemplate(data->suitDatas[3].template_));
    engine::GameObject* rider = data->CreateRider(1, 2, 3);
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->name(), data->riderDatas[1].name);
    EXPECT_NE(data->CreateRandomRiderSuitHelmet(), nullptr);
    EXPECT_EQ(data->CreateTire(0), nullptr);
    EXPECT_EQ(data->CreateRandomTire(), nullptr);
}

TEST_F(OwnedItems, WithoutTemplatesNothingIsSelectedAndTheReasonIsLogged) {
    // Bike 0 is the only owned bike, so once its template makes nothing the next load has no bike
    // to select.
    engine::Resources::RegisterTemplate(data->motorbikeDatas[0].template_, [] { return nullptr; });
    data->Load();
    EXPECT_EQ(data->selectPurchaseMotorbikeIndex(), -1);
    EXPECT_EQ(data->selectMotorbike(), nullptr);
    EXPECT_EQ(data->selectPurchaseMotorbike(), nullptr);
    EXPECT_GE(CountLog("no bike template"), 1);
    data->AddUpgradeSpeedLevel(1);  // no selected bike: nothing to upgrade
    // The record is still owned and only the selection is lost, so its level can be read straight
    // from the list.
    EXPECT_EQ(data->_purchaseMotorbikes[0].upgradeSpeedLevel, 0);
}

TEST_F(OwnedItems, StatOverrides) {
    data->SaveMotoStatData(10, 200, 45.5f, 430, 33.25f);
    // The key is "motoDatas", the bike's ID and the position of the stat, with nothing between
    // them: bike 10 has motoDatas100 to motoDatas103.
    EXPECT_EQ(PlayerPrefs::GetFloat(key("motoDatas100")), 200.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat(key("motoDatas103")), 33.25f);
    // The four values go out in a single write.
    EXPECT_EQ(writes(), 1);
    data->SaveMotoStatData(99, 1, 2, 3, 4);  // no such bike: nothing stored
    EXPECT_EQ(writes(), 1);
    RestartAndLoad();
    // The four stats come back from the file in argument order. Fractions such as 45.5 and 33.25
    // are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(data->listMotoDatas[10], (std::vector<float>{200, 45.5f, 430, 33.25f}));
}

}  // namespace
