// The result screen over a small hand-laid race: the settlement of campaign, tournament and
// world-record races (stars, cash, unlocks, events and one store write), the end-of-race shots, the
// interstitial before the panels, and the leave actions that switch the scene once.
#include "content/cameras/CameraRigs.h"
#include "content/screens/ScreenTemplates.h"
#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/PlayerPrefsTool.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Text.h"
#include "foundation/CTime.h"
#include "foundation/SceneObjectTool.h"
#include "lobby/LeaderboardPanel.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/RewardPanel.h"
#include "lobby/TournamentItemRewardPopup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/network/Reachability.h"
#include "race/EndOfRaceCameras.h"
#include "race/InGameCameraEffect.h"
#include "race/InGameManager.h"
#include "race/MotorbikeCamera.h"
#include "race/TournamentController.h"
#include "screens/UI_InGame_Result.h"
#include "services/InternetConnectionManager.h"
#include "platform/attribution/Attribution.h"
#include "support/AnalyticsCapture.h"
#include "support/ScriptedAdNetwork.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Each test runs the screen the same way. SetUp builds a save store in the world's folder, four
// hand-laid racers, a race camera and counted scenes. Campaign or Tournament then states which
// race ended and at what place, OpenAndSettle shows the screen and runs the frame that settles it,
// and StepUntilPanels carries on through the shots to the panels. The race must be stated before
// the screen opens, because the settling reads it in the first frame. Leave actions are judged by
// lobbyLoads and raceLoads.
class ResultScreen : public ::testing::Test {
protected:
    void SetUp() override {
        CTime::instance();
        CTime::SetTimeScale(1);
        // The folder is set before Restart, and both come before data->Load(), so that the load
        // reads this world's store and not one left by another test.
        platform::PlayerPrefs::SetFolder(world.dataDir());
        Vor::PlayerPrefs::Restart();
        content::RegisterScreenTemplates();
        content::RegisterCameraTemplates();
        data = GameData::instance();
        data->Load();
        vesk = GameObject::Create("VeskManager")->AddComponent<VeskManager>();
        vesk->InitListLevelMap();
        // Level(50) and the last-level tests rely on exactly fifty records. A fatal failure here
        // also keeps the test body from running on a half-built fixture.
        ASSERT_EQ(vesk->RaceDataCount(), 50);
        playing = GamePlaying::instance();
        playing->isReplay = false;
        playing->nextRaceDatas.clear();
        LobbyMonitor* lobby = LobbyMonitor::instance();
        // Later tests expect the screen to raise these flags. Each has to start false, or such an
        // expectation would pass without the screen having done anything.
        lobby->requestRaceUpgrade = lobby->tournamentToRace = lobby->newTournamentAvailable = false;

        manager = GameObject::Create("InGameManager")->AddComponent<InGameManager>();
        // The racers are laid by hand, so the manager's own grid set-up does not run on.
        manager->StopAllCoroutines();
        manager->allLinks.clear();
        manager->AILinks.clear();
        manager->lapCount = 2;
        // Link 0 is the player and the other three are bots. Each model's root and each rider is
        // an object of its own, not a child of the bike, which is why the keep-across-scenes loop
        // below names all three.
        for (int i = 0; i < 4; ++i) {
            auto link = std::make_shared<LinkController>();
            GameObject* bikeGo = GameObject::Create(i == 0 ? "Player" : "Bot" + std::to_string(i));
            link->motorbike = bikeGo->AddComponent<MotorbikeController>();
            link->motorbike->model = bikeGo->AddComponent<MotorbikeModel>();
            link->motorbike->model->root = GameObject::Create("Root")->transform();
            link->rider = GameObject::Create("Rider")->AddComponent<RiderController>();
            if (i == 0) {
                link->motorbike->user = true;
                manager->userLink = link;
            }
            manager->allLinks.push_back(link);
        }
        // The count is a field apart from the list, so it is set by hand to match the four links
        // just added.
        manager->allLinkCount = 4;

        // The race camera, as the race scene's camera object has it.
        GameObject* cameraGo = GameObject::Create("RaceCamera");
        camera = cameraGo->AddComponent<engine::Camera>();
        auto* hub = cameraGo->AddComponent<InGameCameraEffect>();
        hub->camera = camera;
        InGameCameraEffect::instance = hub;

        // The lobby: a scene whose loads are counted; the race's objects are kept across it, so
        // a second press still reaches a live screen.
        engine::SceneManager::RegisterScene("Lobby", [this](engine::Scene) { ++lobbyLoads; });
        // Race loads are counted under the map name of level 2, so a test that expects a restart
        // to be counted has to finish level 2.
        engine::SceneManager::RegisterScene(GamePlaying::GetMapNameByID(*Level(2)), [this](engine::Scene) { ++raceLoads; });
        for (GameObject* keep : {vesk->gameObject(), manager->gameObject(), cameraGo}) SceneObjectTool::KeepAcrossScenes(keep);
        for (auto& link : manager->allLinks) {
            SceneObjectTool::KeepAcrossScenes(link->motorbike->gameObject());
            SceneObjectTool::KeepAcrossScenes(link->rider->gameObject());
            SceneObjectTool::KeepAcrossScenes(link->motorbike->model->root->gameObject());
        }
        // Tests press and read `result` through a raw pointer after the switch, so the UI has to
        // survive the scene change as well.
        SceneObjectTool::KeepAcrossScenes(UI::root()->gameObject());
        platform::Attribution::SetInstance(attribution);
    }
    // These settings are static and would leak into the next test: the recording attribution, a
    // changed time scale, and the offline state that one test sets.
    void TearDown() override {
        platform::Attribution::SetInstance(nullptr);
        CTime::SetTimeScale(1);
        platform::Reachability::Clear();
    }

    // Levels count from 1 and records from 0, so Level(2) is GetRaceData(1).
    GameData::CampaignData* Level(int level) { return vesk->GetRaceData(level - 1); }
    // A campaign race of `level` finished at `place`.
    void Campaign(int level, int place, bool replay = false) {
        GameData::CampaignData* record = Level(level);
        playing->raceType = GameData::RaceType::Campaign;
        playing->raceData.Copy(*record);
        playing->realRaceData = record;
        playing->isReplay = replay;
        vesk->currentTrackID = level - 1;
        manager->lapPosition = place;
    }
    // `item`: the round's item reward, none by default (the cash tables are the round's own).
    TournamentRoundData* Tournament(int place, int minPositionToAdvance,
                                    std::optional<TournamentRoundData::RewardItem> item = std::nullopt) {
        TournamentRoundData* round = nullptr;
        EXPECT_TRUE(TournamentGameData::Instance()->TryGetCurrentRound(round));
        round->minPositionToAdvance = minPositionToAdvance;
        round->hasExtraReward = item.has_value();
        if (item) round->extraReward = *item;
        round->rewardCoinPosition = {900, 700, 500};
        round->rewardCoinPositionNoExtra = {600, 400, 300, 100};
        playing->raceType = GameData::RaceType::Tournament;
        playing->raceData.Copy(*round);
        playing->realRaceData = round;
        manager->lapPosition = place;
        return round;
    }
    // Opens the result and runs its first frame (the settling); the store files written in it.
    int OpenAndSettle() {
        result = UI::Show<UI_InGame_Result>();
        EXPECT_NE(result, nullptr);
        // Read after Show and before the step, so a write made while the screen is being created
        // is not counted as part of the settlement.
        const int before = Vor::PlayerPrefs::fileWriteCount();
        world.Step(1);
        return Vor::PlayerPrefs::fileWriteCount() - before;
    }
    // Also answers false before the screen is opened, when `result` is still null.
    bool PanelsShown() const { return result && result->newFinishCanvas && result->newFinishCanvas->activeSelf(); }
    // Steps until the panels are shown; the seconds it took.
    float StepUntilPanels(float limit = 10) {
        // Adds up simulated frame time, not clock time. The frame already run by OpenAndSettle is
        // not included. If the panels never come, the loop ends at `limit` without failing, so a
        // test that depends on them checks PanelsShown itself.
        float t = 0;
        while (!PanelsShown() && t < limit) {
            world.Step(1);
            t += world.frameTime();
        }
        return t;
    }
    // An event's text starts with its name and a bar. Including the bar in the prefix keeps "cash"
    // from matching a longer name that begins the same way, and rfind at position 0 tests the
    // start alone.
    std::vector<std::string> EventsNamed(testsupport::AnalyticsCapture& capture, const std::string& name) {
        std::vector<std::string> found;
        for (const std::string& e : capture.EventTexts())
            if (e.rfind(name + "|", 0) == 0) found.push_back(e);
        return found;
    }

    // As a member, the world exists before SetUp runs and is destroyed after TearDown, so both can
    // use it. The raw pointers below are borrowed: the fixture deletes none of them.
    engine::testing::TestWorld world;
    GameData* data = nullptr;
    VeskManager* vesk = nullptr;
    GamePlaying* playing = nullptr;
    InGameManager* manager = nullptr;
    engine::Camera* camera = nullptr;
    UI_InGame_Result* result = nullptr;
    int lobbyLoads = 0;
    int raceLoads = 0;  // level 2's race scene
    std::shared_ptr<platform::RecordingAttribution> attribution = std::make_shared<platform::RecordingAttribution>();
};

// A star count of -1 marks a locked level and 0 an open one without a podium. The expected stars
// are 3, 2 and 1 for the first three places and 0 below them, but a level never loses stars it
// already has.
struct CampaignCase {
    const char* name;
    int level;
    int starBefore;      // the level's stars before the race
    bool nextOpen;       // the level after it is already open
    int place;
    bool replay;
    int wantStars;
    bool wantWon;
    bool wantUnlock;     // this race opens the next level
    // Null means that no milestone may be sent at all, not that it goes unchecked.
    const char* wantToken = nullptr;  // the attribution milestone the unlock sends
};

class CampaignSettlement : public ResultScreen, public ::testing::WithParamInterface<CampaignCase> {};

// Sets the stars first, then derives the unlock count from them, and only then states the race, so
// the screen starts from a consistent save. The capture and the coin and experience baselines are
// taken before the screen opens, because one frame both pays the reward and sends the events.
TEST_P(CampaignSettlement, StarsCashUnlockAndEventsInOneWrite) {
    const CampaignCase& c = GetParam();
    GameData::CampaignData* record = Level(c.level);
    GameData::CampaignData* next = Level(c.level + 1);
    record->star = c.starBefore;
    next->star = c.nextOpen ? 0 : -1;
    // Recounted from the stars just set. With a stale count, the check for a rise of exactly one
    // would compare against the wrong start.
    data->numLevelUnlock = vesk->GetNumLevelMapUnlocked();
    const int unlockedBefore = data->numLevelUnlock;
    Campaign(c.level, c.place, c.replay);
    testsupport::AnalyticsCapture capture(world);
    const int coinBefore = data->coin.value();
    const int experienceBefore = data->experience.value();

    EXPECT_EQ(OpenAndSettle(), 1) << "the settlement reaches the store in one write";

    const int placeCash = c.place == 1   ? record->reward1PositionCoin
                          : c.place == 2 ? record->reward2PositionCoin
                          : c.place == 3 ? record->reward3PositionCoin
                                         : record->rewardElsePositionCoin;
    // Integer division after adding one rounds a half up: 500 gives 250 and 501 gives 251.
    const int cash = c.replay ? (placeCash + 1) / 2 : placeCash;
    EXPECT_EQ(record->star, c.wantStars);
    EXPECT_EQ(result->won(), c.wantWon);
    EXPECT_EQ(result->_coinDifferent, cash);
    EXPECT_EQ(data->coin.value(), coinBefore + cash);
    // Unlike the cash, experience is paid in full for a replay too.
    EXPECT_EQ(data->experience.value(), experienceBefore + record->rewardExperience);
    // The next level ends up open either because it was open already or because this race opened
    // it. The unlock count below tells the two apart, since it rises only in the second case.
    EXPECT_EQ(next->star >= 0, c.nextOpen || c.wantUnlock);
    EXPECT_EQ(data->numLevelUnlock, unlockedBefore + (c.wantUnlock ? 1 : 0));

    // The level milestone goes out with the unlock, for the level index the result passes.
    if (c.wantToken)
        EXPECT_EQ(attribution->tokens(), std::vector<std::string>{c.wantToken});
    else
        EXPECT_TRUE(attribution->tokens().empty());

    // What the store holds after a restart: the stars string and the cash.
    const std::string stars = data->CampaignSaveString();
    // The stars and the cash are taken from memory before Load replaces them. If the settlement
    // had changed memory without writing it, the reloaded values would differ from these.
    const int savedCoin = data->coin.value();
    Vor::PlayerPrefs::Restart();
    data->Load();
    EXPECT_EQ(data->CampaignSaveString(), stars);
    EXPECT_EQ(data->coin.value(), savedCoin);

    const std::vector<std::string> cashEvents = EventsNamed(capture, "cash");
    ASSERT_EQ(cashEvents.size(), 1u);
    EXPECT_NE(cashEvents[0].find("cost=" + std::to_string(cash)), std::string::npos) << cashEvents[0];
    EXPECT_NE(cashEvents[0].find("get_result_reward_campaign"), std::string::npos) << cashEvents[0];
    // Counts only the property that names the newly opened level: winning level 2 for the first
    // time must send "3" exactly once. Other properties and other values are passed over.
    int levelProperties = 0;
    for (const auto& property : capture.Properties())
        if (property["name"] == "unlock_level" && property["value"] == std::to_string(c.level + 1)) ++levelProperties;
    EXPECT_EQ(levelProperties, c.wantUnlock ? 1 : 0);
    const std::vector<std::string> levels = EventsNamed(capture, "level_status");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_NE(levels[0].find(c.wantWon ? "result=_win" : "result=_lose"), std::string::npos) << levels[0];
    EXPECT_NE(levels[0].find("action_name=_finish"), std::string::npos) << levels[0];
}

// The rows cover the first podium that opens a level, a fourth place that opens nothing, and races
// on levels whose successor is already open. LaterFourthKeepsStars shows that a bad race leaves 3
// stars at 3 and still counts as lost. LastLevelWon marks the next level as open because there is
// no level 51 to unlock.
INSTANTIATE_TEST_SUITE_P(
    Cases, CampaignSettlement,
    ::testing::Values(CampaignCase{"FirstTryFirst", 2, 0, false, 1, false, 3, true, true},
                      CampaignCase{"FirstTryThird", 2, 0, false, 3, false, 1, true, true},
                      CampaignCase{"FirstTryFourth", 2, 0, false, 4, false, 0, false, false},
                      CampaignCase{"FourthLevelFirstTry", 4, 0, false, 2, false, 2, true, true, "kl03wp"},
                      CampaignCase{"EleventhLevelFirstTry", 11, 0, false, 1, false, 3, true, true, "kl03wp"},
                      CampaignCase{"ReplayFirst", 5, 2, true, 1, true, 3, true, false},
                      CampaignCase{"LaterWinAfterThird", 5, 1, true, 1, false, 3, true, false},
                      CampaignCase{"LaterFourthKeepsStars", 5, 3, true, 4, false, 3, false, false},
                      CampaignCase{"LastLevelWon", 50, 0, true, 1, false, 3, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The reward is odd so that the rounding shows: (501 + 1) / 2 = 251, where rounding down would
// give 250. It is set before Campaign, which copies the record.
TEST_F(ResultScreen, AReplayPaysHalfTheRewardRoundedUp) {
    Level(3)->star = 3;
    Level(3)->reward1PositionCoin = 501;
    Campaign(3, 1, true);
    const int before = data->coin.value();
    OpenAndSettle();
    EXPECT_EQ(data->coin.value() - before, 251);
}

TEST_F(ResultScreen, LevelOneReportsItsSpeedOverTheTotalLapTime) {
    testsupport::AnalyticsCapture capture(world);
    Campaign(1, 2);
    // Has to be set before the screen opens, because the level event that carries the speed goes
    // out in the settling frame.
    manager->userLink->motorbike->resultBoard.totalLapTime.time(20.84f);
    OpenAndSettle();
    const std::vector<std::string> levels = EventsNamed(capture, "level_status");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_NE(levels[0].find("speed=50"), std::string::npos) << levels[0];  // 1042 / 20.84
}

// The first two calls have no time to divide by and must give 0, even with a distance of 3000. The
// third shows the normal result, 3000 / 120 = 25.
TEST_F(ResultScreen, ANoTimeFinishReportsNoSpeedInsteadOfDividingByZero) {
    EXPECT_EQ(UI_InGame_Result::AverageSpeed(1, 0, 0, 0), 0);
    EXPECT_EQ(UI_InGame_Result::AverageSpeed(4, 0, 3000, 0), 0);
    EXPECT_EQ(UI_InGame_Result::AverageSpeed(4, 0, 3000, 120), 25);
}

// Place 1 reads entry 0. A place past the end takes the last entry, so 9 pays 300, and a place
// below 1 takes the first, so 0 pays 600. An empty table pays 0.
TEST_F(ResultScreen, PlaceTablesClampToTheirLastEntry) {
    const std::vector<int> table{600, 400, 300};
    EXPECT_EQ(UI_InGame_Result::CoinForPosition(table, 1), 600);
    EXPECT_EQ(UI_InGame_Result::CoinForPosition(table, 3), 300);
    EXPECT_EQ(UI_InGame_Result::CoinForPosition(table, 9), 300);
    EXPECT_EQ(UI_InGame_Result::CoinForPosition(table, 0), 600);
    EXPECT_EQ(UI_InGame_Result::CoinForPosition({}, 2), 0);
}

// A minPositionToAdvance of 3 lets places 1 to 3 through, while -1 lets any place through.
struct TournamentCase {
    const char* name;
    int minPositionToAdvance;
    int place;
    bool wantWon;
    int wantCash;
    bool item = false;  // the round offers an item the player lacks
};

class TournamentSettlement : public ResultScreen, public ::testing::WithParamInterface<TournamentCase> {};

TEST_P(TournamentSettlement, TheRoundIsRecordedAfterItsCash) {
    const TournamentCase& c = GetParam();
    TournamentRoundData* round =
        Tournament(c.place, c.minPositionToAdvance,
                   c.item ? std::optional(TournamentRoundData::RewardItem{TournamentRoundData::RewardType::Suit, 1, 0})
                          : std::nullopt);
    // Built before the settlement, because a win moves the round index on. From round index 0, a
    // win must be stored as "0:0:0:1" and a loss as "0:0:0:0".
    const std::string position = "0:0:" + std::to_string(TournamentGameData::Instance()->easyData.currentTournamentRoundIndex);
    const int roundIndex = TournamentGameData::Instance()->easyData.currentTournamentRoundIndex;
    testsupport::AnalyticsCapture capture(world);
    const int coinBefore = data->coin.value();
    EXPECT_EQ(OpenAndSettle(), 1) << "the cash and the round it settles are the settlement's one write to the save store";
    Vor::PlayerPrefs::Restart();
    // PlayerPrefsTool keeps its category in a static, so it is chosen again before the settlement
    // key is read back from the restarted store.
    PlayerPrefsTool::category = GameData::playerPrefsCategory();
    EXPECT_EQ(PlayerPrefsTool::GetString(TournamentController::SETTLEMENT_KEY, ""), position + (c.wantWon ? ":1" : ":0"));
    EXPECT_EQ(result->won(), c.wantWon);
    EXPECT_EQ(data->coin.value() - coinBefore, c.wantCash);
    // `round` still points at the round that was raced, even when a win has moved the current
    // index to the next one.
    EXPECT_EQ(round->state, c.wantWon ? TournamentRoundData::RoundState::COMPLETED : TournamentRoundData::RoundState::FAILED);
    EXPECT_EQ(TournamentGameData::Instance()->easyData.currentTournamentRoundIndex != roundIndex, c.wantWon);

    // The cash event comes before the round's knockout event.
    std::vector<std::string> order;
    // Keeps just these two kinds of event, in the order they were sent, and cuts each down to its
    // name, so the comparison is about order and number alone.
    for (const std::string& e : capture.EventTexts())
        if (e.rfind("cash|", 0) == 0 || e.rfind("knockout_mode|", 0) == 0) order.push_back(e.substr(0, e.find('|')));
    EXPECT_EQ(order, (std::vector<std::string>{"cash", "knockout_mode"}));
    const std::vector<std::string> cash = EventsNamed(capture, "cash");
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_NE(cash[0].find("get_result_reward_knockout"), std::string::npos) << cash[0];
}

// Winning with an item on offer pays from the item table: second place gets 700, not 400. Losing
// the same round pays from the table without the item, so fourth place gets 100. That table has
// four entries, so sixth place is clamped to the last one and also gets 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, TournamentSettlement,
    ::testing::Values(TournamentCase{"Advance", 3, 2, true, 400},  // no item offer: the no-extra table
                      TournamentCase{"AdvanceWithTheItem", 3, 2, true, 700, true},
                      TournamentCase{"FailWithAnItemRound", 3, 4, false, 100, true},
                      TournamentCase{"FailPaysTheLastNoExtraEntry", 3, 4, false, 100},
                      TournamentCase{"EveryPlaceAdvancesLast", -1, 4, true, 100},
                      TournamentCase{"EveryPlaceAdvancesBeyondTheTable", -1, 6, true, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// First place is used on purpose: even a race finished first must not count as won, pay coins or
// touch the store in this mode.
TEST_F(ResultScreen, AWorldRecordRaceAwardsNothingAndWritesNothing) {
    playing->raceType = GameData::RaceType::WorldRecord;
    manager->lapPosition = 1;
    const int coinBefore = data->coin.value();
    EXPECT_EQ(OpenAndSettle(), 0);
    EXPECT_FALSE(result->won());
    EXPECT_EQ(result->_coinDifferent, 0);
    EXPECT_EQ(data->coin.value(), coinBefore);
}

// The waits follow the sequence of a 0.5 s pause, a 1.5 s trackside shot and a 1 s cinematic shot.
// Checks at about 0.6 s, 2.1 s and 3.3 s therefore land inside the first shot, inside the second,
// and after both, when the ad has been asked for.
TEST_F(ResultScreen, TheShotsRunThenTheInterstitialThenThePanels) {
    testsupport::ScriptedAdRig ads(world);
    Campaign(2, 1);
    OpenAndSettle();
    EXPECT_FALSE(result->_closeEnable);
    EXPECT_FLOAT_EQ(CTime::timeScale(), 1);
    EXPECT_TRUE(manager->userLink->motorbike->model->canCrash == false);

    world.StepSeconds(0.6f);
    auto* fixed = engine::FindObjectOfType<FixedCamera>();
    ASSERT_NE(fixed, nullptr) << "the trackside shot after 0.5 s";
    EXPECT_EQ(camera->transform()->parent(), fixed->transform());
    EXPECT_TRUE(fixed->canTrackNow);
    world.StepSeconds(1.5f);
    auto* cinematic = engine::FindObjectOfType<CinematicCamera>();
    ASSERT_NE(cinematic, nullptr);
    EXPECT_EQ(camera->transform()->parent(), cinematic->pivot.get());
    EXPECT_FALSE(fixed->gameObject()->activeSelf());
    // The camera was a child of the trackside object until it moved to the cinematic pivot. Had it
    // stayed there, switching that object off would have switched the camera off with it.
    EXPECT_TRUE(camera->gameObject()->activeInHierarchy());

    world.StepSeconds(1.2f);
    ASSERT_EQ(ads.network->placements, std::vector<std::string>{"finish_game_Campaign"});
    EXPECT_FALSE(PanelsShown()) << "the panels wait for the ad to close";
    result->OnBack();
    EXPECT_EQ(lobbyLoads, 0) << "no back before the panels";
    // Waits well past the shots to show that the panels are held by the open ad and not by a
    // timer.
    world.StepSeconds(2);
    EXPECT_FALSE(PanelsShown());
    ads.network->Close();
    world.Step(1);
    EXPECT_TRUE(PanelsShown());
    EXPECT_TRUE(result->_closeEnable);
}

// The expected time is the sum of the sequence, 0.5 + 1.5 + 1.0 = 3.0 s. The tolerance absorbs the
// whole frames in which the time is counted.
TEST_F(ResultScreen, WithoutAnAdThePanelsFollowTheShotsAtOnce) {
    Campaign(2, 1);
    OpenAndSettle();
    const float t = StepUntilPanels();
    EXPECT_NEAR(t, 0.5f + 1.5f + 1.0f, 0.1f);
}

TEST_F(ResultScreen, AMissingEndOfRaceCameraStillReachesThePanels) {
    // Replaces the camera rig with an object that has no cameras on it. This has to happen before
    // the screen opens and asks for the rig.
    engine::Resources::RegisterTemplate(UI_InGame_Result::END_GAME_CAMERA_PATH, [] { return GameObject::Create("Empty rig"); });
    Campaign(2, 1);
    OpenAndSettle();
    const float t = StepUntilPanels();
    EXPECT_TRUE(PanelsShown());
    EXPECT_LT(t, 1.0f) << "no shot to wait for";
    EXPECT_EQ(engine::FindObjectOfType<FixedCamera>(true), nullptr);
}

TEST_F(ResultScreen, NoRaceCameraStillReachesThePanels) {
    // The static is cleared before the camera's object is destroyed, so nothing can reach the dead
    // object through it.
    InGameCameraEffect::instance = nullptr;
    engine::Object::Destroy(camera->gameObject());
    Campaign(2, 1);
    OpenAndSettle();
    StepUntilPanels();
    EXPECT_TRUE(PanelsShown());
}

// ---- leaving -------------------------------------------------------------------------------------

// Each leave action of the result, pressed twice: one scene switch. Plain functions (a table of
// member-function pointers is miscompiled by the sanitizer build).
void Back(UI_InGame_Result* r) { r->OnBack(); }
void Restart(UI_InGame_Result* r) { r->OnClickRestart(); }
void Garage(UI_InGame_Result* r) { r->OnClickGarage(); }
void NextLevel(UI_InGame_Result* r) { r->OnClickNextLevel(); }
void RestartRace(UI_InGame_Result* r) { r->UI_OnRestartClick(); }

struct LeaveCase {
    const char* name;
    void (*press)(UI_InGame_Result*);
};

class LeaveOnce : public ResultScreen, public ::testing::WithParamInterface<LeaveCase> {};

// The two presses come with no frame between them, so the first has to block the second at once
// and not when the scene changes. The loads are added together because some actions lead to the
// lobby and others to the race. The last wait gives a wrongly accepted late press time to show up
// in the count.
TEST_P(LeaveOnce, TwoPressesOneSwitch) {
    Campaign(2, 1);
    OpenAndSettle();
    StepUntilPanels();
    ASSERT_TRUE(PanelsShown());
    GetParam().press(result);
    GetParam().press(result);
    world.StepSeconds(5);  // a switch through the loading overlay takes its time
    EXPECT_EQ(lobbyLoads + raceLoads, 1);
    EXPECT_TRUE(result->leaving());
    // Every other leave action is spent too.
    Back(result);
    Restart(result);
    Garage(result);
    NextLevel(result);
    RestartRace(result);
    world.StepSeconds(5);
    EXPECT_EQ(lobbyLoads + raceLoads, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveOnce,
                         ::testing::Values(LeaveCase{"Back", Back}, LeaveCase{"Restart", Restart},
                                           LeaveCase{"Garage", Garage}, LeaveCase{"NextLevel", NextLevel},
                                           LeaveCase{"RestartRace", RestartRace}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 2 is track 1, so one move gives track 2 and level 3. If the second press also counted, the
// track would be 3.
TEST_F(ResultScreen, NextLevelPressedTwiceMovesOneLevel) {
    Campaign(2, 1);
    OpenAndSettle();
    StepUntilPanels();
    result->OnClickNextLevel();
    result->OnClickNextLevel();
    world.Step(2);
    EXPECT_EQ(vesk->currentTrackID, 2);
    EXPECT_EQ(playing->realRaceData.get(), Level(3));
    EXPECT_EQ(playing->raceData.level, 3);
    EXPECT_TRUE(LobbyMonitor::instance()->requestRaceUpgrade);
}

// Level 50 is track 49, the last index. With nothing after it, the press must leave both the track
// and the race data where they are.
TEST_F(ResultScreen, NextLevelAfterTheLastLevelStaysOnIt) {
    Level(50)->star = 0;
    Campaign(50, 1);
    OpenAndSettle();
    StepUntilPanels();
    result->OnClickNextLevel();
    world.Step(1);
    EXPECT_EQ(vesk->currentTrackID, 49);
    EXPECT_EQ(playing->raceData.level, 50);
}

TEST_F(ResultScreen, OfflineNextLevelShowsThePopupAndCanBePressedAgain) {
    // Beyond the third level the next level needs the network.
    for (int level = 1; level <= 6; ++level) Level(level)->star = 1;
    // Recounted after the stars were set by hand, so the count agrees with six open levels and
    // level 6 really is available as the next one.
    data->numLevelUnlock = vesk->GetNumLevelMapUnlocked();
    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    Campaign(5, 1);
    OpenAndSettle();
    StepUntilPanels();
    result->OnClickNextLevel();
    world.Step(1);
    EXPECT_EQ(lobbyLoads, 0);
    // The refused press must not use up the single leave that the screen allows, or the press made
    // once the network is back would do nothing. The track also stays at 4, which is level 5,
    // until that second press moves it to 5.
    EXPECT_FALSE(result->leaving());
    EXPECT_EQ(vesk->currentTrackID, 4);
    auto* popup = engine::FindObjectOfType<InternetConnectionManager>(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isShowPopup);
    EXPECT_EQ(popup->contentText->text, UI_InGame_Result::NO_INTERNET_MESSAGE);

    platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    result->OnClickNextLevel();
    world.StepSeconds(5);
    EXPECT_EQ(lobbyLoads, 1);
    EXPECT_EQ(vesk->currentTrackID, 5);
}

// Fourth place with a limit of three loses the round, so there is no next round to start and both
// presses together must cause one lobby load.
TEST_F(ResultScreen, ATournamentWithoutANextRoundGoesToTheLobbyOnce) {
    Tournament(4, 3);
    OpenAndSettle();
    StepUntilPanels();
    TournamentGameData::Instance()->SetCounDown();  // the failed round counts down: nothing starts
    result->OnClickNextLevel();
    result->OnClickNextLevel();
    world.Step(2);
    EXPECT_EQ(lobbyLoads, 1);
    EXPECT_TRUE(LobbyMonitor::instance()->tournamentToRace);
}

TEST_F(ResultScreen, GarageHandsItsLevelToTheLobby) {
    Campaign(2, 1);
    OpenAndSettle();
    StepUntilPanels();
    // An arbitrary level, set by hand so that it can be recognised in the save data after the
    // press.
    result->motoLevelUnlock = 7;
    result->OnClickGarage();
    EXPECT_EQ(data->lastLevelUnlock, 7);
    EXPECT_EQ(lobbyLoads, 1);
}

}  // namespace

namespace {

// Opening the fourth level (the first tournament's requirement) announces the tournament to the
// lobby, once the panels are up; a replay never does.
struct AnnounceCase {
    const char* name;
    bool replay;
    bool want;
};

class TournamentAnnouncement : public ResultScreen, public ::testing::WithParamInterface<AnnounceCase> {};

TEST_P(TournamentAnnouncement, FollowsTheUnlockedLevelCount) {
    // For the first win, levels 1 and 2 have a star and level 3 is open without one, so three
    // levels are open and winning level 3 makes four. For the replay, level 3 already has its star
    // and level 4 is opened on the next line.
    for (int level = 1; level <= 3; ++level) Level(level)->star = GetParam().replay ? 1 : (level < 3 ? 1 : 0);
    if (GetParam().replay) Level(4)->star = 0;  // already open: the count stays at 4, but a replay says nothing
    data->numLevelUnlock = vesk->GetNumLevelMapUnlocked();
    Campaign(3, 1, GetParam().replay);
    OpenAndSettle();
    EXPECT_EQ(vesk->GetNumLevelMapUnlocked(), 4);
    // The settlement has already raised the count to four here, yet the flag is still down. It is
    // raised later, together with the panels.
    EXPECT_FALSE(LobbyMonitor::instance()->newTournamentAvailable) << "not before the panels";
    StepUntilPanels();
    EXPECT_EQ(LobbyMonitor::instance()->newTournamentAvailable, GetParam().want);
}

// The announcement saves the tournament progress: a run that has not looked at the tournaments yet
// saves the stored progress, not the asset's authored start.
TEST_F(ResultScreen, TheAnnouncementKeepsTheStoredTournamentProgress) {
    TournamentGameData* tournaments = TournamentGameData::Instance();
    tournaments->tournamentGroups[0].rounds[0].state = TournamentRoundData::RoundState::COMPLETED;
    tournaments->easyData.currentTournamentRoundIndex = 1;
    tournaments->SaveData();
    tournaments->tournamentGroups[0].Reset();
    tournaments->easyData = {};
    for (int level = 1; level <= 3; ++level) Level(level)->star = level < 3 ? 1 : 0;
    data->numLevelUnlock = vesk->GetNumLevelMapUnlocked();
    Campaign(3, 1);
    OpenAndSettle();
    StepUntilPanels();
    ASSERT_TRUE(LobbyMonitor::instance()->newTournamentAvailable);
    // Cleared once more so that what the checks read can only have come from the store.
    tournaments->easyData = {};
    tournaments->LoadData();
    EXPECT_EQ(tournaments->Round(), 2);
    EXPECT_EQ(tournaments->tournamentGroups[0].rounds[0].state, TournamentRoundData::RoundState::COMPLETED);
}

INSTANTIATE_TEST_SUITE_P(Cases, TournamentAnnouncement,
                         ::testing::Values(AnnounceCase{"FirstWin", false, true}, AnnounceCase{"Replay", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A lost round: past the reward panel the give-up choice; giving up leads to the standings, and
// the next tournament opens after the countdown, from its first round, also after a restart.
TEST_F(ResultScreen, ALostRoundOffersTheGiveUpChoice) {
    Tournament(4, 3);
    OpenAndSettle();
    StepUntilPanels();
    engine::testing::UIDriver ui(world);
    world.StepSeconds(4);  // the reward panel's appearance
    const std::string missOut = "RewardPanel/Frame/NormalBottom/MissOut";
    // The press in the failure message runs only when the assertion has failed, so a passing test
    // presses the button once.
    ASSERT_TRUE(ui.press(missOut)) << ui.press(missOut).describe();
    world.StepSeconds(0.5f);
    ASSERT_TRUE(ui.shown("TournamentGiveUpPanel"));
    EXPECT_TRUE(ui.shown("TournamentGiveUpPanel/Frame/Message"));
    EXPECT_FALSE(ui.shown("TournamentGiveUpPanel/Frame/Sure"));
    EXPECT_FALSE(result->leaderboardPanel->gameObject()->activeSelf()) << "the standings wait for the choice";

    // Started after the settlement, which sends a knockout_mode event of its own. The single event
    // expected below is therefore the give-up.
    testsupport::AnalyticsCapture capture(world);
    ASSERT_TRUE(ui.press("TournamentGiveUpPanel/Frame/Close"));
    world.StepSeconds(0.5f);
    EXPECT_FALSE(ui.shown("TournamentGiveUpPanel"));
    EXPECT_TRUE(result->leaderboardPanel->gameObject()->activeSelf());
    EXPECT_FALSE(result->leaving());
    TournamentGameData* tournaments = TournamentGameData::Instance();
    // Both indexes count from 0 and Round() from 1: tournament index 1 is the second one, and
    // Round() 1 is its first round.
    EXPECT_EQ(tournaments->easyData.currentTournamentIndex, 1);
    EXPECT_EQ(tournaments->Round(), 1);
    EXPECT_TRUE(tournaments->IsCountingDown());
    const std::vector<std::string> giveUp = EventsNamed(capture, "knockout_mode");
    ASSERT_EQ(giveUp.size(), 1u);
    EXPECT_NE(giveUp[0].find("_giveup"), std::string::npos) << giveUp[0];
    EXPECT_NE(giveUp[0].find("position=4"), std::string::npos) << giveUp[0];

    // The give-up and its lock are saved: a restart counts down on the next tournament.
    const std::int64_t unlock = tournaments->timeToUnlock;
    tournaments->easyData = {};
    tournaments->timeToUnlock = 0;
    TournamentController::Instance()->Load();
    EXPECT_EQ(tournaments->easyData.currentTournamentIndex, 1);
    EXPECT_EQ(tournaments->easyData.currentTournamentRoundIndex, 0);
    EXPECT_EQ(tournaments->timeToUnlock, unlock);
}

// The replay's rewarded ad, by what the ad does: the round is raced again only when the ad pays,
// once, with the place of the race that was lost, and a press while the ad is asked for asks
// nothing more.
struct ReplayCase {
    const char* name;
    bool fill;
    bool reward;
    int presses;
    bool wantReplay;
    // Requests that the ad network recorded. An unfilled ad leaves no record, so NoFill expects 0,
    // and DoublePress expects 1 for its two presses.
    std::size_t wantRequests;
};

class TournamentReplay : public ResultScreen, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(TournamentReplay, RacesTheRoundAgainOnlyForTheReward) {
    const ReplayCase& c = GetParam();
    TournamentRoundData* round = Tournament(4, 3);
    testsupport::ScriptedAdRig ads(world);
    // With no fill during the settlement, the interstitial neither holds up the panels nor appears
    // in the placements. The case's own fill is set just before the press, so the list holds
    // replay requests alone.
    ads.network->fill = false;
    OpenAndSettle();
    StepUntilPanels();
    engine::testing::UIDriver ui(world);
    world.StepSeconds(4);
    ASSERT_TRUE(ui.press("RewardPanel/Frame/NormalBottom/MissOut"));
    world.StepSeconds(0.5f);
    ASSERT_TRUE(ui.shown("TournamentGiveUpPanel"));
    ads.network->fill = c.fill;
    testsupport::AnalyticsCapture capture(world);
    for (int i = 0; i < c.presses; ++i) ASSERT_TRUE(ui.press("TournamentGiveUpPanel/Frame/Replay"));
    EXPECT_EQ(ads.network->placements.size(), c.wantRequests);
    if (c.fill) {
        EXPECT_EQ(ads.network->placements.back(), "replay_tournament");
        // The race's scene may be gone when the ad pays: the place was taken at the press.
        manager->lapPosition = 9;
        if (c.reward) {
            // The reward is reported twice on purpose: the replay must be granted once, which the
            // single knockout_mode event below confirms.
            ads.network->Reward();
            ads.network->Reward();
        }
        ads.network->Close();
    }
    world.Step(2);
    // A paid replay puts the lost round back to NOT_COMPLETED so that it can be raced again.
    // Without the reward it stays FAILED.
    EXPECT_EQ(round->state, c.wantReplay ? TournamentRoundData::RoundState::NOT_COMPLETED : TournamentRoundData::RoundState::FAILED);
    EXPECT_EQ(LobbyMonitor::instance()->requestRaceUpgrade, c.wantReplay);
    EXPECT_TRUE(ui.shown("TournamentGiveUpPanel")) << "the panel stays while the ad runs and after it";
    const std::vector<std::string> replays = EventsNamed(capture, "knockout_mode");
    ASSERT_EQ(replays.size(), c.wantReplay ? 1u : 0u);
    if (c.wantReplay) {
        EXPECT_NE(replays[0].find("position=4"), std::string::npos) << replays[0];
    }
    // Without a replay the choice is still open: a later press asks again.
    if (!c.wantReplay && c.fill) {
        // Closing the ad without a reward must release the guard against double presses: in
        // CloseOnly the count goes from 1 to 2.
        ASSERT_TRUE(ui.press("TournamentGiveUpPanel/Frame/Replay"));
        EXPECT_EQ(ads.network->placements.size(), c.wantRequests + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TournamentReplay,
                         ::testing::Values(ReplayCase{"NoFill", false, false, 1, false, 0},
                                           ReplayCase{"CloseOnly", true, false, 1, false, 1},
                                           ReplayCase{"RewardThenClose", true, true, 1, true, 1},
                                           ReplayCase{"DoublePress", true, true, 2, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A won round whose item can be offered: the popup names it and the claim's ad adds and wears it
// in one store write, once however often the ad pays.
TEST_F(ResultScreen, AWonRoundsItemIsClaimedForAnAd) {
    Tournament(1, 3, TournamentRoundData::RewardItem{TournamentRoundData::RewardType::Suit, 1, 0});
    const int suit = data->GetSuitIDByGIDAndCID(1, 0);
    // The suit must exist, since its ID is used further down as an index into the icon list, and
    // the player must not own it yet, or the claim would prove nothing.
    ASSERT_GE(suit, 0);
    ASSERT_FALSE(data->ContainsPurchaseSuit(suit));
    testsupport::ScriptedAdRig ads(world);
    ads.network->fill = false;
    OpenAndSettle();
    EXPECT_EQ(data->coin.different, 900) << "the table with the item";
    StepUntilPanels();
    engine::testing::UIDriver ui(world);
    world.StepSeconds(4);
    ASSERT_TRUE(ui.press("RewardPanel/Frame/NormalBottom/MissOut"));
    world.StepSeconds(0.6f);
    ASSERT_TRUE(ui.shown("TournamentItemRewardPopup"));
    EXPECT_EQ(ui.text("TournamentItemRewardPopup/Frame/ItemName"), "Outfit");
    auto* icon = engine::FindObjectOfType<TournamentItemRewardPopup>(true)->itemIcon.get();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->name(), data->SuitIcons()[static_cast<std::size_t>(suit)]);
    ads.network->fill = true;
    ASSERT_TRUE(ui.press("TournamentItemRewardPopup/Frame/Claim"));
    EXPECT_FALSE(ui.shown("TournamentItemRewardPopup"));
    ASSERT_EQ(ads.network->placements, std::vector<std::string>{"tournament_claim_suit"});
    // Taken after the press and before the reward, so that the difference covers only what the
    // claim itself writes. The second Reward must add no further write.
    const int writes = Vor::PlayerPrefs::fileWriteCount();
    ads.network->Reward();
    ads.network->Reward();
    ads.network->Close();
    EXPECT_EQ(Vor::PlayerPrefs::fileWriteCount() - writes, 1) << "owned list and selection in one write";
    EXPECT_TRUE(data->ContainsPurchaseSuit(suit));
    ASSERT_NE(data->selectPurchaseSuit(), nullptr);
    EXPECT_EQ(data->selectPurchaseSuit()->ID, suit);
    world.StepSeconds(0.5f);
    EXPECT_TRUE(result->leaderboardPanel->gameObject()->activeSelf());
    // Read back from the store, as after a restart.
    Vor::PlayerPrefs::Restart();
    data->Load();
    EXPECT_TRUE(data->ContainsPurchaseSuit(suit));
    EXPECT_EQ(data->selectPurchaseSuit()->ID, suit);
}

}  // namespace
