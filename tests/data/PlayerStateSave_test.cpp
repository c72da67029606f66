// The player state's reset, load and save: a new player's defaults, a full save read back after a
// restart, hand-written and partially written stores, one file write per batch, damaged stores.
#include "PlayerStateFixture.h"

#include "screens/UI_Initialize.h"
#include "screens/UI_Lobby.h"
#include "platform/attribution/Attribution.h"

#include <algorithm>

namespace {

using Vor::PlayerPrefs;

// Load runs here on a store with no saved keys, so the values below come from the reset defaults
// plus what Load itself counts or derives.
TEST_F(PlayerStateTest, AFreshPlayerHasTheDefaults) {
    auto attribution = std::make_shared<platform::RecordingAttribution>();
    // Installed before Load, because Load counts the session and the milestone token is sent
    // during that call.
    platform::Attribution::SetInstance(attribution);
    data->Load();
    EXPECT_TRUE(data->loaded());
    ASSERT_EQ(data->_purchaseMotorbikes.size(), 1u);
    EXPECT_EQ(data->_purchaseMotorbikes[0].ID, data->defaultMotorID);
    EXPECT_EQ(data->_purchaseMotorbikes[0].decals, std::vector<int>{0});
    ASSERT_EQ(data->_purchaseRiders.size(), 1u);
    EXPECT_EQ(data->_purchaseRiders[0].ID, data->DEFAULT_RIDER_ID);
    ASSERT_EQ(data->_purchaseSuits.size(), 1u);
    EXPECT_EQ(data->_purchaseSuits[0].ID, data->defaultSuitID);
    ASSERT_EQ(data->_purchaseHelmets.size(), 1u);
    EXPECT_EQ(data->_purchaseHelmets[0].ID, data->defaultHelmetID);
    EXPECT_EQ(data->selectPurchaseMotorbikeIndex(), 0);
    EXPECT_EQ(data->selectPurchaseRiderIndex(), 0);
    EXPECT_EQ(data->selectPurchaseSuitIndex(), 0);
    EXPECT_EQ(data->selectPurchaseHelmetIndex(), 0);
    EXPECT_NE(data->selectMotorbike(), nullptr);
    EXPECT_NE(data->selectRider(), nullptr);
    EXPECT_NE(data->selectSuit(), nullptr);
    EXPECT_NE(data->selectHelmet(), nullptr);

    // One character per race, 50 in all: the first race starts at "0" and the other 49 at "-".
    EXPECT_EQ(data->CampaignSaveString(), "0" + std::string(49, '-'));
    // Load counts the running session itself, so a new player is already at 1. The count for today
    // stays at 0 because no earlier session of the same day is stored.
    EXPECT_EQ(data->session, 1);
    EXPECT_EQ(data->sessionToday, 0);
    EXPECT_EQ(data->totalDayOnline, 1);
    // January to May of a year without a leap day have 31+28+31+30+31 = 151 days, and 15 more give
    // 166.
    EXPECT_EQ(data->todayDayOfYear, 166);  // 15 June 2026
    EXPECT_EQ(data->lastDayOnline, 166);
    EXPECT_EQ(data->numLevelUnlock, 1);
    EXPECT_EQ(data->lastLevelUnlock, 2);
    EXPECT_EQ(data->dailyRewardLastDay, -1);
    EXPECT_EQ(data->receiveRewardIndex, -1);
    ASSERT_EQ(data->lootboxesShown.size(), 100u);
    EXPECT_TRUE(std::none_of(data->lootboxesShown.begin(), data->lootboxesShown.end(), [](bool b) { return b; }));
    EXPECT_EQ(data->coin.value(), 1000);
    EXPECT_EQ(data->level.value(), 1);
    EXPECT_EQ(data->helmet.value(), 5);
    // There is one row of ride statistics per catalogue bike, owned or not.
    EXPECT_EQ(data->listMotoDatas.size(), data->motorbikeDatas.size());
    EXPECT_EQ(attribution->tokens(), std::vector<std::string>{"kl03wp"});  // the first session's milestone
    // The instance is global, so it is taken out again; otherwise later tests would go on
    // reporting to this recorder.
    platform::Attribution::SetInstance(nullptr);
    // Loading reads only: nothing reaches the file until a save.
    EXPECT_EQ(writes(), 0);
}

// Changes nearly every part of the state, saves once and compares after a restart. Values differ
// from the defaults wherever a change is made, so a field that was not written or not read shows
// up as its default.
TEST_F(PlayerStateTest, AFullSaveReadsBackAfterARestart) {
    data->Load();
    data->coin.value(123456);
    data->oil.value(77);
    data->experience.value(900);
    data->level.value(4);
    data->mileage.value(5000);
    // The four piece counters get 1 to 4, so a counter stored or read under the key of another one
    // is noticed.
    data->upgradeSpeedPiece.value(1);
    data->upgradeTorquePiece.value(2);
    data->upgradeCurvePiece.value(3);
    data->upgradeBrakePiece.value(4);
    data->helmet.value(2);
    data->AddPurchaseMotorbike(7);
    // The list is ordered by ID, not by purchase: after adding 7 and then 3 to the default bike 0
    // it is 0, 3, 7. Index 2 in the next lines therefore means bike 7.
    data->AddPurchaseMotorbike(3);
    data->selectPurchaseMotorbikeIndex(2);
    // Works on the selected bike, so the selection above has to come first. The read-back expects
    // level 3 on bike 7.
    data->AddUpgradeTorqueLevel(3);
    // The first argument is the index in the owned list, the second the decal. The bike keeps its
    // starting decal 0, gains 4, and 4 becomes the selected one.
    data->AddDecal(2, 4);
    data->AddPurchaseRider(2);
    data->selectPurchaseRiderIndex(1);
    data->AddPurchaseSuit(5);
    data->AddPurchaseSuit(9);
    data->selectPurchaseSuitIndex(2);
    data->AddPurchaseHelmet(11);
    data->selectPurchaseHelmetIndex(1);
    data->campaignGroupDatas[0].amateurs[0].star = 3;
    data->campaignGroupDatas[0].amateurs[1].star = 2;
    // Zero stars is a value of its own: it is saved as "0", while the untouched fourth race is
    // saved as "-". Together the four give "320-".
    data->campaignGroupDatas[0].amateurs[2].star = 0;
    // The race type and track are joined to the entry name "Campaign - Dust Raceway", so this call
    // and the next one fill the same entry. Both times are exact in binary, which keeps the
    // expected text short.
    data->GetLapTimeData(GameData::RaceType::Campaign, "Dust Raceway").PutTotalTime(ResultBoard::LapTime(61.25f));
    data->GetLapTimeData(GameData::RaceType::Campaign, "Dust Raceway").PutBestTime(ResultBoard::LapTime(30.125f));
    data->isUnlockAllCampaign = true;
    data->isTutBrakeDone = data->isTutAcclerateDone = true;
    data->isRated = true;
    data->numLevelUnlock = 3;
    data->lastLevelUnlock = 4;
    // Moves the reward index from -1 to 0 and records today, day 166, as the day of the last
    // claim.
    data->OnReceiveDailyReward();
    data->OnRequestReceivedMore();
    data->lootboxesShown[0] = data->lootboxesShown[42] = true;
    // The four numbers become row 1 in argument order; row 0 must stay all zero.
    data->SaveMotoStatData(1, 190.5f, 41.25f, 420, 32);

    // Taken after the changes, since some of the calls above write the file themselves. Only the
    // writes of Save are counted.
    const int before = writes();
    data->Save();
    EXPECT_EQ(writes() - before, 1);

    RestartAndLoad();
    EXPECT_EQ(data->coin.value(), 123456);
    EXPECT_EQ(data->oil.value(), 77);
    EXPECT_EQ(data->experience.value(), 900);
    EXPECT_EQ(data->level.value(), 4);
    EXPECT_EQ(data->mileage.value(), 5000);
    EXPECT_EQ(data->upgradeSpeedPiece.value(), 1);
    EXPECT_EQ(data->upgradeTorquePiece.value(), 2);
    EXPECT_EQ(data->upgradeCurvePiece.value(), 3);
    EXPECT_EQ(data->upgradeBrakePiece.value(), 4);
    EXPECT_EQ(data->helmet.value(), 2);
    ASSERT_EQ(data->_purchaseMotorbikes.size(), 3u);
    EXPECT_EQ(data->_purchaseMotorbikes[0].ID, 0);
    EXPECT_EQ(data->_purchaseMotorbikes[1].ID, 3);
    EXPECT_EQ(data->_purchaseMotorbikes[2].ID, 7);
    EXPECT_EQ(data->selectPurchaseMotorbikeIndex(), 2);
    EXPECT_EQ(data->_purchaseMotorbikes[2].upgradeTorqueLevel, 3);
    EXPECT_EQ(data->_purchaseMotorbikes[2].decals, (std::vector<int>{0, 4}));
    EXPECT_EQ(data->_purchaseMotorbikes[2].selectedDecalId, 4);
    // A pointer cannot be stored, so Load has to link each owned bike to its catalogue entry
    // again. The entry for ID 7 sits at index 7.
    EXPECT_EQ(data->_purchaseMotorbikes[2].data, &data->motorbikeDatas[7]);
    EXPECT_EQ(data->selectPurchaseRiderIndex(), 1);
    EXPECT_EQ(data->_purchaseRiders[1].ID, 2);
    EXPECT_EQ(data->selectPurchaseSuitIndex(), 2);
    EXPECT_EQ(data->_purchaseSuits[2].ID, 9);
    EXPECT_EQ(data->selectPurchaseHelmetIndex(), 1);
    EXPECT_EQ(data->_purchaseHelmets[1].ID, 11);
    EXPECT_EQ(data->CampaignSaveString().substr(0, 4), "320-");
    ASSERT_EQ(data->lapTimeDatas().size(), 1u);
    EXPECT_EQ(data->lapTimeDatas()[0].first, "Campaign - Dust Raceway");
    EXPECT_EQ(data->lapTimeDatas()[0].second.ToSaveString(), "61.25&30.125");
    EXPECT_TRUE(data->isUnlockAllCampaign);
    EXPECT_TRUE(data->isTutBrakeDone);
    // Never set above, so it shows that the two similarly named brake flags have separate keys.
    EXPECT_FALSE(data->isTutBrakeDone2);
    EXPECT_TRUE(data->isTutAcclerateDone);
    EXPECT_TRUE(data->isRated);
    EXPECT_EQ(data->numLevelUnlock, 3);
    EXPECT_EQ(data->lastLevelUnlock, 4);
    EXPECT_EQ(data->receiveRewardIndex, 0);
    EXPECT_EQ(data->dailyRewardLastDay, 166);
    EXPECT_TRUE(data->canReceiveExtra);
    EXPECT_EQ(data->dailyRecieveExtra, 1);  // same day: kept
    // The second Load counts a second session, and the first one for which an earlier session of
    // the same day is known. The number of days stays at 1 because the day has not changed.
    EXPECT_EQ(data->session, 2);
    EXPECT_EQ(data->sessionToday, 1);
    EXPECT_EQ(data->totalDayOnline, 1);
    EXPECT_TRUE(data->lootboxesShown[0]);
    EXPECT_TRUE(data->lootboxesShown[42]);
    EXPECT_EQ(std::count(data->lootboxesShown.begin(), data->lootboxesShown.end(), true), 2);
    EXPECT_EQ(data->listMotoDatas[1], (std::vector<float>{190.5f, 41.25f, 420, 32}));
    EXPECT_EQ(data->listMotoDatas[0], (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(PlayerStateTest, AHandWrittenStoreIsReadWhole) {
    // Each record is a type letter, a key and the value as text: "i" for int, "f" for float, "s"
    // for string. A list is stored as a Count key followed by keys that carry the index, and a
    // nested list such as the decals repeats the pattern. Several keys are left out on purpose, to
    // show that each absent one falls back to its default by itself.
    WriteStore(record("i", key("coin.value"), "4321") + record("i", key("level.value"), "7") +
               record("i", key("purchaseMotorbikes.Count"), "2") + record("i", key("purchaseMotorbikes.0.ID"), "0") +
               record("i", key("purchaseMotorbikes.1.ID"), "5") +
               record("i", key("purchaseMotorbikes.1.upgradeSpeedLevel"), "2") +
               record("i", key("purchaseMotorbikes.1.upgradeBrakeLevel"), "5") +
               record("i", key("purchaseMotorbikes.1.selectedDecalId"), "3") +
               record("i", key("purchaseMotorbikes.1.decals.Count"), "2") +
               record("i", key("purchaseMotorbikes.1.decals.0.decalID"), "0") +
               record("i", key("purchaseMotorbikes.1.decals.1.decalID"), "3") +
               record("i", key("selectPurchaseMotorbikeIndex"), "1") + record("i", key("purchaseRiders.Count"), "2") +
               record("i", key("purchaseRiders.0.ID"), "0") + record("i", key("purchaseRiders.1.ID"), "3") +
               record("i", key("selectPurchaseRiderIndex"), "1") + record("s", key("campaignDatas"), "321") +
               record("s", key("lapTimeDatas"), "Practice - Lombardy Loop:61.25 63.5&30.125 30.9\nbroken\n:1&2") +
               record("i", key("session"), "41") + record("i", key("sessionToday"), "2") +
               record("i", key("lastDayOnline"), "166") + record("i", key("totalDayOnline"), "9") +
               record("i", key("receiveRewardIndex"), "3") + record("i", key("dailyRewardLastDay"), "165") +
               record("i", key("isRated"), "1") + record("i", key("numLevelUnlock"), "3") +
               record("s", key("lootboxesShowed"), "101") + record("f", key("motoDatas23"), "31.5") +
               record("s", "deviceUniqueID", "my-device"));
    data->Load();
    EXPECT_EQ(data->coin.value(), 4321);
    EXPECT_EQ(data->level.value(), 7);
    ASSERT_EQ(data->_purchaseMotorbikes.size(), 2u);
    const auto& bike = data->_purchaseMotorbikes[1];
    EXPECT_EQ(bike.ID, 5);
    EXPECT_EQ(bike.upgradeSpeedLevel, 2);
    EXPECT_EQ(bike.upgradeBrakeLevel, 5);
    // The torque key is absent for this bike, which gives level 0 without disturbing the two
    // levels that are stored.
    EXPECT_EQ(bike.upgradeTorqueLevel, 0);
    EXPECT_EQ(bike.selectedDecalId, 3);
    EXPECT_EQ(bike.decals, (std::vector<int>{0, 3}));
    EXPECT_EQ(data->selectPurchaseMotorbikeIndex(), 1);
    // The store has only the ID; the name comes from the catalogue entry at index 5.
    EXPECT_EQ(data->selectMotorbike()->name(), data->motorbikeDatas[5].name);
    EXPECT_EQ(data->selectPurchaseRiderIndex(), 1);
    EXPECT_EQ(data->_purchaseSuits.size(), 1u);  // absent list: the default item
    EXPECT_EQ(data->selectPurchaseSuitIndex(), 0);
    // The stored text covers three races only, and the races after it count as "-".
    EXPECT_EQ(data->CampaignSaveString().substr(0, 4), "321-");
    // Of the three stored lines only the first survives: "broken" has no ":" and ":1&2" has no
    // name before it.
    ASSERT_EQ(data->lapTimeDatas().size(), 1u);
    EXPECT_EQ(data->lapTimeDatas()[0].first, "Practice - Lombardy Loop");
    EXPECT_EQ(data->lapTimeDatas()[0].second.ToSaveString(), "61.25 63.5&30.125 30.9");
    // 41 stored sessions plus this one.
    EXPECT_EQ(data->session, 42);
    EXPECT_EQ(data->sessionToday, 3);  // same day: counted on
    // The stored last day, 166, is today, so the nine days are not counted up.
    EXPECT_EQ(data->totalDayOnline, 9);
    EXPECT_EQ(data->receiveRewardIndex, 3);
    // The last claim is day 165 and today is 166. The reward index stays at 3 until the reward is
    // actually claimed.
    EXPECT_TRUE(data->IsDailyRewardAvailable());  // last claim yesterday
    EXPECT_TRUE(data->isRated);
    EXPECT_EQ(data->numLevelUnlock, 3);
    // Its key is absent, so it keeps the default 2 and is not derived from the stored
    // numLevelUnlock of 3.
    EXPECT_EQ(data->lastLevelUnlock, 2);
    EXPECT_TRUE(data->lootboxesShown[0]);
    EXPECT_FALSE(data->lootboxesShown[1]);
    EXPECT_TRUE(data->lootboxesShown[2]);
    // The stored "101" holds one character per box; boxes beyond the end of the text count as not
    // shown.
    EXPECT_FALSE(data->lootboxesShown[3]);
    EXPECT_FALSE(data->lootboxesShown[99]);
    // The key motoDatas23 is the row and the column written together without a separator: row 2,
    // column 3.
    EXPECT_EQ(data->listMotoDatas[2][3], 31.5f);
    EXPECT_EQ(GameData::deviceUniqueID(), "my-device");
}

TEST_F(PlayerStateTest, AStoreWrittenByThePartialWritersIsReadWhole) {
    data->Load();
    // Each change is written by the operation the game calls for it, each writing the file.
    data->AddPurchaseMotorbike(9);
    data->SavePurchaseMotorbikes();
    // No call selects the new bike by index, yet it is the selected one after the restart. The
    // suit and the helmet below behave the same way, while the rider is selected and its index
    // saved by separate calls.
    data->SavePurchaseMotorbikeByID(9);
    data->AddPurchaseSuit(4);
    data->SavePurchaseSuits();
    data->SavePurchaseSuitByID(4);
    data->AddPurchaseHelmet(6);
    data->SavePurchaseHelmets();
    data->SavePurchaseHelmetByID(6);
    data->AddPurchaseRider(1);
    data->SavePurchaseRiders();
    data->selectPurchaseRiderIndex(1);
    data->SaveSelectPurchaseRiderIndex();
    data->campaignGroupDatas[0].amateurs[0].star = 1;
    data->SaveCampaign();
    // This form takes the entry name as it stands and adds no race type in front.
    data->GetLapTimeData("Lombardy Loop").PutTotalTime(ResultBoard::LapTime(90.5f));
    data->SaveLapTime();
    data->isUnlockAllCampaign = true;
    data->SaveUnlockAllCampaign();
    data->OnReceiveDailyReward();
    data->SaveData();
    // No save call follows, and 50 is still expected after the restart, so the counter has to
    // store its new value itself.
    data->coin.value(50);
    const int written = writes();
    // The twelve save calls above account for 12 writes. It is a lower bound because other calls,
    // such as the counter's setter, can add their own.
    EXPECT_GE(written, 12);

    RestartAndLoad();
    EXPECT_EQ(data->selectPurchaseMotorbikeIndex(), 1);
    EXPECT_EQ(data->_purchaseMotorbikes[1].ID, 9);
    EXPECT_EQ(data->_purchaseSuits[data->selectPurchaseSuitIndex()].ID, 4);
    EXPECT_EQ(data->_purchaseHelmets[data->selectPurchaseHelmetIndex()].ID, 6);
    EXPECT_EQ(data->_purchaseRiders[data->selectPurchaseRiderIndex()].ID, 1);
    EXPECT_EQ(data->CampaignSaveString()[0], '1');
    // A race time without a best time still ends in "&", which keeps the two parts apart when the
    // text is read.
    EXPECT_EQ(data->GetLapTimeData("Lombardy Loop").ToSaveString(), "90.5&");
    EXPECT_TRUE(data->isUnlockAllCampaign);
    EXPECT_EQ(data->receiveRewardIndex, 0);
    // The claim was made on day 166, which is still today.
    EXPECT_FALSE(data->IsDailyRewardAvailable());
    EXPECT_EQ(data->coin.value(), 50);
    EXPECT_EQ(data->session, 2);
}

TEST_F(PlayerStateTest, ABatchWritesTheFileOnce) {
    data->Load();
    int before = writes();
    // Inside the batch the counter's own write and that of SavePurchaseMotorbikes are held back,
    // and the file is written once when the batch ends.
    PlayerPrefsTool::Save([this] {
        // The sum is formed in 64 bits, so a large balance cannot overflow a 32-bit int before the
        // setter receives it. Here 1000 + 500 gives the 1500 checked below.
        data->coin.value(std::int64_t{data->coin.value()} + 500);
        data->AddPurchaseMotorbike(3);
        data->SavePurchaseMotorbikes();
        return true;
    });
    EXPECT_EQ(writes() - before, 1);
    // Makes the store read its file again, so the next two checks see what was written and not
    // what was left in memory.
    Vor::PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefs::GetInt(key("coin.value")), 1500);
    EXPECT_EQ(PlayerPrefs::GetInt(key("purchaseMotorbikes.Count")), 2);

    // The whole state: more than twenty writers ask for a save, the file is written once.
    before = writes();
    data->Save();
    EXPECT_EQ(writes() - before, 1);
}

// Save is ignored until a Load has happened. Without that rule an early save would put the
// defaults over the progress a player has in the file.
TEST_F(PlayerStateTest, SaveBeforeLoadWritesNothing) {
    data->Initialize(false);
    data->Save();
    EXPECT_EQ(writes(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(key("session")));
}

TEST_F(PlayerStateTest, TheAccountIdChangesEveryPrefixedKey) {
    data->Load();
    // The id goes into the key prefix, followed by a dot. No Load follows, so the state already in
    // memory is what gets saved under the new prefix.
    GameData::ID("Guest");
    EXPECT_EQ(GameData::playerPrefsCategory(), "[Guest.GameData] ");
    data->coin.value(9);
    data->SaveData();
    EXPECT_EQ(PlayerPrefs::GetInt("[Guest.GameData] coin.value"), 9);
    EXPECT_TRUE(PlayerPrefs::HasKey("[Guest.GameData] session"));
    data->Initialize(false);  // back to no id
    EXPECT_EQ(GameData::playerPrefsCategory(), "[GameData] ");
}

TEST_F(PlayerStateTest, ADamagedStoreLoadsSoundDefaultsAndKeepsTheRest) {
    // Of the bikes 99, -3, 4, 4 and 15 only one 4 is kept: three IDs are not in the catalogue and
    // one is a repeat. The riders and helmets lose every entry, while the suits keep one of two.
    WriteStore(record("s", key("coin.value"), "lots") +  // hand-edited to the wrong type
               record("i", key("oil.value"), "12") + record("i", key("purchaseMotorbikes.Count"), "5") +
               record("i", key("purchaseMotorbikes.0.ID"), "99") + record("i", key("purchaseMotorbikes.1.ID"), "-3") +
               record("i", key("purchaseMotorbikes.2.ID"), "4") +
               record("i", key("purchaseMotorbikes.2.upgradeCurveLevel"), "40") +
               record("i", key("purchaseMotorbikes.2.decals.Count"), "3") +
               record("i", key("purchaseMotorbikes.2.decals.0.decalID"), "2") +
               record("i", key("purchaseMotorbikes.2.decals.1.decalID"), "2") +
               record("i", key("purchaseMotorbikes.2.decals.2.decalID"), "5") +
               record("i", key("purchaseMotorbikes.3.ID"), "4") + record("i", key("purchaseMotorbikes.4.ID"), "15") +
               record("i", key("selectPurchaseMotorbikeIndex"), "7") + record("i", key("purchaseRiders.Count"), "1") +
               record("i", key("purchaseRiders.0.ID"), "50") + record("i", key("purchaseSuits.Count"), "2") +
               record("i", key("purchaseSuits.0.ID"), "-1") + record("i", key("purchaseSuits.1.ID"), "8") +
               record("i", key("purchaseHelmets.Count"), "2") + record("i", key("purchaseHelmets.0.ID"), "77") +
               record("i", key("purchaseHelmets.1.ID"), "77") + record("s", key("campaignDatas"), "3x") +
               record("i", key("session"), "6"));
    data->Load();
    EXPECT_EQ(data->coin.value(), 1000);  // the default
    EXPECT_EQ(data->oil.value(), 12);
    ASSERT_EQ(data->_purchaseMotorbikes.size(), 1u);
    EXPECT_EQ(data->_purchaseMotorbikes[0].ID, 4);
    // The stored 40 is brought down to the upper limit of 5; the bike itself is kept.
    EXPECT_EQ(data->_purchaseMotorbikes[0].upgradeCurveLevel, 5);
    // The stored decals 2, 2, 5 lose the repeat and gain decal 0, which every bike here owns.
    EXPECT_EQ(data->_purchaseMotorbikes[0].decals, (std::vector<int>{0, 2, 5}));
    // The stored index 7 lies outside the mended list of one bike, so the selection goes to the
    // first.
    EXPECT_EQ(data->selectPurchaseMotorbikeIndex(), 0);
    ASSERT_EQ(data->_purchaseRiders.size(), 1u);
    // A list that ends up empty gets the default item, the same as an absent list.
    EXPECT_EQ(data->_purchaseRiders[0].ID, data->DEFAULT_RIDER_ID);
    // One valid suit is enough: the default suit is not added next to it.
    ASSERT_EQ(data->_purchaseSuits.size(), 1u);
    EXPECT_EQ(data->_purchaseSuits[0].ID, 8);
    ASSERT_EQ(data->_purchaseHelmets.size(), 1u);
    EXPECT_EQ(data->_purchaseHelmets[0].ID, data->defaultHelmetID);
    // The unreadable "x" counts as 0 stars, and the third race, past the end of the text, as "-".
    EXPECT_EQ(data->CampaignSaveString().substr(0, 3), "30-");
    EXPECT_EQ(data->session, 7);
    EXPECT_EQ(CountLog("3 saved bike(s) not in the catalogue are dropped: 99, -3, 15"), 1);
    EXPECT_EQ(CountLog("bike list holds 4 twice"), 1);
    EXPECT_EQ(CountLog("1 saved rider(s) not in the catalogue are dropped: 50"), 1);
    EXPECT_EQ(CountLog("1 saved suit(s) not in the catalogue are dropped: -1"), 1);
    // Both 77s are reported as unknown and not as a repeat, so the catalogue check comes before
    // the check for duplicates.
    EXPECT_EQ(CountLog("2 saved helmet(s) not in the catalogue are dropped: 77, 77"), 1);
    EXPECT_EQ(CountLog("curve level 40 is outside 0..5"), 1);
    EXPECT_EQ(CountLog("saved decals repeat an id"), 1);

    // Saving writes the mended lists back; nothing else of the store was lost.
    data->Save();
    Vor::PlayerPrefs::Restart();
    // The store said 5 before; the count now matches the list in memory.
    EXPECT_EQ(PlayerPrefs::GetInt(key("purchaseMotorbikes.Count")), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(key("oil.value")), 12);
}

TEST_F(PlayerStateTest, LapTimeLines) {
    data->Load();
    data->GetLapTimeData("Campaign - Dust Raceway").PutTotalTime(ResultBoard::LapTime(61.25f));
    data->GetLapTimeData("Campaign - Dust Raceway").PutTotalTime(ResultBoard::LapTime(63.5f));
    data->GetLapTimeData("Campaign - Dust Raceway").PutBestTime(ResultBoard::LapTime(30.125f));
    data->GetLapTimeData("Empty Track").PutBestTime(ResultBoard::LapTime(10));  // no race time: not written
    data->GetLapTimeData("Lombardy Loop").PutTotalTime(ResultBoard::LapTime(90));
    data->SaveLapTime();
    EXPECT_EQ(PlayerPrefs::GetString(key("lapTimeDatas")),
              "Campaign - Dust Raceway:61.25 63.5&30.125\nLombardy Loop:90&");

    // Without the key the reader takes the text the writer built last in this run.
    PlayerPrefs::DeleteKey(key("lapTimeDatas"));
    data->Load();
    // Three entries were in memory before this Load. Only the two written ones return, so Load
    // replaces the list and does not add to it.
    ASSERT_EQ(data->lapTimeDatas().size(), 2u);
    EXPECT_EQ(data->lapTimeDatas()[1].second.ToSaveString(), "90&");

    // A malformed entry is empty; a line without ":" or with an empty part is skipped; characters
    // after a second ":" are ignored.
    PlayerPrefs::SetString(key("lapTimeDatas"), "A:1 x&2\nB\nC:\n:5&6\nD:7&8:9 9");
    data->Load();
    ASSERT_EQ(data->lapTimeDatas().size(), 2u);
    EXPECT_EQ(data->lapTimeDatas()[0].first, "A");
    // The "x" spoils the whole entry: the readable 1 beside it is dropped as well, but the name A
    // stays in the list.
    EXPECT_TRUE(data->lapTimeDatas()[0].second.totalLapTimes.empty());
    EXPECT_EQ(data->lapTimeDatas()[1].first, "D");
    EXPECT_EQ(data->lapTimeDatas()[1].second.ToSaveString(), "7&8");
}

TEST_F(PlayerStateTest, RestartSavesEverythingOnceAndResetFactoryEmptiesTheStore) {
    data->Load();
    data->coin.value(777);
    // Set by hand so that the check after Restart can tell that it was cleared.
    UI_Lobby::ui_RaceLoad = true;
    const int before = writes();
    data->Restart(true, false, true);
    EXPECT_EQ(writes() - before, 1);
    EXPECT_TRUE(UI_Initialize::skip);
    EXPECT_FALSE(UI_Lobby::ui_RaceLoad);
    // The selected bike still exists after Restart but its object has been switched off.
    EXPECT_FALSE(data->selectMotorbike()->activeSelf());
    Vor::PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefs::GetInt(key("session")), 1);

    data->Load();
    // The store holds 777 coins at this point, so the 1000 expected below can only come from the
    // defaults.
    data->ResetFactory();
    EXPECT_FALSE(UI_Initialize::skip);
    Vor::PlayerPrefs::Restart();
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
    EXPECT_EQ(data->coin.value(), 1000);
    EXPECT_EQ(data->_purchaseMotorbikes.size(), 1u);
    EXPECT_FALSE(data->loaded());
    data->Save();  // reset means not loaded: nothing is written
    Vor::PlayerPrefs::Restart();
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
}

TEST_F(PlayerStateTest, ResetDifferentClearsEveryCountersLastChange) {
    data->Load();
    // The coins go up from 1000 and the helmets down from 5, so the reset has both a gain and a
    // loss to clear.
    data->coin.value(1500);
    data->helmet.value(1);
    data->upgradeBrakePiece.value(3);
    data->ResetDifferent();
    // The elements of a braced list in a range for must all have one type. The helmet counter has
    // a type derived from intItemData, hence the cast.
    for (intItemData* c : {&data->level, &data->experience, &data->coin, &data->oil,
                                 static_cast<intItemData*>(&data->helmet), &data->mileage, &data->upgradeSpeedPiece,
                                 &data->upgradeTorquePiece, &data->upgradeCurvePiece, &data->upgradeBrakePiece})
        EXPECT_EQ(c->different, 0) << c->key;
}

// There is no Load or Save of the player state here: asking for the id is enough to create it and
// get it into the file.
TEST_F(PlayerStateTest, TheDeviceIdIsGeneratedOnceAndStoredWithoutPrefix) {
    const std::string id = GameData::deviceUniqueID();
    EXPECT_EQ(id.size(), 40u);
    EXPECT_EQ(GameData::deviceUniqueID(), id);
    Vor::PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefs::GetString("deviceUniqueID"), id);
}

}  // namespace

namespace {

// Without a world nothing can be made: the state still loads and saves, the showroom selections
// stay empty and say why.
class PlayerStateWithoutWorld : public StoreTestFolder {};

// The list of owned items and the selection are separate: bike 2 is loaded and saved, although no
// bike object can be made for it.
TEST_F(PlayerStateWithoutWorld, LoadsAndSaves) {
    // The store file is base64 text over the plain records. The keys are spelled out with the
    // prefix used when no account id is set.
    writeFile(file("QuilPlayerPrefs.dat"),
              base64(record("i", "[GameData] coin.value", "250") + record("i", "[GameData] purchaseMotorbikes.Count", "1") +
                     record("i", "[GameData] purchaseMotorbikes.0.ID", "2")));
    Vor::PlayerPrefs::Restart();
    GameData* data = GameData::instance();
    data->Load();
    EXPECT_EQ(data->coin.value(), 250);
    ASSERT_EQ(data->_purchaseMotorbikes.size(), 1u);
    EXPECT_EQ(data->_purchaseMotorbikes[0].ID, 2);
    // -1 stands for no selection, even though the list has one bike.
    EXPECT_EQ(data->selectPurchaseMotorbikeIndex(), -1);
    EXPECT_EQ(data->selectMotorbike(), nullptr);
    EXPECT_FALSE(warnings.empty());
    data->Save();
    Vor::PlayerPrefs::Restart();
    // The save made without a selection must not lose the owned bike.
    EXPECT_EQ(Vor::PlayerPrefs::GetInt("[GameData] purchaseMotorbikes.0.ID"), 2);
    EXPECT_EQ(Vor::PlayerPrefs::GetInt("[GameData] session"), 1);
}

}  // namespace
