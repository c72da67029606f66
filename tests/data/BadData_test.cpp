// Damaged or incomplete authored data: a clear log line and a default, never a crash.
#include "data/GameData.h"
#include "data/GameEnvironment.h"
#include "engine/core/Application.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Builds a separate GameData from JSON text and hands it to the caller, without going through the
// shared instance. The text itself must be well-formed: what the tests damage are the values in
// it. Messages are logged during this call, so a LogCapture has to be opened first.
std::unique_ptr<GameData> read(const char* text) {
    auto data = std::make_unique<GameData>();
    data->Deserialize(engine::Json::parse(text));
    return data;
}

TEST(BadGameData, WrongKindsKeepTheirDefaultsAndTheRestIsRead) {
    engine::testing::LogCapture log;
    const auto owned = read(R"({
        "defaultMotorID": "zero",
        "coin": {"key": 5, "default_": "lots", "max": 100},
        "helmet": {"chargeTime": 600, "maxCharge": 5.5},
        "levelExperienceDatas": [100, "x", 300],
        "gameSpeedData": {"torqueRange": {"min": 30, "max": "high"}, "maxTimeScale": 1.3},
        "motorbikeDatas": [
            {"ID": 0, "class": "C", "speed": "fast", "torque": 41, "type": "Rocket"},
            7,
            {"ID": 1.5, "class": "SS", "upgradeRequireds": [{"coin": 10}, {"coin": 20, "piece": 3}]}
        ],
        "campaignGroupDatas": [{"amateurs": [{"level": 1, "mapID": 5, "mapType": "Moon", "raceMode": 1, "class": "C", "AIClass": "C"}]}]
    })");
    const GameData& data = *owned;
    EXPECT_EQ(data.defaultMotorID, 0);
    EXPECT_EQ(data.coin.key, "coin");
    EXPECT_EQ(data.coin.default_, 0);
    EXPECT_EQ(data.coin.max, 100);
    EXPECT_EQ(data.helmet.chargeTime, 600);
    // A fraction is refused for a whole-number field instead of being cut down to 5, so the value
    // stays 0.
    EXPECT_EQ(data.helmet.maxCharge, 0);
    // One wrong element discards the whole list, the valid 100 and 300 included, while the log
    // names the element at fault as [1].
    EXPECT_TRUE(data.levelExperienceDatas.empty());
    EXPECT_EQ(data.gameSpeedData.torqueRange.min, 30);
    EXPECT_EQ(data.gameSpeedData.torqueRange.max, 0);
    EXPECT_FLOAT_EQ(data.gameSpeedData.maxTimeScale, 1.3f);
    // The bare 7 is no object but still takes up a place as a default record with ID -1, so the
    // bike after it keeps its index.
    ASSERT_EQ(data.motorbikeDatas.size(), 3u);
    EXPECT_EQ(data.motorbikeDatas[0].speed, 0);
    EXPECT_EQ(data.motorbikeDatas[0].torque, 41);
    EXPECT_EQ(data.motorbikeDatas[0].type, MotorbikeData::MotorbikeType::None);
    EXPECT_EQ(data.motorbikeDatas[1].ID, -1);
    EXPECT_EQ(data.motorbikeDatas[2].ID, -1);
    ASSERT_EQ(data.motorbikeDatas[2].upgradeRequireds.size(), 2u);
    EXPECT_EQ(data.motorbikeDatas[2].upgradeRequireds[0].piece, 1);
    EXPECT_EQ(data.motorbikeDatas[2].upgradeRequireds[1].Coin(), 20);
    ASSERT_EQ(data.campaignGroupDatas.size(), 1u);
    const auto& race = data.campaignGroupDatas[0].amateurs.at(0);
    EXPECT_EQ(race.mapType, GameData::MapType::Normal);
    EXPECT_EQ(race.raceMode, GameData::RaceMode::KNOCKOUT);

    // The messages carry the path to the field, with the index inside a list, so that the value
    // can be found in the asset.
    for (const char* where : {"GameData.defaultMotorID", "GameData.coin.key", "GameData.coin.default_",
                              "GameData.helmet.maxCharge", "GameData.levelExperienceDatas[1]",
                              "GameData.gameSpeedData.torqueRange.max", "GameData.motorbikeDatas[0].speed",
                              "GameData.motorbikeDatas[0].type", "GameData.motorbikeDatas[1]",
                              "GameData.motorbikeDatas[2].ID", "mapType"})
        EXPECT_TRUE(log.Contains(where)) << where;
}

TEST(BadGameData, ValidationNamesEveryProblem) {
    engine::testing::LogCapture log;
    const auto owned = read(R"({
        "defaultMotorID": 9, "DEFAULT_RIDER_ID": 0, "defaultSuitID": 0, "defaultHelmetID": 0,
        "motorbikeDatas": [{"ID": 0, "class": "C"}, {"ID": 1, "class": "B"}, {"ID": 1, "class": "A"}, {"ID": 3, "class": "SS"}, {"ID": 4, "class": "s"}],
        "riderDatas": [{"ID": 0}], "suitDatas": [{"ID": 0}],
        "helmetDatas": [{"ID": 0, "modelName": "Droid"}],
        "campaignGroupDatas": [{"amateurs": [
            {"level": 1, "mapID": 0, "class": "C", "AIClass": "C"},
            {"level": 2, "mapID": 20, "class": "C", "AIClass": "C"},
            {"level": -3, "mapID": 3, "class": "X", "AIClass": "C"},
            {"level": 4, "mapID": 19, "class": "SS", "AIClass": "SS"}]}]
    })");
    const GameData& data = *owned;
    // The nine are default bike 9, the repeated ID 1, the class "s", the class S left without a
    // bike, the lone "Droid" helmet, the mapIDs 0 and 20, the class "X" and the level -3. The
    // mapIDs 3 and 19 lie inside the range and add nothing.
    EXPECT_EQ(data.Validate(), 9);
    for (const char* what : {"defaultMotorID 9 is not in the catalogue", "repeats ID 1", "no bike of class S",
                             "class \"s\"", "every helmet is a \"Droid\"", "mapID 0, outside 1..19",
                             "mapID 20, outside 1..19", "class \"X\"", "negative level"})
        EXPECT_TRUE(log.Contains(what)) << what;
    EXPECT_TRUE(log.Contains("the authored asset has 9 problem(s)"));
}

// Points the resources at another assets folder for one test, with nothing cached.
class OtherAssets : public ::testing::Test {
protected:
    // The old path is stored before it is replaced. Dropping the loaded assets matters too, since
    // one cached from the usual folder could be returned without a look into the new one.
    void SetUp() override {
        saved_ = engine::Application::dataPath();
        engine::Resources::UnloadAll();
        engine::Application::SetDataPath(dir.path());
    }
    // Assets loaded from the temporary folder are dropped before the path goes back, or later
    // tests could get these defaults instead of the shipped data.
    void TearDown() override {
        engine::Resources::UnloadAll();
        engine::Application::SetDataPath(saved_);
    }
    engine::testing::TempDir dir;

private:
    std::string saved_;
};

TEST_F(OtherAssets, MissingAssetsGiveDefaultsWithALogLine) {
    engine::testing::LogCapture log;
    GameData* data = GameData::instance();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->motorbikeDatas.empty());
    // A missing asset still gives a usable object, and asking again returns that same object.
    EXPECT_EQ(GameData::instance(), data);
    EXPECT_TRUE(log.Contains("no asset at \"Prefab/Manager/GameData\""));
    GameEnvironment* env = GameEnvironment::instance();
    ASSERT_NE(env, nullptr);
    EXPECT_FLOAT_EQ(env->gravityAcceleration, 9.81f);
    EXPECT_TRUE(log.Contains("no asset at \"Prefab/Manager/GameEnvironment\""));
}

TEST_F(OtherAssets, AFileThatIsNotJsonKeepsTheDefaults) {
    std::filesystem::create_directories(dir.path() + "/Resources/Prefab/Manager");
    // The text breaks off after a complete number, yet 9.7 must not be taken over: the file is
    // accepted or refused as a whole. The stream is a temporary, so it is closed at the end of
    // this statement, before instance() reads the file.
    std::ofstream(dir.path() + "/Resources/Prefab/Manager/GameEnvironment.json") << R"({"gravityAcceleration": 9.7, )";
    engine::testing::LogCapture log;
    GameEnvironment* env = GameEnvironment::instance();
    ASSERT_NE(env, nullptr);
    EXPECT_FLOAT_EQ(env->gravityAcceleration, 9.81f);
    EXPECT_FLOAT_EQ(env->KPH_To_msec, 3.6f);
    EXPECT_GE(log.Count(engine::LogType::Error), 1);
}

TEST(BadGameData, ANonPositiveUnitFactorIsRefused) {
    GameEnvironment env;
    engine::testing::LogCapture log;
    // Zero is refused and the factor keeps its default of 3.6, but the valid shadowHeight in the
    // same text is still applied.
    env.Deserialize(engine::Json::parse(R"({"KPH_To_msec": 0, "shadowHeight": 0.5})"));
    EXPECT_FLOAT_EQ(env.KPH_To_msec, 3.6f);
    EXPECT_FLOAT_EQ(env.shadowHeight, 0.5f);
    EXPECT_TRUE(log.Contains("KPH_To_msec 0 is not positive"));
}

}  // namespace
