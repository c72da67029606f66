// The designer tables: the shipped asset "Vor/GDData" against the CSV files, what ParseData writes
// into the campaign, the catalogue, the tournaments and the power formula, the reader's rules, and
// a reload that fails leaving every table as it was.
#include "PlayerStateFixture.h"

#include "data/GameDesignerDataContainer.h"
#include "data/ReadGameDesignerData.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "engine/core/Application.h"
#include "engine/input/ScriptedInput.h"
#include "vehicle/PowerHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using Tables = GameDesignerDataContainer;
using Reader = ReadGameDesignerData;

// SetUp copies these files into the test's own folder. A file the reader needs has to be listed
// here, or a read from that folder fails for want of it.
const char* const kFiles[] = {"Power Config.csv",  "Base AI.csv",     "AI Map Level.csv",
                              "Bike Stats.csv",    "Upgrade Price.csv", "Level Reward.csv",
                              "Tournament Item Reward.csv", "Tournament Cash Reward.csv"};

// The test's own reading of a shipped CSV file: rows after the header, split at every comma.
std::vector<std::vector<std::string>> Csv(const std::string& name) {
    // This small parser is kept apart from Reader so that the expected values do not come from the
    // code under test. It knows no quoting, and an empty cell at the very end of a row is not
    // returned.
    std::ifstream in(engine::Application::streamingAssetsPath() + "/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}
// stof and stoi stop at the first character that is not part of the number, so a carriage return
// left on a row's last cell does no harm. A cell without a number throws and fails the test.
float F(const std::string& s) { return std::stof(s); }
int I(const std::string& s) { return std::stoi(s); }

// Tests read or spoil the copied CSV files in the folder, while data, tables and the tournament
// list are the live objects that ParseData and the manager work on. A test that needs untouched
// values must save them before applying a table.
class DesignerTablesTest : public PlayerStateTest {
protected:
    void SetUp() override {
        PlayerStateTest::SetUp();
        // The catalogue must be loaded first, since the tests index its bikes and ParseData writes
        // into them.
        data->Load();
        tables = Tables::instance();
        ASSERT_NE(tables, nullptr);
        ASSERT_FALSE(tables->bikeStats.empty()) << "the shipped asset is read";
        // The folder carries the name StreamingAssets so that a test can point the application's
        // data path at its parent and have the reader find these copies.
        folder = dir / "StreamingAssets";
        fs::create_directories(folder);
        for (const char* name : kFiles)
            fs::copy_file(fs::path(engine::Application::streamingAssetsPath()) / name, folder / name);
    }
    // Adding the component is what applies the shipped tables, so any value a test wants to see
    // replaced must be set before this call, and any local table must be applied after it.
    VeskManager* CreateManager() {
        auto* go = engine::GameObject::Create("VeskManager");
        return go->AddComponent<VeskManager>();
    }
    // Binary mode keeps line ends exactly as given, which matters to tests that write "\r\n", and
    // lets a file be put back byte for byte.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Both pieces must occur in the same warning. The default second piece is empty, and an empty
    // string is found in any text, so one argument searches for one piece.
    bool Logged(const std::string& a, const std::string& b = {}) const {
        for (const auto& w : warnings)
            if (w.find(a) != std::string::npos && w.find(b) != std::string::npos) return true;
        return false;
    }
    Tables* tables = nullptr;
    fs::path folder;
};

// The CSV files are read into a fresh container and compared as JSON with the shipped asset, so an
// edit to either one alone fails here. The row counts then tie the tables to the campaign, the
// catalogue and the tournaments.
TEST_F(DesignerTablesTest, TheShippedAssetHoldsWhatTheCsvFilesRead) {
    Tables read;
    ASSERT_TRUE(Reader::Read(read, engine::Application::streamingAssetsPath()));
    EXPECT_EQ(read.ToJson(), engine::Resources::ReadJson(Tables::ASSET_PATH))
        << "run the gddata tool after editing a table";
    EXPECT_EQ(read.mapLevels.size(), 50u);
    EXPECT_EQ(read.levelReward.size(), 50u);
    EXPECT_EQ(read.bikeStats.size(), data->motorbikeDatas.size());
    EXPECT_EQ(read.upgradePrices.size(), data->motorbikeDatas.size());
    EXPECT_EQ(read.tournamentRewards.size(), TournamentGameData::Instance()->tournamentGroups.size());
}

// Some live values are spoiled first, because the catalogue may already hold what the tables say
// and the test could then pass without anything being applied.
TEST_F(DesignerTablesTest, CreatingTheManagerAppliesTheTables) {
    // Values the tables must replace.
    data->motorbikeDatas[3].speed = -1;
    data->motorbikeDatas[3].curve = -1;
    data->motorbikeDatas[3].upgradeRequireds.clear();
    PowerHelper::SpeedConfig = 9;
    auto& tournaments = TournamentGameData::Instance()->tournamentGroups;
    tournaments[0].rounds[1].rewardCoinPositionNoExtra.clear();
    VeskManager* manager = CreateManager();
    ASSERT_EQ(manager->RaceDataCount(), 50);

    // Row 3 is the fourth bike. Cells 2 to 5 are its base figures, 6 to 9 the upgrade figures, 10
    // the stars and the last one the price.
    const auto bikes = Csv("Bike Stats.csv");
    const MotorbikeData& bike = data->motorbikeDatas[3];
    EXPECT_FLOAT_EQ(bike.speed, F(bikes[3][2]));
    EXPECT_FLOAT_EQ(bike.torque, F(bikes[3][3]));
    // Both curve figures are stored at ten times the table's number, so 1.5 in the file would
    // become 15 on the bike. The other figures checked here are taken as they are.
    EXPECT_FLOAT_EQ(bike.curve, F(bikes[3][4]) * 10);
    EXPECT_FLOAT_EQ(bike.upgradeCurve, F(bikes[3][8]) * 10);
    EXPECT_EQ(bike.tier, I(bikes[3][10]));
    EXPECT_EQ(bike.coin, I(bikes[3].back()));

    const auto prices = Csv("Upgrade Price.csv");
    std::vector<int> fourth;  // the fourth bike's rows: from its name to the next name
    int bikeIndex = -1;
    for (const auto& row : prices) {
        // A bike's name stands on its first price row and the rows below leave that cell empty.
        // Starting at -1 makes the first name bike 0, so index 3 gathers the fourth bike's prices.
        if (!row[0].empty()) ++bikeIndex;
        if (bikeIndex == 3) fourth.push_back(I(row[2]));
    }
    ASSERT_EQ(bike.upgradeRequireds.size(), fourth.size());
    for (std::size_t i = 0; i < fourth.size(); ++i) EXPECT_EQ(bike.upgradeRequireds[i].coin, fourth[i]);

    const auto levels = Csv("AI Map Level.csv");
    const auto rewards = Csv("Level Reward.csv");
    GameData::CampaignData* last = manager->GetRaceData(49);
    EXPECT_FLOAT_EQ(last->AILevel, F(levels[49][1]));
    EXPECT_EQ(last->power, I(levels[49][2]));
    EXPECT_EQ(last->powerMin, I(levels[49][3]));
    GameData::CampaignData* tenth = manager->GetRaceData(9);
    // The table gives the first place's coins and the others are shares of it, rounded up. A base
    // of 1005 gives 905 for second place, from 904.5, and 503 for the rest, from 502.5.
    const int base = I(rewards[9][1]);
    EXPECT_EQ(tenth->reward1PositionCoin, base);
    EXPECT_EQ(tenth->reward2PositionCoin, static_cast<int>(std::ceil(base * 0.9f)));
    EXPECT_EQ(tenth->rewardElsePositionCoin, static_cast<int>(std::ceil(base * 0.5f)));

    const auto items = Csv("Tournament Item Reward.csv");
    const auto cash = Csv("Tournament Cash Reward.csv");
    EXPECT_EQ(tournaments[2].minLevelRequired, I(items[2][1]));
    EXPECT_EQ(tournaments[0].rounds[0].extraReward.type, TournamentRoundData::RewardType::Helmet);
    // The item cell begins with a number counted from one while GID counts from zero, so "1-0"
    // gives GID 0. Taking one character works for single digits.
    EXPECT_EQ(tournaments[0].rounds[0].extraReward.GID, I(items[0][2].substr(0, 1)) - 1);
    EXPECT_EQ(tournaments[0].rounds[0].rewardCoinPosition[0], I(items[0][4]));
    EXPECT_EQ(tournaments[0].rounds[1].extraReward.type, TournamentRoundData::RewardType::Suit);
    // The second round has no coins of its own in the tables. With the extra item it pays twice
    // the first round's amount.
    EXPECT_EQ(tournaments[0].rounds[1].rewardCoinPosition[0], 2 * I(items[0][4]));
    ASSERT_EQ(tournaments[0].rounds[1].rewardCoinPositionNoExtra.size(), 6u);
    // Without the item it pays five twelfths of the first round's amount, rounded up. Dividing by
    // 12.0f keeps the fraction that whole-number division would drop before ceil sees it.
    EXPECT_EQ(tournaments[0].rounds[1].rewardCoinPositionNoExtra[0],
              static_cast<int>(std::ceil(5 * I(cash[0][2]) / 12.0f)));

    const auto power = Csv("Power Config.csv");
    EXPECT_FLOAT_EQ(PowerHelper::SpeedConfig, F(power[0][0]));
    EXPECT_FLOAT_EQ(PowerHelper::BrakeConfig, F(power[0][3]));
}

// The authored values are read from the assets into separate objects, so applying the tables to
// the live data cannot change both sides of the comparison.
TEST_F(DesignerTablesTest, TheShippedTablesAgreeWithTheAuthoredCatalogueAndCampaign) {
    GameData authored;
    authored.Deserialize(engine::Resources::ReadJson(GameData::ASSET_PATH));
    TournamentGameData authoredTournaments;
    authoredTournaments.Deserialize(engine::Resources::ReadJson(TournamentGameData::PATH));
    VeskManager* manager = CreateManager();

    ASSERT_EQ(data->motorbikeDatas.size(), authored.motorbikeDatas.size());
    for (std::size_t i = 0; i < authored.motorbikeDatas.size(); ++i) {
        const MotorbikeData& a = authored.motorbikeDatas[i];
        const MotorbikeData& b = data->motorbikeDatas[i];
        EXPECT_FLOAT_EQ(b.speed, a.speed) << a.name;
        EXPECT_FLOAT_EQ(b.torque, a.torque) << a.name;
        EXPECT_FLOAT_EQ(b.curve, a.curve) << a.name;
        EXPECT_FLOAT_EQ(b.brake, a.brake) << a.name;
        EXPECT_FLOAT_EQ(b.upgradeSpeed, a.upgradeSpeed) << a.name;
        EXPECT_FLOAT_EQ(b.upgradeTorque, a.upgradeTorque) << a.name;
        EXPECT_FLOAT_EQ(b.upgradeCurve, a.upgradeCurve) << a.name;
        EXPECT_FLOAT_EQ(b.upgradeBrake, a.upgradeBrake) << a.name;
        EXPECT_EQ(b.coin, a.coin) << a.name;
        EXPECT_EQ(b.tier, a.tier) << a.name;
        // The sizes are asserted, not just expected, because the loop below indexes both lists by
        // the authored one's length.
        ASSERT_EQ(b.upgradeRequireds.size(), a.upgradeRequireds.size()) << a.name;
        for (std::size_t k = 0; k < a.upgradeRequireds.size(); ++k)
            EXPECT_EQ(b.upgradeRequireds[k].coin, a.upgradeRequireds[k].coin) << a.name << " " << k;
    }
    // Turns a level number from 0 to 49 into a race of the campaign groups. The blocks hold 6 + 7
    // + 8 + 7 + 8 + 7 + 7 = 50 races and group 3 has no block. Level 13 loses 6 and then 7, which
    // leaves 0, the first championship race of group 2.
    auto level = [](GameData& d, int id) -> GameData::CampaignData& {
        static constexpr std::pair<int, int> kBlocks[] = {{0, 6}, {1, 7}, {2, 8}, {4, 7}, {5, 8}, {6, 7}, {7, 7}};
        for (auto [group, count] : kBlocks) {
            auto& g = d.campaignGroupDatas[static_cast<std::size_t>(group)];
            auto& races = group == 0 ? g.amateurs : group == 1 ? g.pros : g.championships;
            if (id < count) return races[static_cast<std::size_t>(id)];
            id -= count;
        }
        // Reached when the number is past the last block, so a wrong level fails the test rather
        // than reading beyond a list.
        throw std::out_of_range("level");
    };
    for (int id = 0; id < 50; ++id) {
        const GameData::CampaignData& a = level(authored, id);
        const GameData::CampaignData& b = *manager->GetRaceData(id);
        EXPECT_FLOAT_EQ(b.AILevel, a.AILevel) << id;
        EXPECT_EQ(b.power, a.power) << id;
        EXPECT_EQ(b.powerMin, a.powerMin) << id;
        EXPECT_EQ(b.reward1PositionCoin, a.reward1PositionCoin) << id;
        EXPECT_EQ(b.reward2PositionCoin, a.reward2PositionCoin) << id;
        EXPECT_EQ(b.reward3PositionCoin, a.reward3PositionCoin) << id;
        EXPECT_EQ(b.rewardElsePositionCoin, a.rewardElsePositionCoin) << id;
    }
    const auto& groups = TournamentGameData::Instance()->tournamentGroups;
    ASSERT_EQ(groups.size(), authoredTournaments.tournamentGroups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& a = authoredTournaments.tournamentGroups[i];
        EXPECT_EQ(groups[i].minLevelRequired, a.minLevelRequired) << i;
        for (int round : {0, 1}) {
            const auto& ra = a.rounds[static_cast<std::size_t>(round)];
            const auto& rb = groups[i].rounds[static_cast<std::size_t>(round)];
            EXPECT_EQ(rb.extraReward.type, ra.extraReward.type) << i;
            EXPECT_EQ(rb.extraReward.GID, ra.extraReward.GID) << i;
            EXPECT_EQ(rb.extraReward.CID, ra.extraReward.CID) << i;
        }
        // Coins are compared for the first round only. The second round's are worked out from the
        // first's by ParseData, and TheSecondRoundDoublesAndTakesFiveTwelfths checks that sum.
        EXPECT_EQ(groups[i].rounds[0].rewardCoinPosition, a.rounds[0].rewardCoinPosition) << i;
        EXPECT_EQ(groups[i].rounds[0].rewardCoinPositionNoExtra, a.rounds[0].rewardCoinPositionNoExtra) << i;
    }
}

TEST(DesignerTableRecords, LevelRewardsRoundUp) {
    struct Case {
        int base, r1, r2, r3, rest;
    };
    // The shares are 1, 0.9, 0.8 and 0.5 of the base. A base of 1 still pays 1 everywhere and 0
    // pays nothing. 560 guards exact products: 0.8 of it is 448, but 0.8f widened to double gives
    // slightly more than 448 and would round up to 449.
    for (const Case& c : {Case{1005, 1005, 905, 804, 503}, Case{1, 1, 1, 1, 1}, Case{0, 0, 0, 0, 0},
                          Case{560, 560, 504, 448, 280}}) {
        Tables::LevelReward w;
        w.SetReward(c.base);
        EXPECT_EQ(w.reward1, c.r1) << c.base;
        EXPECT_EQ(w.reward2, c.r2) << c.base;
        EXPECT_EQ(w.reward3, c.r3) << c.base;
        EXPECT_EQ(w.rewardElse, c.rest) << c.base;
    }
}

TEST_F(DesignerTablesTest, TheSecondRoundDoublesAndTakesFiveTwelfths) {
    Tables local;
    auto& groups = TournamentGameData::Instance()->tournamentGroups;
    // One row for each live tournament keeps the row count matched, though only the first row
    // carries values.
    local.tournamentRewards.resize(groups.size());
    local.tournamentRewards[0].rewardItems = {100, 90, 80, 70, 60, 50};
    local.tournamentRewards[0].rewardNoItems = {100, 12, 1, 0, 24, 25};
    local.tournamentRewards[0].levelToUnLock = 7;
    local.ParseData();
    const auto& second = groups[0].rounds[1];
    EXPECT_EQ(second.rewardCoinPosition, (std::vector<int>{200, 180, 160, 140, 120, 100}));
    // 5 × 100 / 12 is 41.67 and gives 42, 12 gives exactly 5, 1 gives 0.42 and so 1, and 25 gives
    // 10.42 and so 11.
    EXPECT_EQ(second.rewardCoinPositionNoExtra, (std::vector<int>{42, 5, 1, 0, 10, 11}));
    EXPECT_EQ(groups[0].rounds[0].rewardCoinPositionNoExtra, local.tournamentRewards[0].rewardNoItems);
    EXPECT_EQ(groups[0].minLevelRequired, 7);
    // This test creates no manager. The campaign part then logs and is passed over, while the
    // tournament part has still been applied.
    EXPECT_TRUE(Logged("no game manager")) << "the campaign part needs the manager's level list";
}

TEST_F(DesignerTablesTest, UpgradePricesGroupByTheFirstColumn) {
    // The first row has no name and no bike before it to join, so its price of 5 becomes a bike of
    // its own and A and B move to places 1 and 2.
    Write("prices.csv", "Bike,Level,Price\n,0,5\nA,1,100\n,2,200\n,3,300\nB,1,400\n,2,500\n");
    Reader::DataTable table;
    ASSERT_TRUE(Reader::ConvertCSVtoDataTable((folder / "prices.csv").string(), table, ','));
    Tables local;
    ASSERT_TRUE(Reader::ReadUpgradePrice(table, local));
    ASSERT_EQ(local.upgradePrices.size(), 3u) << "rows before the first name form a bike of their own";
    EXPECT_EQ(local.upgradePrices[0].price, (std::vector<int>{5}));
    EXPECT_EQ(local.upgradePrices[1].price, (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(local.upgradePrices[2].price, (std::vector<int>{400, 500}));
}

TEST_F(DesignerTablesTest, RowsTakeAsManyFieldsAsTheHeaderHas) {
    // The five header names set the width, so 6 and 7 are cut off. A row of bare commas is kept as
    // five empty cells, not treated as a blank line, and the carriage return must not stay in the
    // last cell.
    Write("wide.csv", "a,b,c,d,e\r\n1,2,3,4,5,6,7\r\n,,,,\r\n");
    Reader::DataTable table;
    ASSERT_TRUE(Reader::ConvertCSVtoDataTable((folder / "wide.csv").string(), table, ','));
    EXPECT_EQ(table.columns, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(table.rows[1], (std::vector<std::string>(5, "")));
}

TEST_F(DesignerTablesTest, StarsAndPricesThatDoNotReadAreZero) {
    // Stars and price fall back to 0 in this table, and the row is still taken. That differs from
    // Upgrade Price.csv, where a price of "abc" makes the whole read fail.
    Write("bikes.csv", "ID,Name,S,T,C,B,US,UT,UC,UB,Stars,Price\n0,X,1,2,3,4,5,6,7,8,three,free\n");
    Reader::DataTable table;
    ASSERT_TRUE(Reader::ConvertCSVtoDataTable((folder / "bikes.csv").string(), table, ','));
    Tables local;
    ASSERT_TRUE(Reader::ReadBikeStats(table, local));
    ASSERT_EQ(local.bikeStats.size(), 1u);
    EXPECT_EQ(local.bikeStats[0].stars, 0);
    EXPECT_EQ(local.bikeStats[0].prices, 0);
    EXPECT_FLOAT_EQ(local.bikeStats[0].u_brake, 8);
}

TEST_F(DesignerTablesTest, BikesBeyondTheTableKeepTheirValues) {
    ASSERT_GE(data->motorbikeDatas.size(), 12u);
    Tables local;
    // Ten rows against at least twelve bikes leaves indices 10 and 11 without a row. Their speeds
    // are noted before ParseData so that they can be compared afterwards.
    local.bikeStats.resize(10);
    for (auto& s : local.bikeStats) s.topSpeed = 111;
    local.upgradePrices.push_back({{10, 20}});
    const float eleventh = data->motorbikeDatas[10].speed;
    const float twelfth = data->motorbikeDatas[11].speed;
    local.ParseData();
    EXPECT_FLOAT_EQ(data->motorbikeDatas[9].speed, 111);
    EXPECT_EQ(data->motorbikeDatas[9].upgradeRequireds.size(), 2u) << "the last price row serves later bikes";
    EXPECT_FLOAT_EQ(data->motorbikeDatas[10].speed, eleventh);
    EXPECT_FLOAT_EQ(data->motorbikeDatas[11].speed, twelfth);
}

// Reader::Read is all or nothing. It is given the live tables, and when one file is bad even the
// tables from good files must stay unchanged.
TEST_F(DesignerTablesTest, ABrokenReloadLeavesEveryTableAsItWas) {
    struct Case {
        const char* file;
        std::function<std::string(std::string)> breakIt;  // from the file's text to the broken text
        const char* logged;
    };
    auto line = [](std::string text, int n, const std::string& replacement) {
        std::size_t at = 0;
        for (int i = 1; i < n; ++i) at = text.find('\n', at) + 1;
        const std::size_t end = text.find('\n', at);
        return text.replace(at, end - at, replacement);
    };
    // The cases cover a missing file, a row that is too short, a repeated column name, text for a
    // number, a header without rows and a malformed item cell. "nan" has its own case because the
    // usual number parsers accept it, so parsing alone would not refuse it. A null function means
    // the file is removed.
    const Case cases[] = {
        {"Level Reward.csv", nullptr, "cannot be opened"},
        {"Bike Stats.csv", [&](std::string t) { return line(t, 4, "3,Short,1,2"); }, "line 4"},
        {"AI Map Level.csv", [&](std::string t) { return line(t, 1, "Level,AI Level,AI Level,Power Min,Track"); },
         "line 1"},
        {"Upgrade Price.csv", [&](std::string t) { return line(t, 3, ",2,abc"); }, "line 3"},
        {"AI Map Level.csv", [&](std::string t) { return line(t, 3, "2,nan,249,211,Devil Energy Circuit"); }, "line 3"},
        {"Power Config.csv", [](std::string) { return std::string("Speed,Acceleration,Curve,Brake\n"); }, "no rows"},
        {"Tournament Item Reward.csv", [&](std::string t) { return line(t, 2, "1,4,1-0,1_1,1,2,3,4,5,6"); }, "line 2"},
        {"Tournament Cash Reward.csv", [&](std::string t) { return line(t, 5, "4,Knockout 4,1,2,3"); }, "line 5"},
    };
    for (const Case& c : cases) {
        const std::string original = Read(c.file);
        if (c.breakIt) Write(c.file, c.breakIt(original));
        else fs::remove(folder / c.file);
        const engine::Json before = tables->ToJson();
        // Old warnings are dropped so that a message from an earlier case cannot satisfy this one.
        // Several cases share a file name.
        warnings.clear();
        EXPECT_FALSE(Reader::Read(*tables, folder.string())) << c.file;
        EXPECT_EQ(tables->ToJson(), before) << c.file << ": every table keeps its values";
        EXPECT_TRUE(Logged(c.file, c.logged)) << c.file << " " << c.logged;
        // Putting the file back leaves the next case with one broken file, so its message can be
        // tied to that file.
        Write(c.file, original);
    }
    // And the repaired files read again.
    EXPECT_TRUE(Reader::Read(*tables, folder.string()));
}

TEST_F(DesignerTablesTest, MoreCashRowsThanTournamentsAreLeftOut) {
    // Two rows added to the shipped eleven make thirteen. The file has to end in a line break, or
    // the first added row would run on from the last shipped one. The surplus costs a warning, not
    // the read.
    Write("Tournament Cash Reward.csv", Read("Tournament Cash Reward.csv") + "12,Extra,1,2,3,4,5,6\n13,Extra,1,2,3,4,5,6\n");
    Tables local;
    ASSERT_TRUE(Reader::Read(local, folder.string()));
    EXPECT_EQ(local.tournamentRewards.size(), 11u);
    EXPECT_TRUE(Logged("Tournament Cash Reward.csv", "13 rows for 11 tournaments"));
}

TEST_F(DesignerTablesTest, ApplyingShortTablesSkipsWhatTheyCannotFill) {
    VeskManager* manager = CreateManager();
    auto& groups = TournamentGameData::Instance()->tournamentGroups;
    const int levelPower = manager->GetRaceData(0)->power;
    const int lastGroupLevel = groups.back().minLevelRequired;
    // The second tournament loses its second round, so its table row has nowhere to put those
    // coins. Its unlock level and first round must still be filled.
    groups[1].rounds.resize(1);
    const float speedWeight = PowerHelper::SpeedConfig;

    Tables local;
    // A reward row without a matching map level row is not enough to fill a level, so the campaign
    // keeps its values.
    local.levelReward.push_back({});  // but no AI Map Level rows
    local.tournamentRewards.resize(2);
    local.tournamentRewards[1].levelToUnLock = 99;
    local.tournamentRewards[1].rewardItems = {1, 2, 3, 4, 5, 6};
    // Three weights are too few for the formula, which also has a brake weight in the fourth
    // column. None is taken, so the speed weight stays as it was and does not become 1.
    local.powerConfigs = {1, 2, 3};
    // Creating the manager has already applied the shipped tables, so the warnings are cleared to
    // leave those of this ParseData alone.
    warnings.clear();
    local.ParseData();

    EXPECT_EQ(manager->GetRaceData(0)->power, levelPower);
    EXPECT_TRUE(Logged("no rows", "campaign levels keep their values"));
    EXPECT_EQ(groups[1].minLevelRequired, 99);
    EXPECT_EQ(groups[1].rounds[0].rewardCoinPosition[5], 6);
    EXPECT_TRUE(Logged("tournament 1 has 1 rounds"));
    EXPECT_EQ(groups.back().minLevelRequired, lastGroupLevel);
    EXPECT_TRUE(Logged("2 tournament reward rows for 11 tournaments"));
    EXPECT_FLOAT_EQ(PowerHelper::SpeedConfig, speedWeight);
    EXPECT_TRUE(Logged("Bike Stats table has no rows"));
}

TEST_F(DesignerTablesTest, TheDeveloperChordReloadsAndAppliesTheFiles) {
    VeskManager* manager = CreateManager();
    world->Step();
    std::string bikes = Read("Bike Stats.csv");
    // The first "172" in the text must be the first bike's speed. If the number is no longer in
    // the file, replace throws and the test fails here.
    bikes.replace(bikes.find("172"), 3, "199");  // the first bike's top speed
    Write("Bike Stats.csv", bikes);
    engine::Application::SetDataPath(dir.string());

    engine::ScriptedInput::KeyDown(engine::KeyCode::S);  // S alone does nothing
    world->Step();
    // S is let go and a frame passes, so the next KeyDown is a fresh press and not a key still
    // held.
    engine::ScriptedInput::KeyUp(engine::KeyCode::S);
    world->Step();
    EXPECT_NE(data->motorbikeDatas[0].speed, 199);

    engine::testing::LogCapture log;
    // Control stays down to the end of the test, so pressing S again later completes the chord by
    // itself.
    engine::ScriptedInput::KeyDown(engine::KeyCode::LeftControl);
    engine::ScriptedInput::KeyDown(engine::KeyCode::S);
    world->Step();
    EXPECT_FLOAT_EQ(data->motorbikeDatas[0].speed, 199);
    EXPECT_TRUE(log.Contains("Parse Data"));
    engine::ScriptedInput::KeyUp(engine::KeyCode::S);
    world->Step();

    // A broken file: nothing applied, and the rest of that frame's work waits a frame.
    Write("Bike Stats.csv", "ID,Name\n0\n");
    int ran = 0;
    // The failed reload ends the manager's update before queued work runs, so the counter stays at
    // 0 for that frame. On the next step S is still held but not newly pressed, no reload starts,
    // and the work runs once.
    VeskManager::ExecuteInUpdate([&] { ++ran; });
    log.Clear();
    engine::ScriptedInput::KeyDown(engine::KeyCode::S);
    world->Step();
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(log.Contains("Parse Data"));
    EXPECT_FLOAT_EQ(data->motorbikeDatas[0].speed, 199);
    EXPECT_FLOAT_EQ(tables->bikeStats[0].topSpeed, 199);
    world->Step();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(manager, VeskManager::Instance.get());
}

}  // namespace
