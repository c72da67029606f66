// The result's standings table: the rows' order and texts, the generated computer times and cash,
// the next button, the campaign's climb of the player's row, the tournament's stamps and the guards
// for standings shorter than the race.
#include "content/screens/ResultPanelTemplates.h"
#include "data/GamePlaying.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "lobby/LeaderboardPanel.h"
#include "race/InGameManager.h"
#include "race/LeaderboardController.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Checks the result table in two layers: first the static helpers with plain numbers, then
// InitData on a panel built over a hand-made race. The Standings fixture borrows the shared
// GamePlaying state in SetUp and puts it back in TearDown. Race fills the standings, the player's
// time and the rider count that InitData reads, so it comes first wherever a test wants rows. The
// panel is filled while inactive; activating it starts the campaign climb or the tournament
// stamps, which the tests play out by stepping the world. TournamentStandings reuses all this and
// adds a round with its own cash tables.
TEST(LeaderboardTexts, TimesShowMinutesSecondsAndThreeDigitsOfMilliseconds) {
    // The hour field appears only when needed: 3725 s is 1 h, 2 min and 5 s. Rounding to
    // milliseconds has to come before the split into fields, so that 599.9996 carries into
    // 10:00.000. 7.007f is stored slightly below 7.007, so cutting digits off instead of rounding
    // could show .006.
    const std::pair<float, const char*> cases[] = {{65.4321f, "01:05.432"}, {3725, "01:02:05.000"}, {0, "00:00.000"},
                                                   {7.007f, "00:07.007"},   {65.007f, "01:05.007"},  {599.9996f, "10:00.000"}};
    for (const auto& [t, text] : cases) EXPECT_EQ(LeaderboardTag::TimeToString(t), text) << t;
}

TEST(LeaderboardTexts, ATableIndexedPastItsEndPaysItsLastEntryAndAnEmptyOneNothing) {
    const std::vector<int> table{300, 200, 100};
    EXPECT_EQ(LeaderboardPanel::TableCash(table, 0), 300);
    EXPECT_EQ(LeaderboardPanel::TableCash(table, 2), 100);
    EXPECT_EQ(LeaderboardPanel::TableCash(table, 7), 100);
    // The index is clamped at both ends: -1 reads entry 0, just as 7 reads entry 2. An empty table
    // has no entry to clamp to and gives 0.
    EXPECT_EQ(LeaderboardPanel::TableCash(table, -1), 300);
    EXPECT_EQ(LeaderboardPanel::TableCash({}, 3), 0);
}

TEST(LeaderboardTexts, GeneratedTimesNeverGoBelowZero) {
    // Ahead of the player the time is T - ((place - index) - r), here 100 - ((4 - 0) - 0.5) =
    // 96.5. Behind, it is T + (r + index), so index 4 gives 100 + 4.5 = 104.5. The last argument
    // adds whole seconds to the gap behind, making 105.5, and a sign of -1 mirrors the gap around
    // T.
    EXPECT_FLOAT_EQ(LeaderboardPanel::GeneratedTime(100, 4, 0, true, 1, 0.5f, 0), 96.5f);
    EXPECT_FLOAT_EQ(LeaderboardPanel::GeneratedTime(100, 4, 4, false, 1, 0.5f, 0), 104.5f);
    EXPECT_FLOAT_EQ(LeaderboardPanel::GeneratedTime(100, 4, 4, false, 1, 0.5f, 1), 105.5f);
    EXPECT_FLOAT_EQ(LeaderboardPanel::GeneratedTime(100, 4, 0, true, -1, 0.5f, 0), 103.5f);  // knockout
    // Unclamped this would be 1.5 - (6 - 0.1) = -4.4, and the next one 3 - (0.9 + 5 + 1) = -3.9.
    EXPECT_FLOAT_EQ(LeaderboardPanel::GeneratedTime(1.5f, 6, 0, true, 1, 0.1f, 0), 0);
    EXPECT_FLOAT_EQ(LeaderboardPanel::GeneratedTime(3, 1, 5, false, -1, 0.9f, 1), 0);
}

// Reads only the minutes form. Text with an hour field, or anything else that does not give three
// numbers, returns -1, which cannot be mistaken for a generated time because those stop at 0.
float ParseTime(const std::string& text) {
    int m = 0, s = 0, ms = 0;
    if (std::sscanf(text.c_str(), "%d:%d.%d", &m, &s, &ms) != 3) return -1;
    return static_cast<float>(m * 60 + s) + static_cast<float>(ms) / 1000.0f;
}

// A finished race as the result sees it: the standings in race order with the player at a place,
// the player's time, the race record and the game manager.
class Standings : public ::testing::Test {
protected:
    void SetUp() override {
        Vor::PlayerPrefs::Restart();
        playing = GamePlaying::instance();
        // GamePlaying is shared and outlives a single test, so the four fields this fixture
        // changes are kept here for TearDown.
        savedType = playing->raceType;
        savedRace = playing->raceData;
        savedReal = playing->realRaceData;
        savedReplay = playing->isReplay;

        vesk = engine::GameObject::Create("VeskManager")->AddComponent<VeskManager>();
        VeskManager::Instance = vesk;
        // Track IDs count from zero, the 50th level being 49, so 3 keeps the tests away from the
        // last-level rule unless they ask for it.
        vesk->currentTrackID = 3;

        engine::GameObject* managerGo = engine::GameObject::Create("InGameManager");
        // Kept inactive until the component has been disabled; added to an active object it would
        // be enabled straight away.
        managerGo->SetActive(false);
        manager = managerGo->AddComponent<InGameManager>();
        manager->SetEnabled(false);  // no race set-up: the test fills what the table reads
        managerGo->SetActive(true);
        board = engine::GameObject::Create("Leaderboard")->AddComponent<LeaderboardController>();
        manager->leaderboardController = board;

        // Distinct amounts show which reward a row took: places 1 to 3 get 500, 300 and 150, and
        // the places after them share 75.
        level.reward1PositionCoin = 500;
        level.reward2PositionCoin = 300;
        level.reward3PositionCoin = 150;
        level.rewardElsePositionCoin = 75;
        level.power = 400;
        level.raceMode = GameData::RaceMode::CLASSIC;
        playing->raceType = GameData::RaceType::Campaign;
        playing->realRaceData = &level;
        playing->raceData.Copy(level);
        playing->isReplay = false;

        canvas = engine::UIFactory::NewCanvas("UI Root");
        panel = content::BuildLeaderboardPanel(canvas->transform())->GetComponent<LeaderboardPanel>();
        // Showing the panel starts the climb, so it stays hidden until a test has filled it with
        // InitData.
        panel->gameObject()->SetActive(false);
    }
    // Runs even when the test body stopped at a failed ASSERT. Restoring realRaceData matters
    // most, as it was set from the address of `level`, which ends with this fixture.
    void TearDown() override {
        playing->raceType = savedType;
        playing->raceData = savedRace;
        playing->realRaceData = savedReal;
        playing->isReplay = savedReplay;
    }

    // `count` racers with the player at `place`, the player's race time `time`.
    void Race(int count, int place, float time = 100) {
        playing->raceData.playerCount = count;
        for (int index = 0; index < count; ++index) {
            // Places count from 1 and indexes from 0, so place 4 is index 3. The letters follow
            // the index and skip the player's slot: a race of six with the player fourth is A, B,
            // C, Player, E, F.
            const bool user = index == place - 1;
            const std::string name = user ? "Player" : std::string(1, static_cast<char>('A' + index));
            auto* bike = engine::GameObject::Create(name)->AddComponent<MotorbikeController>();
            bike->user = user;
            auto info = std::make_shared<MotorbikeLeaderboardInfo>();
            info->racerName = name;
            info->sponsorLogo = LeaderboardController::SponsorSprite("sponsor_" + std::to_string(index % 6));
            info->currentPosition = index + 1;
            info->motorbike = bike;
            auto* row = engine::GameObject::Create("Row " + name)->AddComponent<LeaderboardInGameTag>();
            row->info = info;
            // Appends without clearing, so a test that calls Race again must empty board->racers
            // first or the old riders stay in the standings.
            board->racers.emplace_back(row);
            if (user) {
                auto link = std::make_shared<LinkController>();
                link->motorbike = bike;
                manager->userLink = link;
                bike->resultBoard.start = false;
                // The player's time is not part of the leaderboard info. It sits on the bike's
                // result board, which the manager reaches through userLink.
                bike->resultBoard.nowLapTime.time(time);
            }
        }
        manager->lapPosition = place;
    }
    // Returns the rows in child order, which is their order on screen, with the player's row among
    // them; panel->aiTags holds the computer rows alone. Children without a LeaderboardTag are
    // skipped.
    std::vector<LeaderboardTag*> Rows() const {
        std::vector<LeaderboardTag*> rows;
        engine::Transform* content = panel->leaderboardView->content->transform();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* tag = content->GetChild(i)->gameObject()->GetComponent<LeaderboardTag>()) rows.push_back(tag);
        return rows;
    }
    // A missing label reads as empty text, so a comparison fails with a message instead of
    // dereferencing null.
    static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : ""; }

    // Declared before the other members so that it is destroyed after them. The raw pointers below
    // are borrowed from objects created during SetUp and are not deleted here.
    engine::testing::TestWorld world;
    GamePlaying* playing = nullptr;
    VeskManager* vesk = nullptr;
    InGameManager* manager = nullptr;
    LeaderboardController* board = nullptr;
    engine::Canvas* canvas = nullptr;
    LeaderboardPanel* panel = nullptr;
    GameData::CampaignData level;

private:
    GameData::RaceType savedType{};
    GameData::RaceData savedRace;
    GamePlaying::ChosenRace savedReal;
    bool savedReplay = false;
};

TEST_F(Standings, ACampaignTableListsTheComputerRowsInOrderWithThePlayerLast) {
    Race(6, 4);
    panel->InitData(4, 75);
    const std::vector<LeaderboardTag*> rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    ASSERT_EQ(panel->aiTags.size(), 5u);
    const char* names[] = {"A", "B", "C", "E", "F"};
    const int cash[] = {500, 300, 150, 75, 75};
    const int places[] = {1, 2, 3, 5, 6};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        LeaderboardTag* row = rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(row, panel->aiTags[static_cast<std::size_t>(i)].get());
        EXPECT_EQ(Text(row->nameText), names[i]);
        EXPECT_EQ(Text(row->positionText), std::to_string(places[i]));
        EXPECT_EQ(row->position, places[i]);
        EXPECT_EQ(Text(row->cashText), std::to_string(cash[i]));
        // Rows at even places take the even frame.
        EXPECT_EQ(row->frame->sprite, places[i] % 2 == 0 ? row->evenSprite : row->unevenSprite);
        // The number starts after a three-character prefix. The level's power is 400, so the
        // accepted range of 350 to 449 is a spread of -50 to +49 around it.
        const int power = std::stoi(Text(row->powerText).substr(3));
        EXPECT_GE(power, 350);
        EXPECT_LE(power, 449);
        // Ahead of the player: T - ((p - index) - r); behind: T + (r + index).
        const float t = ParseTime(Text(row->timeText));
        const int index = places[i] - 1;
        if (places[i] < 4) {
            // For the row in first place the index is 0, so its time falls between 96 and 97 s;
            // fifth place has index 4 and falls between 104 and 105 s. The extra 0.0005 allows for
            // the text being rounded to milliseconds.
            EXPECT_GT(t, 100 - (4 - index));
            EXPECT_LE(t, 100 - (4 - index) + 1.0005f);
        } else {
            EXPECT_GE(t, 100 + index - 0.0005f);
            EXPECT_LT(t, 100 + index + 1);
        }
        ASSERT_NE(row->sponsorLogo->sprite, nullptr);
        EXPECT_NE(row->sponsorLogo->sprite->texture(), nullptr);  // the generated logo of its sponsor name
    }
    LeaderboardTag* player = rows.back();
    EXPECT_EQ(player, panel->playerTag.get());
    EXPECT_EQ(Text(player->nameText), "YOU");
    EXPECT_EQ(Text(player->positionText), "6");  // the climb starts at the bottom
    EXPECT_EQ(Text(player->timeText), "01:40.000");
    EXPECT_EQ(Text(player->cashText), "75");
    // The headline shows the real finish at once, even while the player's row still reads 6 and
    // waits to climb.
    EXPECT_EQ(Text(panel->playerFinishPositionText), "4th");
    EXPECT_TRUE(panel->waitToAnimation);
    panel->UpdateReward(375);
    EXPECT_EQ(Text(player->cashText), "375");
}

TEST_F(Standings, TheNextButtonFollowsThePlaceTheNewBikeAndTheLastLevel) {
    // Losing is decided first: fourth place gets REPLAY even with a new bike. Among the first
    // three places a new bike leads to GARAGE, track 49 has no next map and gives REPLAY without
    // the lose flag, and otherwise the button reads NEXT MAP.
    struct Case {
        const char* name;
        int place;
        bool newMoto;
        int trackID;
        const char* label;
        const char* action;
        bool loseFlag;
    } const cases[] = {
        {"fourth", 4, false, 3, "REPLAY", "Restart", true},
        {"fourth with a new bike", 4, true, 3, "REPLAY", "Restart", true},
        {"a new bike", 2, true, 3, "GARAGE", "Garage", false},
        {"the 50th level won", 1, false, 49, "REPLAY", "Restart", false},
        {"the 49th level won", 3, false, 48, "NEXT MAP", "NextLevel", false},
    };
    // One set of standings serves all the cases, because the finishing place under test is passed
    // to InitData.
    Race(6, 1);
    const auto winFlag = panel->tagFlag->sprite;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel is reused, and a lost case leaves the lose flag on it. Without this reset the
        // winning cases could not show that InitData leaves the win flag alone.
        panel->tagFlag->sprite = winFlag;
        panel->isNewMoto = c.newMoto;
        vesk->currentTrackID = c.trackID;
        panel->InitData(c.place, 10);
        EXPECT_EQ(Text(panel->nextBtnText), c.label);
        EXPECT_EQ(panel->nextActionName(), c.action);
        EXPECT_EQ(panel->tagFlag->sprite, c.loseFlag ? panel->loseFlag : winFlag);
    }
    // Filled again, the table holds one set of rows.
    EXPECT_EQ(panel->aiTags.size(), 5u);
}

TEST_F(Standings, AReplayPaysTheComputerRowsHalfTheirCashRoundedUp) {
    Race(4, 4);
    playing->isReplay = true;
    // The 38 is the player's own cash, passed in ready-made; the halving checked here concerns the
    // computer rows.
    panel->InitData(4, 38);
    ASSERT_EQ(panel->aiTags.size(), 3u);
    EXPECT_EQ(Text(panel->aiTags[0]->cashText), "250");
    EXPECT_EQ(Text(panel->aiTags[1]->cashText), "150");
    EXPECT_EQ(Text(panel->aiTags[2]->cashText), "75");
    // An odd amount is needed to see the rounding: 75 / 2 = 37.5 becomes 38. The race is chosen
    // again afterwards so that the new amount counts whether ChosenRace keeps the pointer or a
    // copy.
    level.reward3PositionCoin = 75;
    playing->realRaceData = &level;
    panel->InitData(4, 38);
    EXPECT_EQ(Text(panel->aiTags[2]->cashText), "38");
}

TEST_F(Standings, InAKnockoutRaceTheRowsAheadShowLongerTimes) {
    level.raceMode = GameData::RaceMode::KNOCKOUT;
    // raceData was filled from `level` back in SetUp, before this change, so the mode is set on
    // both records.
    playing->raceData.raceMode = GameData::RaceMode::KNOCKOUT;
    Race(5, 3);
    panel->InitData(3, 0);
    for (const auto& row : panel->aiTags) {
        const float t = ParseTime(Text(row->timeText));
        // The gaps are mirrored around the player's 100 s: with the player third, the first row
        // lands between 102 and 103 s and the fourth between 96 and 97 s.
        if (row->position < 3)
            EXPECT_GT(t, 100) << row->position;
        else
            EXPECT_LT(t, 100) << row->position;
    }
}

TEST_F(Standings, TheWinnersRowClimbsFromTheBottomToTheTop) {
    Race(6, 1);
    panel->InitData(1, 500);
    std::vector<engine::Vector2> slots;
    panel->gameObject()->SetActive(true);
    world.Step(2);
    // Taken before the climb moves anything, so slots[0] is the top row's position and slots[5]
    // the bottom, where the player starts.
    for (LeaderboardTag* row : Rows()) slots.push_back(row->GetComponent<engine::RectTransform>()->anchoredPosition());
    EXPECT_TRUE(panel->hideGO->activeSelf());
    EXPECT_FALSE(panel->continueGO->activeSelf());
    world.StepSeconds(1.8f);
    LeaderboardTag* player = panel->playerTag.get();
    EXPECT_EQ(Text(player->positionText), "1");
    EXPECT_EQ(player->GetComponent<engine::RectTransform>()->anchoredPosition().y, slots[0].y);
    for (std::size_t i = 0; i < panel->aiTags.size(); ++i) {
        // The winner passes all five computer rows, so row i ends one slot lower, moving from
        // slots[i] to slots[i + 1], while its text keeps the place it finished in.
        EXPECT_EQ(Text(panel->aiTags[i]->positionText), std::to_string(i + 2));
        EXPECT_FLOAT_EQ(panel->aiTags[i]->GetComponent<engine::RectTransform>()->anchoredPosition().y, slots[i + 1].y);
        // No computer row can be ahead of the winner: every time is above the player's.
        EXPECT_GT(ParseTime(Text(panel->aiTags[i]->timeText)), 100);
    }
    // InitData raised this flag. It is down once the climb is over, and the second showing below
    // must not start another one.
    EXPECT_FALSE(panel->waitToAnimation);
    // Shown again later, the rows stay where they are.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    world.StepSeconds(1);
    EXPECT_EQ(player->GetComponent<engine::RectTransform>()->anchoredPosition().y, slots[0].y);
}

TEST_F(Standings, AFourthPlaceClimbsTwoRows) {
    Race(6, 4);
    panel->InitData(4, 75);
    panel->gameObject()->SetActive(true);
    world.StepSeconds(2);
    EXPECT_EQ(Text(panel->playerTag->positionText), "4");
    // The player climbs from the sixth slot to the fourth, passing only the rows placed 6 and 5;
    // the row in third place is never reached.
    EXPECT_EQ(Text(panel->aiTags[2]->positionText), "3");
    EXPECT_EQ(Text(panel->aiTags[3]->positionText), "5");
    EXPECT_EQ(Text(panel->aiTags[4]->positionText), "6");
}

TEST_F(Standings, TheTableReadsNoMoreRowsThanTheStandingsHoldAndKeepsThePlaceOnIt) {
    // With a race time of 1 s, the first row's time would be 1 - ((4 - 0) - r), about -3 to -2 s,
    // which is what the zero check below relies on.
    Race(4, 4, 1.0f);
    // Has to follow Race, which sets playerCount to the number of riders it creates.
    playing->raceData.playerCount = 8;  // the race asked for more riders than were placed
    panel->InitData(7, 20);
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_EQ(Text(panel->playerFinishPositionText), "4th");
    // The stored place is limited as well as the headline, so the climb further down ends at row 4
    // and not at a seventh row that does not exist.
    EXPECT_EQ(panel->playerFinishPostion, 4);
    // A time generated around a very short race stays at zero instead of going negative.
    EXPECT_EQ(Text(panel->aiTags[0]->timeText), "00:00.000");
    panel->gameObject()->SetActive(true);
    world.StepSeconds(2);
    EXPECT_EQ(Text(panel->playerTag->positionText), "4");
}

TEST_F(Standings, WithoutStandingsThePlaceAndTheNextButtonFollowTheFinish) {
    manager->leaderboardController = nullptr;
    manager->lapPosition = 5;
    panel->InitData(5, 75);
    EXPECT_TRUE(panel->aiTags.empty());
    EXPECT_EQ(Text(panel->playerFinishPositionText), "5th");
    EXPECT_EQ(Text(panel->nextBtnText), "REPLAY");
    // A row count of 0 means there are no standings to limit the place, so 5 stays 5 and only the
    // lower bound of 1 applies. With six rows, 9 is brought down to 6.
    EXPECT_EQ(LeaderboardPanel::PlaceOnTable(5, 0), 5);
    EXPECT_EQ(LeaderboardPanel::PlaceOnTable(0, 0), 1);
    EXPECT_EQ(LeaderboardPanel::PlaceOnTable(9, 6), 6);
    panel->gameObject()->SetActive(true);
    world.StepSeconds(1.5f);  // the climb has nothing to move
    EXPECT_TRUE(panel->hideGO->activeSelf());
}

// ---- tournaments ----------------------------------------------------------------------------------

class TournamentStandings : public Standings {
protected:
    void SetUp() override {
        // The base must run first: it saves the old race type for TearDown and then sets Campaign,
        // which would overwrite the Tournament set below.
        Standings::SetUp();
        playing->raceType = GameData::RaceType::Tournament;
        // The two tables differ in values and length, so a row's cash shows which one was read,
        // and both are shorter than the races, which brings the last-entry rule into play.
        round.rewardCoinPosition = {900, 600, 400};
        round.rewardCoinPositionNoExtra = {700, 500};
    }
    TournamentRoundData round;
};

TEST_F(TournamentStandings, ANotQualifiedPlayerIsStampedOutWithTheEliminatedRows) {
    round.minPositionToAdvance = 4;
    Race(6, 5);
    panel->InitData(5, 500, &round, false);
    EXPECT_EQ(Text(panel->titleText), "NOT QUALIFIED");
    EXPECT_EQ(Text(panel->nextBtnText), "CONTINUE");
    EXPECT_EQ(panel->nextActionName(), "NextLevel");
    EXPECT_EQ(panel->tagFlag->sprite, panel->loseFlag);
    // Unlike in the campaign, the player's row is not put at the bottom to climb: fifth place is
    // child index 4 as soon as the table is filled.
    EXPECT_EQ(panel->playerTag->transform()->GetSiblingIndex(), 4);
    EXPECT_EQ(Text(panel->playerTag->positionText), "5");
    EXPECT_TRUE(panel->playerTag->outGO->activeSelf());
    ASSERT_NE(panel->playerTag->outTween, nullptr);
    EXPECT_FLOAT_EQ(panel->playerTag->outTween->Delay(), 0.9f);  // 3 x 0.3 s
    ASSERT_EQ(panel->aiTags.size(), 5u);
    for (const auto& row : panel->aiTags) {
        SCOPED_TRACE(row->position);
        // Places 1 to 4 advance, so among the computer rows only the sixth is stamped; the player
        // in fifth has a separate row.
        EXPECT_EQ(row->outGO->activeSelf(), row->position > 4);
        // The cash table by standings index, its last entry beyond its end.
        const int index = row->position - 1;
        // Places 1 to 3 take 900, 600 and 400, and the rows in fourth and sixth place take the
        // last entry, 400, again.
        EXPECT_EQ(Text(row->cashText), std::to_string(LeaderboardPanel::TableCash(round.rewardCoinPosition, index)));
        const float t = ParseTime(Text(row->timeText));
        // Tournament times sit one second later than campaign ones. The leader, index 0, shows at
        // most 100 - 4 + 1 = 97 s, and sixth place, index 5, at least 106 s.
        if (row->position < 5) {
            EXPECT_LE(t, 100 - (5 - index - 1) + 1.0005f);
        } else {
            EXPECT_GE(t, 100 + index + 1 - 0.0005f);
        }
    }
    // Shown, the stamps play and leave the rows dimmed.
    panel->gameObject()->SetActive(true);
    world.StepSeconds(3);
    EXPECT_FLOAT_EQ(panel->playerTag->canvasGroup->alpha, 0.7f);
    EXPECT_FLOAT_EQ(panel->playerTag->outRT->transform()->localScale().x, 1);
}

TEST_F(TournamentStandings, AQualifiedPlayerAndTheNoExtraTable) {
    round.minPositionToAdvance = 4;
    Race(5, 2);
    // The final `true` selects rewardCoinPositionNoExtra. aiTags[3] is the rider in fifth place,
    // index 4, beyond the two entries, so it takes the last one, 500.
    panel->InitData(2, 500, &round, true);
    EXPECT_EQ(Text(panel->titleText), "YOU QUALIFIED");
    EXPECT_FALSE(panel->playerTag->outGO->activeSelf());
    EXPECT_EQ(Text(panel->aiTags[0]->cashText), "700");
    EXPECT_EQ(Text(panel->aiTags[3]->cashText), "500");
}

TEST_F(TournamentStandings, EveryPlaceAdvancingStampsNothingAndKeepsTheTitle) {
    // Zero and a negative number both mean that no place is cut, so even the last of four riders
    // goes unstamped.
    for (int advance : {0, -1}) {
        SCOPED_TRACE(advance);
        round.minPositionToAdvance = advance;
        round.rewardCoinPosition.clear();
        // Race appends, so without this the second pass would run with eight riders in the
        // standings.
        board->racers.clear();
        Race(4, 4);
        panel->InitData(4, 0, &round, false);
        EXPECT_EQ(Text(panel->titleText), "RESULT");
        for (const auto& row : panel->aiTags) {
            EXPECT_FALSE(row->outGO->activeSelf());
            EXPECT_EQ(Text(row->cashText), "0");  // an empty table pays nothing
        }
        EXPECT_FALSE(panel->playerTag->outGO->activeSelf());
    }
}

}  // namespace
