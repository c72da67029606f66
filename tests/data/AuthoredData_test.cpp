// The shipped data assets: every id the game names resolves, the campaign is raceable, the tables
// are complete and the files read without a single complaint.
#include "data/Constant.h"
#include "data/GameData.h"
#include "data/GameEnvironment.h"
#include "data/GamePlaying.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

namespace {

// Fetches the shared GameData object before each test, so the tests look at the shipped assets as
// the game loads them. A failed assertion in SetUp is fatal and googletest then skips the test
// body, so the tests use data without a null check of their own.
class Authored : public ::testing::Test {
protected:
    void SetUp() override {
        data = GameData::instance();
        ASSERT_NE(data, nullptr);
    }
    // The played campaign in level order, as the game manager lists it.
    std::vector<const GameData::CampaignData*> campaign() const {
        // Each pair is a group index and a league: 0 picks the amateurs, 1 the pros and any other
        // number the championships. The order of the pairs sets the level numbers that the
        // campaign test expects, and group 3 contributes no races, so {4, 2} follows {2, 2}
        // directly.
        const std::pair<int, int> slices[] = {{0, 0}, {1, 1}, {2, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}};
        std::vector<const GameData::CampaignData*> out;
        for (auto [g, league] : slices) {
            const auto& group = data->campaignGroupDatas[static_cast<std::size_t>(g)];
            const auto& races = league == 0 ? group.amateurs : league == 1 ? group.pros : group.championships;
            for (const auto& r : races) out.push_back(&r);
        }
        return out;
    }
    GameData* data = nullptr;
};

TEST(AuthoredAssets, LoadWithoutComplaint) {
    // The capture has to be open before the assets are asked for, because a message logged earlier
    // would not be counted.
    engine::testing::LogCapture log;
    ASSERT_NE(GameData::instance(), nullptr);
    ASSERT_NE(GameEnvironment::instance(), nullptr);
    ASSERT_NE(GamePlaying::instance(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    EXPECT_EQ(GameData::instance()->Validate(), 0);
    EXPECT_EQ(GameData::instance(), GameData::instance());
}

TEST_F(Authored, EveryNamedIdResolves) {
    struct Named {
        const char* what;
        bool found;
    };
    // All look-ups run while the table is built, and the loop then reports each failure by its
    // label, so one run shows every id that does not resolve.
    const Named named[] = {
        {"default bike", data->GetMotorbikeData(data->defaultMotorID) != nullptr},
        {"default rider", data->GetRiderDataIndex(data->DEFAULT_RIDER_ID) >= 0},
        {"default suit", data->GetSuitDataWithID(data->defaultSuitID) != nullptr},
        {"default helmet", data->GetHelmetDataWithID(data->defaultHelmetID) != nullptr},
        {"daily bike 1", data->GetMotorbikeData(Constant::DAILY_REWARD_MOTO_ID_1) != nullptr},
        {"daily bike 2", data->GetMotorbikeData(Constant::DAILY_REWARD_MOTO_ID_2) != nullptr},
        {"daily helmet 1", data->GetHelmetDataWithID(Constant::DAILY_REWARD_HELMET_ID_1) != nullptr},
        {"daily helmet 2", data->GetHelmetDataWithID(Constant::DAILY_REWARD_HELMET_ID_2) != nullptr},
        {"daily suit 1", data->GetSuitDataWithID(Constant::DAILY_REWARD_SUIT_ID_1) != nullptr},
        {"daily suit 2", data->GetSuitDataWithID(Constant::DAILY_REWARD_SUIT_ID_2) != nullptr},
    };
    for (const auto& n : named) EXPECT_TRUE(n.found) << n.what;
    EXPECT_TRUE(std::any_of(data->helmetDatas.begin(), data->helmetDatas.end(),
                            [](const HelmetData& h) { return h.modelName != "Droid"; }));
    // The next free bike ID is one above the highest ID in use. With IDs that start at 0 and
    // neither repeat nor leave a gap, that equals the number of bikes: IDs 0 to 9 would give 10
    // for ten bikes.
    EXPECT_EQ(data->newMotorbikeID(), static_cast<int>(data->motorbikeDatas.size()));
}

// Goes from each item's GID and CID back to its ID. Two items sharing a pair but not an ID would
// fail here, because one look-up can return only one of the two IDs.
TEST_F(Authored, GroupAndColourIdsFindTheirItems) {
    for (const auto& h : data->helmetDatas) EXPECT_EQ(data->GetHelmetIDByGIDAndCID(h.GID, h.CID), h.ID) << h.name;
    for (const auto& s : data->suitDatas) EXPECT_EQ(data->GetSuitIDByGIDAndCID(s.GID, s.CID), s.ID) << s.name;
    for (const auto& b : data->motorbikeDatas) EXPECT_EQ(data->GetBikeIDByGIDAndCID(b.GID, b.CID), b.ID) << b.name;
}

TEST_F(Authored, BikesOfEveryClassWithStatisticsRisingByClass) {
    const auto& bikes = data->motorbikeDatas;
    bool sample = false;
    for (int rank = 0; rank <= 4; ++rank) {
        const std::string c = GameData::IntToClass(rank);
        EXPECT_TRUE(std::any_of(bikes.begin(), bikes.end(), [&c](const MotorbikeData& b) { return b.class_ == c; })) << c;
    }
    for (std::size_t i = 0; i < bikes.size(); ++i) {
        const auto& b = bikes[i];
        sample |= b.speed == 181.0f && b.torque == 40.0f && b.curve == 416.0f && b.brake == 31.7f;
        EXPECT_GT(b.upgradeSpeed, 0) << b.name;
        // A fresh MotorbikeData starts with 15 entries, so a count of 5 also shows that the
        // authored list replaced the default one.
        EXPECT_EQ(b.upgradeRequireds.size(), 5u) << b.name;
        EXPECT_FALSE(b.template_.empty()) << b.name;
        if (i == 0) continue;
        const auto& prev = bikes[i - 1];
        // Neighbours may share a class, but the figures below must rise strictly from each bike to
        // the next. The order of the records in the asset therefore matters: a new bike has to be
        // inserted at its place, not just appended.
        EXPECT_GE(GameData::ClassToInt(b.class_), GameData::ClassToInt(prev.class_)) << b.name;
        EXPECT_GT(b.speed, prev.speed) << b.name;
        EXPECT_GT(b.torque, prev.torque) << b.name;
        EXPECT_GT(b.curve, prev.curve) << b.name;
        EXPECT_GT(b.brake, prev.brake) << b.name;
        EXPECT_GT(b.coin, prev.coin) << b.name;
    }
    EXPECT_TRUE(sample) << "the reference bike (181 km/h, torque 40, grip 416, brake 31.7) is missing";
    for (const auto& setup : data->motorbikeUpgradeSetupDatas)
        EXPECT_NE(setup.class_.empty(), true);
    EXPECT_EQ(data->motorbikeUpgradeSetupDatas.size(), 5u);
}

TEST_F(Authored, EveryBikeHasADecalStoreStartingWithTheFreeDecal) {
    for (const auto& b : data->motorbikeDatas) {
        const auto it = std::find_if(data->_decalStoreDatas.begin(), data->_decalStoreDatas.end(),
                                     [&b](const GameData::DecalStoreData& d) { return d.bikeID == b.ID; });
        // These two checks are fatal because the next lines would otherwise use an end iterator or
        // the first element of an empty list.
        ASSERT_NE(it, data->_decalStoreDatas.end()) << b.name;
        ASSERT_FALSE(it->storeDatas.empty());
        EXPECT_EQ(it->storeDatas[0].coin, 0);
    }
}

TEST_F(Authored, CampaignHoldsFiftyRaceableLevelsGrowingHarder) {
    ASSERT_EQ(data->campaignGroupDatas.size(), 8u);
    const int blocks[] = {Constant::TOTAL_LEVEL_CAMPAIGN_1, Constant::TOTAL_LEVEL_CAMPAIGN_2,
                          Constant::TOTAL_LEVEL_CAMPAIGN_3, Constant::TOTAL_LEVEL_CAMPAIGN_4,
                          Constant::TOTAL_LEVEL_CAMPAIGN_5, Constant::TOTAL_LEVEL_CAMPAIGN_6,
                          Constant::TOTAL_LEVEL_CAMPAIGN_7};
    // The seven block constants have to add up to the campaign total; the group sizes checked next
    // add up the same way, 6 + 7 + 8 + 7 + 8 + 7 + 7 = 50.
    EXPECT_EQ(std::accumulate(std::begin(blocks), std::end(blocks), 0), Constant::TOTAL_LEVEL_CAMPAIGN_ALL);
    EXPECT_EQ(data->campaignGroupDatas[0].amateurs.size(), 6u);
    EXPECT_EQ(data->campaignGroupDatas[1].pros.size(), 7u);
    EXPECT_EQ(data->campaignGroupDatas[2].championships.size(), 8u);
    EXPECT_EQ(data->campaignGroupDatas[4].championships.size(), 7u);
    EXPECT_EQ(data->campaignGroupDatas[5].championships.size(), 8u);
    EXPECT_EQ(data->campaignGroupDatas[6].championships.size(), 7u);
    EXPECT_EQ(data->campaignGroupDatas[7].championships.size(), 7u);

    const auto levels = campaign();
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(Constant::TOTAL_LEVEL_CAMPAIGN_ALL));
    std::set<int> tracks;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& r = *levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(r.level, static_cast<int>(i) + 1);
        EXPECT_FALSE(GamePlaying::GetMapNameByID(r).empty());
        EXPECT_EQ(GamePlaying::MapNameToID(r.mapName), r.mapID);
        // The round trip from name to rank and back holds only for a spelling that IntToClass
        // itself produces, so an unknown or misspelt class shows up here.
        EXPECT_EQ(GameData::IntToClass(GameData::ClassToInt(r.class_)), r.class_);
        EXPECT_EQ(GameData::IntToClass(GameData::ClassToInt(r.AIClass)), r.AIClass);
        EXPECT_TRUE(std::any_of(data->motorbikeDatas.begin(), data->motorbikeDatas.end(),
                                [&r](const MotorbikeData& b) { return b.class_ == r.class_; }));
        EXPECT_GE(r.lapCount, 1);
        EXPECT_GE(r.playerCount, 2);
        EXPECT_LE(r.playerCount, GameData::PLAYER_MAX_COUNT);
        EXPECT_GT(r.reward1PositionCoin, r.rewardElsePositionCoin);
        EXPECT_GT(r.rewardExperience, 0);
        tracks.insert(r.mapID);
        if (i == 0) continue;
        const auto& p = *levels[i - 1];
        // From level to level these values may stay the same but must not drop. The last check of
        // the test then makes sure that AILevel has really gone up between the first race and the
        // last.
        EXPECT_GE(r.AILevel, p.AILevel);
        EXPECT_GE(r.power, p.power);
        EXPECT_GE(GameData::ClassToInt(r.class_), GameData::ClassToInt(p.class_));
        EXPECT_GE(r.playerCount, p.playerCount);
        EXPECT_GE(r.lapCount, p.lapCount);
    }
    EXPECT_EQ(tracks.size(), 19u) << "every track is raced in the campaign";
    EXPECT_GT(levels.back()->AILevel, levels.front()->AILevel);
}

TEST_F(Authored, LevelExperienceRisesAndCountersHaveKeys) {
    const auto& xp = data->levelExperienceDatas;
    ASSERT_FALSE(xp.empty());
    // is_sorted accepts equal neighbours and adjacent_find looks for exactly those, so together
    // they demand a strict rise: 100, 200, 200 would pass the first check and fail the second.
    EXPECT_TRUE(std::is_sorted(xp.begin(), xp.end()));
    EXPECT_EQ(std::adjacent_find(xp.begin(), xp.end()), xp.end());
    EXPECT_EQ(data->level.key, "level");
    std::set<std::string> keys;
    // The cast gives helmet, which is of a derived type, the same pointer type as the rest;
    // without it the list would have no single element type.
    for (const intItemData* c : {&data->level, &data->experience, &data->coin, &data->oil,
                          static_cast<intItemData*>(&data->helmet), &data->mileage,
                          &data->upgradeSpeedPiece, &data->upgradeTorquePiece, &data->upgradeCurvePiece,
                          &data->upgradeBrakePiece})
        EXPECT_TRUE(keys.insert(c->key).second && !c->key.empty()) << c->key;
    EXPECT_GT(data->helmet.chargeTime, 0);
}

TEST_F(Authored, BalanceTablesCoverTheGridAndTheTracks) {
    EXPECT_EQ(data->mapAIPositionBalanceDatas.size(), 9u);
    for (const auto& name : GameData::MAP_NAMES_ARR()) {
        EXPECT_NE(data->GetMapAIBalanceData(name), nullptr) << name;
        EXPECT_NE(data->GetMinimapByID(GamePlaying::MapNameToID(name)), nullptr) << name;
    }
    EXPECT_LT(data->gameSpeedData.torqueRange.min, data->gameSpeedData.torqueRange.max);
    EXPECT_GE(data->gameSpeedData.maxTimeScale, 1.0f);
    ASSERT_FALSE(data->localizeDatas.empty());
    EXPECT_EQ(data->localizeDatas[0].language, "English");
}

TEST(AuthoredTournaments, ElevenTournamentsOfKnockoutRounds) {
    const engine::Json j = engine::Resources::ReadJson("Prefab/Manager/TournamentData");
    ASSERT_TRUE(j.is_object());
    const auto& groups = j.at("tournamentGroups");
    ASSERT_EQ(groups.size(), 11u);
    GameData* data = GameData::instance();
    // Starting at 0 makes the first tournament require at least level 1, and each later one must
    // require more than the one before.
    int lastLevel = 0;
    for (std::size_t t = 0; t < groups.size(); ++t) {
        SCOPED_TRACE("tournament " + std::to_string(t));
        const auto& rounds = groups[t].at("rounds");
        ASSERT_GE(rounds.size(), 2u);  // the reward tables fill rounds 0 and 1
        EXPECT_GT(groups[t].at("minLevelRequired").get<int>(), lastLevel);
        lastLevel = groups[t].at("minLevelRequired").get<int>();
        for (std::size_t r = 0; r < rounds.size(); ++r) {
            // A new object for every round keeps a field that is absent from the text from holding
            // the previous round's value, and a new capture ties an error to its own round.
            GameData::RaceData race;
            engine::testing::LogCapture log;
            race.Deserialize(rounds[r], "round");
            EXPECT_EQ(log.Count(engine::LogType::Error), 0);
            EXPECT_EQ(race.raceMode, GameData::RaceMode::KNOCKOUT);
            EXPECT_FALSE(GamePlaying::GetMapNameByID(race).empty());
            EXPECT_EQ(GameData::IntToClass(GameData::ClassToInt(race.class_)), race.class_);
            // The extra reward is optional. Where present, a type other than "Helmet" is looked up
            // among the suits, and its GID and CID have to lead to a non-negative ID.
            if (rounds[r].contains("extraReward")) {
                const auto& reward = rounds[r].at("extraReward");
                const int gid = reward.at("GID"), cid = reward.at("CID");
                const bool helmet = reward.at("type") == "Helmet";
                EXPECT_GE(helmet ? data->GetHelmetIDByGIDAndCID(gid, cid) : data->GetSuitIDByGIDAndCID(gid, cid), 0);
            }
        }
    }
}

}  // namespace
