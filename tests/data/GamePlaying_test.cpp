// The race about to run: scene names, track names and what starting a race sets.
#include "data/GamePlaying.h"
#include "content/tracks/TrackScenes.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "screens/ZoreLoadingScreen.h"
#include "support/AnalyticsCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(GamePlaying, DefaultsOfTheAsset) {
    GamePlaying p;
    EXPECT_EQ(p.raceType, GameData::RaceType::Campaign);
    EXPECT_EQ(p.overridedAILevel, -10);
    EXPECT_EQ(p.overridedLapCount, 1);
    EXPECT_EQ(p.realRaceData, nullptr);
    EXPECT_TRUE(p.nextRaceDatas.empty());
    EXPECT_FALSE(p.isReplay);
    EXPECT_FALSE(p.isSeasonLastMatch);
    EXPECT_EQ(p.raceData.lapCount, 2);
}

// Track numbers start at 1 while the list starts at 0, so "Dust Raceway" at index 4 is track 5. A
// name that is not in the list, including an empty one, gives -1.
TEST(GamePlaying, TrackListHoldsNineteenTracks) {
    const auto& names = GameData::MAP_NAMES_ARR();
    ASSERT_EQ(names.size(), 19u);
    EXPECT_EQ(names.front(), "Training RaceWay");
    EXPECT_EQ(names[4], "Dust Raceway");
    EXPECT_EQ(names.back(), "Bali Coastal Circuit");
    EXPECT_EQ(GamePlaying::MapNameToID("Bali Coastal Circuit"), 19);
    EXPECT_EQ(GamePlaying::MapNameToID("Training RaceWay"), 1);
    EXPECT_EQ(GamePlaying::MapNameToID("Moon Base"), -1);
    EXPECT_EQ(GamePlaying::MapNameToID(""), -1);
    // Number to name and back has to be lossless for the whole list, which also means that no two
    // tracks may share a name.
    for (int id = 1; id <= 19; ++id) EXPECT_EQ(GamePlaying::MapNameToID(GamePlaying::MapIDToString(id)), id);
}

// The scene name is put together from the track name and the text of the map type. It has to match
// the registered scene letter for letter, so renaming a track or a type also means renaming its
// scenes.
TEST(GamePlaying, SceneNameForEveryMapType) {
    const std::pair<GameData::MapType, const char*> types[] = {
        {GameData::MapType::Normal, "Normal"}, {GameData::MapType::City, "City"},   {GameData::MapType::Jungle, "Jungle"},
        {GameData::MapType::Sand, "Sand"},     {GameData::MapType::Tokyo, "Tokyo"}, {GameData::MapType::Hawaii, "Hawaii"},
        {GameData::MapType::Bali, "Bali"},     {GameData::MapType::Monza, "Monza"},
    };
    GameData::RaceData race;
    race.mapID = 5;
    for (const auto& [type, name] : types) {
        race.mapType = type;
        EXPECT_EQ(GamePlaying::GetMapNameByID(race), std::string("InGame - Dust Raceway (") + name + ")");
    }
    race.mapID = 19;
    race.mapType = GameData::MapType::Bali;
    EXPECT_EQ(GamePlaying::GetMapNameByID(race), "InGame - Bali Coastal Circuit (Bali)");
}

TEST(GamePlaying, ATrackOutsideTheListHasNoSceneAndSaysSo) {
    for (int id : {0, -1, 20, 1000}) {
        GameData::RaceData race;
        race.mapID = id;
        // The capture is created inside the loop, so the message found belongs to the number being
        // tried and not to an earlier one.
        engine::testing::LogCapture log;
        EXPECT_EQ(GamePlaying::GetMapNameByID(race), "") << id;
        EXPECT_EQ(GamePlaying::MapIDToString(id), "") << id;
        EXPECT_TRUE(log.Contains("mapID " + std::to_string(id) + " is outside 1..19")) << id;
    }
}

TEST(GamePlaying, DisplayedNameIsTheBannerUnlessBlank) {
    GameData::RaceData race;
    race.mapID = 12;
    // A banner made of spaces counts as blank, the same as an empty one, and the name from the
    // track list is shown instead.
    race.mapNameBanner = "   ";
    EXPECT_EQ(GamePlaying::GetMapName(race), "Aloha Apex Speedway");
    race.mapNameBanner = "";
    EXPECT_EQ(GamePlaying::GetMapName(race), "Aloha Apex Speedway");
    race.mapNameBanner = "Aloha Night";
    EXPECT_EQ(GamePlaying::GetMapName(race), "Aloha Night");
}

// Initialize drops the working name but keeps the track number, from which the name can be looked
// up again.
TEST(GamePlaying, InitializeClearsTheWorkingTrackName) {
    GamePlaying p;
    p.raceData.mapName = "Dust Raceway";
    p.raceData.mapID = 5;
    p.Initialize();
    EXPECT_TRUE(p.raceData.mapName.empty());
    EXPECT_EQ(p.raceData.mapID, 5);
}

// Sets up everything StartRace touches: a GameData instance, a chosen race on track 5, a scene for
// every track and map type, and the loading overlay. A race start then runs through the real scene
// switch, and the names of the race scenes that were loaded are collected in raceScenes.
class StartRace : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::make_unique<GameData>();
        GameData::AllocInstance(data.get());
        chosen.mapID = 5;
        chosen.mapType = GameData::MapType::Sand;
        // This record is not part of the campaign lists, so the holder takes a copy. Later changes
        // to chosen do not reach it, which is why tests that change the track or the banner assign
        // it again.
        playing.realRaceData = &chosen;
        // Every race scene exists (empty here), so the switch can be followed to its scene.
        for (const auto& [track, file] : TrackScenes::TrackFiles())
            for (const char* type : {"Normal", "City", "Jungle", "Sand", "Tokyo", "Hawaii", "Bali", "Monza"})
                engine::SceneManager::RegisterScene("InGame - " + track + " (" + type + ")", [](engine::Scene) {});
        engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
        engine::SceneManager::sceneLoaded().Add([this](engine::Scene scene, engine::LoadSceneMode) {
            // rfind with position 0 tests for a prefix. Other scenes, such as "Empty", are left
            // out of the list.
            if (scene.name().rfind("InGame - ", 0) == 0) raceScenes.push_back(scene.name());
        });
        // The overlay has to exist with its text before a race starts, because the displayed track
        // name is written there and loadingText() reads it back.
        auto* overlay = engine::GameObject::Create("ZoreLoadingScreen")->AddComponent<ZoreLoadingScreen>();
        auto* textGo = engine::GameObject::Create("LoadingText", overlay->transform());
        overlay->loadingText = textGo->AddComponent<engine::Text>();
    }
    // The race scenes the switches opened, after giving them time to run.
    const std::vector<std::string>& opened() {
        world.StepSeconds(0.5f);
        return raceScenes;
    }
    std::string loadingText() { return ZoreLoadingScreen::Instance()->loadingText->text; }
    // Declared before the world, and so destroyed after it: the scene handler registered in SetUp
    // writes into this list.
    std::vector<std::string> raceScenes;
    // Starts a race on the given level with the given progress. The held copy of the race keeps
    // its old level, so the new one reaches StartRace through raceData.
    void start(int level, int unlocked) {
        chosen.level = level;
        data->numLevelUnlock = unlocked;
        playing.raceData.Copy(chosen);
        playing.StartRace(0);
    }
    engine::testing::TestWorld world;
    // Declared after the world, which it takes as a constructor argument.
    testsupport::AnalyticsCapture analytics{world};
    std::unique_ptr<GameData> data;
    GameData::CampaignData chosen;
    GamePlaying playing;
};

TEST_F(StartRace, CampaignReplayAndSeasonFinaleFlags) {
    struct Case {
        int level, unlocked;
        bool replay, lastOfSeason;
    };
    // A level below the unlocked one is a replay: 3 with 10 unlocked, or 14 with 15. Levels 7 and
    // 14 close a season while 13 and 50 do not, and a replayed 14 does not count as a finale. The
    // same playing object is used throughout, so both flags have to be written anew by each start.
    const Case cases[] = {{14, 14, false, true}, {14, 15, true, false}, {7, 7, false, true},
                          {50, 50, false, false}, {3, 10, true, false}, {13, 13, false, false}};
    for (const auto& c : cases) {
        start(c.level, c.unlocked);
        EXPECT_EQ(playing.isReplay, c.replay) << c.level << "/" << c.unlocked;
        EXPECT_EQ(playing.isSeasonLastMatch, c.lastOfSeason) << c.level << "/" << c.unlocked;
    }
}

TEST_F(StartRace, OpensTheRaceSceneWithTheDisplayedTrackName) {
    bool started = false;
    chosen.mapNameBanner = "Dusty";
    // Copy leaves the banner out, so the displayed name has to come from the chosen race. The
    // scene still uses the track's own name.
    playing.realRaceData = &chosen;
    playing.raceData.Copy(chosen);
    playing.StartRace(1, [&] { started = true; });
    // The callback has run by the time StartRace returns, before the world has been stepped and
    // the race scene opened.
    EXPECT_TRUE(started);
    EXPECT_EQ(loadingText(), "Dusty");
    EXPECT_EQ(opened(), (std::vector<std::string>{"InGame - Dust Raceway (Sand)"}));
    EXPECT_TRUE(analytics.Events().empty());
}

TEST_F(StartRace, TournamentSendsTheKnockoutStartAndKeepsTheReplayFlag) {
    start(3, 10);
    ASSERT_TRUE(playing.isReplay);
    playing.raceType = GameData::RaceType::Tournament;
    // Set by hand so that the clearing is visible. The replay flag comes from the campaign start
    // above and is left alone by a tournament.
    playing.isSeasonLastMatch = true;
    playing.StartRace(0);
    EXPECT_TRUE(playing.isReplay);
    EXPECT_FALSE(playing.isSeasonLastMatch);
    const auto events = analytics.Events();
    // One event from two starts: the campaign race before it sent none.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "knockout_mode");
    EXPECT_EQ(events[0]["parameters"]["action_name"], "_start");
    EXPECT_FALSE(events[0]["parameters"].contains("result"));
    EXPECT_EQ(events[0]["parameters"]["position"], "-1");
    EXPECT_EQ(events[0]["parameters"]["crash"], "0");
    EXPECT_EQ(opened().size(), 2u);
}

TEST_F(StartRace, ARaceWithoutAValidTrackDoesNothing) {
    chosen.mapID = 0;
    playing.realRaceData = &chosen;
    // Preset so that the early return can be recognised: a refused start must not touch the flags,
    // open a scene or run the callback.
    playing.isReplay = true;
    bool started = false;
    engine::testing::LogCapture log;
    playing.StartRace(0, [&] { started = true; });
    EXPECT_FALSE(started);
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(playing.isReplay);
    EXPECT_TRUE(log.Contains("mapID 0 is outside 1..19"));

    playing.realRaceData = nullptr;
    playing.StartRace(0, [&] { started = true; });
    EXPECT_FALSE(started);
    EXPECT_TRUE(log.Contains("StartRace without a chosen race"));
}

// The chosen campaign race is held by its place in the campaign, so it survives a rebuild of the
// lists (a designer-table reload) and writes its star into the record that is there now.
TEST_F(StartRace, TheChosenCampaignRaceFollowsARebuildOfTheLists) {
    data->campaignGroupDatas.resize(2);
    data->campaignGroupDatas[1].pros.resize(3);
    data->campaignGroupDatas[1].pros[2].mapID = 7;
    playing.realRaceData = &data->campaignGroupDatas[1].pros[2];
    EXPECT_TRUE(playing.realRaceData.isCampaignPlace());

    auto rebuilt = data->campaignGroupDatas;  // new vectors; the old records are freed
    rebuilt[1].pros[2].mapID = 9;
    // The empty vector in between frees the old records. Assigning over them directly could reuse
    // the same storage, and a kept pointer would then appear to work.
    data->campaignGroupDatas = std::vector<GameData::CampaignGroupData>();
    data->campaignGroupDatas = rebuilt;
    ASSERT_TRUE(playing.realRaceData);
    // The holder looks the place up again on each access, group 1 and race 2, and so arrives at
    // the new record with track 9. The star written through it lands in the list itself.
    EXPECT_EQ(playing.realRaceData.get(), &data->campaignGroupDatas[1].pros[2]);
    EXPECT_EQ(playing.realRaceData->mapID, 9);
    playing.realRaceData->star = 3;
    EXPECT_EQ(data->campaignGroupDatas[1].pros[2].star, 3);

    playing.raceData.Copy(*playing.realRaceData);
    playing.StartRace(0);
    EXPECT_EQ(loadingText(), "Major Speedway");
    EXPECT_EQ(opened(), (std::vector<std::string>{"InGame - Major Speedway (Normal)"}));

    // A race whose place is gone from the lists is no race at all.
    data->campaignGroupDatas[1].pros.resize(1);
    // The place still says race 2, but the group now has one race. The holder turns false instead
    // of pointing past the end, and StartRace treats that as no choice.
    EXPECT_FALSE(playing.realRaceData);
    engine::testing::LogCapture log;
    playing.StartRace(0);
    EXPECT_TRUE(log.Contains("StartRace without a chosen race"));
    // Still the one scene from the start above; the refused start added none.
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(StartRace, AnyOtherChosenRecordIsHeldByValue) {
    auto record = std::make_unique<GameData::CampaignData>();
    record->mapID = 12;
    record->reward1PositionCoin = 500;
    playing.realRaceData = record.get();
    EXPECT_FALSE(playing.realRaceData.isCampaignPlace());
    // The original is destroyed here, so what is read afterwards can only come from the holder's
    // own copy.
    record.reset();
    ASSERT_TRUE(playing.realRaceData);
    EXPECT_EQ(playing.realRaceData->mapID, 12);
    // The cast succeeds only if the copy was made as a full CampaignData. A copy cut down to the
    // base record would lose the rewards, here the 500 coins.
    auto* campaign = dynamic_cast<GameData::CampaignData*>(playing.realRaceData.get());
    ASSERT_NE(campaign, nullptr) << "the record keeps its kind";
    EXPECT_EQ(campaign->reward1PositionCoin, 500);
    playing.realRaceData = nullptr;
    EXPECT_EQ(playing.realRaceData, nullptr);
}

}  // namespace
