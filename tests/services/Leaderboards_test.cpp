// Online leaderboards on the game-service facade: the ten display rows around the player, empty and
// unavailable pages, reloads on the period, a board replaced while a record holds it.
#include "data/GameData.h"
#include "engine/testing/TestWorld.h"
#include "platform/gameservice/GameService.h"
#include "services/GameServiceHelper.h"
#include "services/LeaderboardHelper.h"
#include "screens/UI_Lobby.h"

#include <gtest/gtest.h>

namespace {

using Board = LeaderboardHelper::Leaderboard;

// Feeds scripted pages to a fake game service and checks the rows that the helper builds from
// them. A test stores a page under a board id, calls NewLeaderboard, which asks for the scores,
// and steps a few frames because answers arrive later. Every entry made here follows from its
// rank, so expected rows can be worked out by hand, and an empty id or name means the generated
// one is used. The helper finds boards by id, and a new board takes the place of an older one with
// the same id.
platform::GameServiceScore Score(int rank, const std::string& id = {}, const std::string& name = {}) {
    platform::GameServiceScore s;
    s.rank = rank;
    s.playerId = id.empty() ? "p" + std::to_string(rank) : id;
    s.userName = name.empty() ? "Rider" + std::to_string(rank) : name;
    s.value = 60.0f + rank;
    s.metadata = "v1_Japan_A";
    return s;
}

class Leaderboards : public ::testing::Test {
protected:
    // The player id and the scripted service are in place before Initialize, so the helper starts
    // with both.
    void SetUp() override {
        GameData::ID("me");
        platform::GameService::SetInstance(service);
        helper = LeaderboardHelper::instance();
        helper->Initialize();
    }
    void TearDown() override {
        platform::GameService::SetInstance(nullptr);
        GameData::ID("");
    }
    // A page of the given ranks, the player at `mine` (0: not on it).
    void Page(const std::vector<int>& ranks, int mine) {
        // Replaces the whole "lap" page, so calling it again changes what the next load returns.
        // The entry at `mine` gets the id "me", the same one SetUp gives to GameData, and that
        // match is what makes it the player's row.
        platform::GameServicePage page;
        page.success = true;
        page.playerCount = 1000;
        for (int r : ranks) page.entries.push_back(r == mine ? Score(r, "me", "Me") : Score(r));
        service->pages["lap"] = page;
    }
    std::vector<std::string> Names(const Board& b) {
        std::vector<std::string> names;
        // Shortens a row for comparison: "1. Rider1" becomes "1", a name without a dot stays
        // whole, and a row without a name gives its time text, which is how placeholder rows show
        // up in the lists.
        for (const auto& row : b.showDatas) names.push_back(row.userName.empty() ? row.totalLapTime : row.userName.substr(0, row.userName.find('.')));
        return names;
    }
    engine::testing::TestWorld world;
    std::shared_ptr<platform::ScriptedGameService> service = std::make_shared<platform::ScriptedGameService>();
    LeaderboardHelper* helper = nullptr;
};

TEST_F(Leaderboards, RowsAroundThePlayer) {
    const std::string sep = "\xC2\xB7\xC2\xB7\xC2\xB7";
    struct Case {
        const char* name;
        std::vector<int> ranks;
        int mine;
        std::vector<std::string> want;
        int wantSelected;
    };
    // Up to rank 9 the player is inside the ten best. From rank 10 the rows are the top five, a
    // gap row and four places around the player. With rank 11 on the page these are 8, 9, 10, 11
    // and the player is at index 8; without it they are 7 to 10 and the index is 9. Short pages
    // are filled up to ten rows, and -1 means no player row.
    const Case cases[] = {
        {"rank 10 with 11 on the page", {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}, 10,
         {"1", "2", "3", "4", "5", sep, "8", "9", "10", "11"}, 8},
        {"rank 10 without 11", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, {"1", "2", "3", "4", "5", sep, "7", "8", "9", "10"}, 9},
        {"rank 9 sees the ten best", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 9,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 8},
        {"not on the page", {1, 2, 3}, 0,
         {"1", "2", "3", "__:__.___", "__:__.___", "__:__.___", "__:__.___", "__:__.___", "__:__.___", "__:__.___"}, -1},
    };
    for (const Case& c : cases) {
        Page(c.ranks, c.mine);
        auto board = helper->NewLeaderboard("lap");
        world.Step(2);
        ASSERT_TRUE(board->isConnect()) << c.name;
        EXPECT_EQ(Names(*board), c.want) << c.name;
        EXPECT_EQ(board->showSelectUserIndex, c.wantSelected) << c.name;
        EXPECT_FALSE(board->isEmptyShow);
    }
    // The last case's board is still the registered one. Its first row shows how an entry is read:
    // "v1_Japan_A" splits into country and class, and 60 + 1 seconds is printed as 01:01.000.
    EXPECT_EQ(helper->Find("lap")->showDatas[0].country, "Japan");
    EXPECT_EQ(helper->Find("lap")->showDatas[0].class_, "A");
    EXPECT_EQ(helper->Find("lap")->showDatas[0].totalLapTime, "01:01.000");
}

TEST_F(Leaderboards, AnEmptyPageAndAnUnavailableService) {
    Page({}, 0);
    auto board = helper->NewLeaderboard("lap");
    world.Step(2);
    // A successful page without entries is not a failure: the board is marked empty and its rows
    // are still filled with placeholders.
    EXPECT_TRUE(board->isEmptyShow);
    for (const auto& row : board->showDatas) {
        EXPECT_TRUE(row.userName.empty());
        EXPECT_EQ(row.totalLapTime, "__:__.___");
    }

    platform::GameService::SetInstance(nullptr);  // the desktop's: unavailable
    int answers = 0;
    // Starts as true so that a callback that never ran cannot pass for a failure. The login's
    // answer is or-ed in, so a success after the failed load would show.
    bool ok = true;
    auto other = helper->NewLeaderboard("other");
    other->LoadScores([&](bool success) { ++answers; ok = success; });
    GameServiceHelper::Login([&](bool success) { ++answers; ok = ok || success; });
    EXPECT_EQ(answers, 0);  // answers come on a later frame
    world.Step(2);
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(ok);
    // A failed load also ends the loading state, so the board is not stuck waiting for an answer.
    EXPECT_FALSE(other->isLoadScores());
    EXPECT_FALSE(other->isConnect());
}

TEST_F(Leaderboards, AnEmptyPlayerIdMakesNoPlayerRowAndLongNamesAreCut) {
    GameData::ID("");
    platform::GameServicePage page;
    page.success = true;
    page.entries = {Score(1, "", "An extraordinarily long rider name here")};
    service->pages["lap"] = page;
    auto board = helper->NewLeaderboard("lap");
    world.Step(2);
    EXPECT_EQ(board->showSelectUserIndex, -1);
    EXPECT_EQ(board->userData.rank, 0);
    // The rank prefix is not counted: 20 characters of the name are kept ("An " is 3,
    // "extraordinarily " is 16, then "l"), followed by an ellipsis.
    EXPECT_EQ(board->showDatas[0].userName, "1. An extraordinarily l\xE2\x80\xA6");
}

TEST_F(Leaderboards, BoardsReloadOnThePeriodNotEveryFrame) {
    Page({1, 2}, 0);
    helper->NewLeaderboard("lap");
    world.Step(2);
    EXPECT_EQ(service->loadRequests, 1);
    world.StepSeconds(29);
    EXPECT_EQ(service->loadRequests, 1);
    world.StepSeconds(2);   // connected at the first check: the period becomes 120 s
    world.StepSeconds(100);
    // Whether the first 120 s period has already ended here is left open, hence "at most 2". The
    // next 125 s are longer than one period and shorter than two, so exactly one more load must
    // follow.
    const int afterFirstPeriod = service->loadRequests;
    EXPECT_LE(afterFirstPeriod, 2);
    world.StepSeconds(125);
    EXPECT_EQ(service->loadRequests, afterFirstPeriod + 1);
}

TEST_F(Leaderboards, ABoardReplacedWhileARecordHoldsItStaysAlive) {
    Page({1, 2, 3}, 2);
    GameData::WorldRecordData record;
    // From the next line on, the helper finds only the replacement, and this record is what keeps
    // the first board. Its load is still under way, so the answer needs a living board to land in.
    record.leaderboard = helper->NewLeaderboard("lap");
    auto replacement = helper->NewLeaderboard("lap");  // before the first answers arrive
    world.Step(2);
    EXPECT_NE(record.leaderboard, replacement);
    EXPECT_EQ(helper->Find("lap"), replacement);
    EXPECT_TRUE(replacement->isConnect());
    EXPECT_TRUE(record.leaderboard->isConnect());  // its own answer still reached it
    EXPECT_EQ(record.leaderboard->userData.rank, 2);
    EXPECT_TRUE(replacement->isUserRankUp());
}

TEST_F(Leaderboards, ReportedScoresCarryTheMetadataAndReloadTheBoard) {
    Page({1}, 1);
    auto board = helper->NewLeaderboard("lap");
    world.Step(2);
    bool result = false;
    board->ReportScore("Japan", "A", 61.5f, [&](bool ok) { result = ok; });
    // Twice the frames of a plain load, as the report has to be answered before the board asks for
    // its scores again.
    world.Step(4);
    ASSERT_EQ(service->reports.size(), 1u);
    // Built from the country and class arguments in the same form that the rows are read from.
    EXPECT_EQ(service->reports[0].metadata, "v1_Japan_A");
    EXPECT_EQ(service->reports[0].context, 0u);
    EXPECT_TRUE(result);
    // One load for the new board and one after the report.
    EXPECT_EQ(service->loadRequests, 2);
}

TEST(ExplainMessage, TheGameServiceNamesMessageEight) {
    // Message 8 has a key with a store suffix, while message 3 shows the plain form made from the
    // number alone.
    EXPECT_EQ(UI_Lobby::GetExplainMessage(8), "Explain8 Google");
    EXPECT_EQ(UI_Lobby::GetExplainMessage(3), "Explain3");
}

}  // namespace
