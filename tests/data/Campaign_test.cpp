// Campaign stars: their saved text in level order over all 50 levels, the reset, the per-group
// counters, the chapter helpers at every boundary and the developer read-outs.
#include "PlayerStateFixture.h"

#include "data/Constant.h"

namespace {

using Vor::PlayerPrefs;

// Adds the campaign in level order to the player-state fixture. The tests change stars through the
// returned pointers, save and load them, and compare the result with a text of one character per
// level: '-' for a locked race (-1), '0' for an open one, and otherwise the number of stars.
class Campaign : public PlayerStateTest {
protected:
    // The played campaign in level order, as the game manager lists it.
    std::vector<GameData::CampaignData*> levels() {
        const std::pair<int, int> slices[] = {{0, 0}, {1, 1}, {2, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}};
        std::vector<GameData::CampaignData*> out;
        for (auto [g, league] : slices) {
            auto& group = data->campaignGroupDatas[static_cast<std::size_t>(g)];
            auto& races = league == 0 ? group.amateurs : league == 1 ? group.pros : group.championships;
            for (auto& r : races) out.push_back(&r);
        }
        return out;
    }
};

TEST_F(Campaign, AFreshPlayerHasOnlyTheFirstRaceOpen) {
    data->Load();
    EXPECT_EQ(data->CampaignSaveString(), "0" + std::string(49, '-'));
    data->SaveCampaign();
    EXPECT_EQ(PlayerPrefs::GetString(key("campaignDatas")), "0" + std::string(49, '-'));
}

TEST_F(Campaign, EveryLevelKeepsItsStarThroughASaveAndARestart) {
    data->Load();
    auto list = levels();
    ASSERT_EQ(list.size(), static_cast<std::size_t>(Constant::TOTAL_LEVEL_CAMPAIGN_ALL));
    // Play the campaign in order: each level won opens the next, and every star lands on its level.
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(list[i]->level, static_cast<int>(i) + 1);
        ASSERT_EQ(list[i]->star, 0) << "the level to play is open";
        if (i + 1 < list.size()) {
            EXPECT_EQ(list[i + 1]->star, -1);
        }
        // Stars run 1, 2, 3, 1 and so on, so a star saved to a neighbouring level would show. The
        // test itself opens the next race by setting its star to 0.
        list[i]->star = 1 + static_cast<int>(i % 3);
        if (i + 1 < list.size()) list[i + 1]->star = 0;
        data->SaveCampaign();
        RestartAndLoad();
        // The pointers lead into the vectors held by data, so the list is built anew once the
        // restart has loaded them again.
        list = levels();
        const std::string text = data->CampaignSaveString();
        EXPECT_EQ(text[i], static_cast<char>('1' + i % 3));
        if (i + 1 < list.size()) {
            EXPECT_EQ(text[i + 1], '0');
        }
    }
    EXPECT_EQ(data->CampaignSaveString(), [] {
        std::string s;
        for (int i = 0; i < 50; ++i) s += static_cast<char>('1' + i % 3);
        return s;
    }());
}

TEST_F(Campaign, ReadingTheSavedText) {
    struct Case {
        const char* text;
        const char* first5;
    };
    // The text overrides the reset state character by character: "-3" even locks the first race,
    // which a reset leaves open. A digit is taken as it stands, so the 9 is not cut down to a
    // smaller number.
    const Case cases[] = {
        {"31-", "31---"},     // the rest keeps the reset value (locked)
        {"", "0----"},        // empty: nothing read
        {"2?0-9", "200-9"},   // an unexpected character opens the race
        {"-3", "-3---"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerPrefs::SetString(key("campaignDatas"), c.text);
        // Each Load() starts from the reset state, so nothing of the case before is left over: the
        // empty text that follows "31-" gives "0----".
        data->Load();
        EXPECT_EQ(data->CampaignSaveString().substr(0, 5), c.first5);
    }
    // A text longer than the campaign is read up to the last race.
    PlayerPrefs::SetString(key("campaignDatas"), std::string(60, '2'));
    data->Load();
    EXPECT_EQ(data->CampaignSaveString(), std::string(50, '2'));
    EXPECT_EQ(levels().back()->star, 2);
}

TEST_F(Campaign, UnlockCampaignOpensEveryRace) {
    data->Load();
    data->UnlockCampaign();
    data->SaveCampaign();
    EXPECT_EQ(PlayerPrefs::GetString(key("campaignDatas")), std::string(50, '0'));
}

TEST_F(Campaign, GroupCounters) {
    GameData::CampaignGroupData group;
    group.amateurs.resize(3);
    group.amateurs[0].star = 3;
    group.amateurs[1].star = 0;
    group.amateurs[2].star = -1;
    group.pros.resize(1);
    group.pros[0].star = -1;
    group.championships.resize(2);
    group.championships[0].star = 2;
    group.championships[1].star = -1;
    // Only positive stars count: the amateurs' 3, 0 and -1 give 3 stars and one completed race,
    // the championships' 2 and -1 give 2 stars and one race, so the group has 5 and 2.
    group.Research();
    EXPECT_TRUE(group.isEnable);
    EXPECT_TRUE(group.isAmateurEnable);
    EXPECT_EQ(group.amateurStarCount, 3);
    EXPECT_EQ(group.amateurCompleteCount, 1);
    EXPECT_FALSE(group.isProEnable);
    EXPECT_TRUE(group.isChampionshipEnable);
    EXPECT_EQ(group.championshipStarCount, 2);
    EXPECT_EQ(group.starCount, 5);
    EXPECT_EQ(group.completeCount, 2);

    // The league flags of the enable pass are only ever set.
    group.amateurs[0].star = group.amateurs[1].star = -1;
    group.championships[0].star = -1;
    // isEnable and the return value follow the current stars, unlike the league flags, so a group
    // with every race locked reports false.
    EXPECT_FALSE(group.ResearchEnable());
    EXPECT_TRUE(group.isAmateurEnable);
    EXPECT_FALSE(group.isEnable);
    group.pros[0].star = 0;
    // A marker that the stars could not add up to: it would be overwritten if ResearchOnlyEnable()
    // also recounted them.
    group.starCount = 99;
    EXPECT_TRUE(group.ResearchOnlyEnable());
    EXPECT_EQ(group.starCount, 99);
    EXPECT_TRUE(group.ResearchEnable());
    EXPECT_TRUE(group.isProEnable);

    std::vector<GameData::CampaignData> races(4);
    for (auto& r : races) r.star = -1;
    EXPECT_EQ(GameData::GetLastOpenCampaignIndex(races), -1);
    races[2].star = 0;
    EXPECT_EQ(GameData::GetLastOpenCampaignIndex(races), 2);
}

TEST_F(Campaign, ChapterHelpersAtEveryBoundary) {
    for (int unlocked = 1; unlocked <= 50; ++unlocked) {
        SCOPED_TRACE(unlocked);
        data->numLevelUnlock = unlocked;
        // Chapters are seven levels long and levels count from 1, so level 7 belongs to chapter 0,
        // level 8 to chapter 1 and level 50 alone to chapter 7.
        const int current = (unlocked - 1) / 7;
        for (int chapter = 0; chapter <= 7; ++chapter) {
            EXPECT_EQ(data->IsCurrentChapter(chapter), chapter == current);
            EXPECT_EQ(data->IsChapterAvailable(chapter), 7 * chapter < unlocked);
            const float progress = data->ChapterProgress(chapter);
            EXPECT_GE(progress, 0.0f);
            EXPECT_LE(progress, 1.0f);
        }
    }
    data->numLevelUnlock = 1;
    EXPECT_EQ(data->ChapterProgress(0), 0.0f);
    data->numLevelUnlock = 8;
    EXPECT_EQ(data->ChapterProgress(0), 1.0f);
    EXPECT_EQ(data->ChapterProgress(1), 0.0f);
    // Level 11 has three levels of chapter 1 behind it, 8, 9 and 10, which gives 3 / 7.
    data->numLevelUnlock = 11;
    EXPECT_FLOAT_EQ(data->ChapterProgress(1), 3.0f / 7.0f);
    data->numLevelUnlock = 50;
    EXPECT_TRUE(data->IsCurrentChapter(7));
    EXPECT_TRUE(data->IsChapterAvailable(7));
    data->numLevelUnlock = 49;
    EXPECT_FALSE(data->IsChapterAvailable(7));
    EXPECT_TRUE(data->IsCurrentChapter(6));
}

TEST_F(Campaign, DeveloperReadOuts) {
    data->ReadPower();
    const auto list = levels();
    EXPECT_EQ(list[0]->power, 234);
    EXPECT_EQ(list[5]->power, 279);
    // The first four blocks hold 6 + 7 + 8 + 7 = 28 races, so index 27 is the last race of block 4
    // and index 28 the first of block 5.
    EXPECT_EQ(list[27]->power, 656);
    EXPECT_NE(list[28]->power, 0);  // block 5 keeps its authored power

    engine::testing::LogCapture log;
    data->ReadAIBalance();
    ASSERT_FALSE(log.lines().empty());
    // rfind with position 0 can match only at the start, so this tests how the line begins and
    // leaves the rest open.
    EXPECT_EQ(log.lines().back().second.rfind("-1.2|-1  -1.4|-1.2  ", 0), 0u) << log.lines().back().second;
    log.Clear();
    data->ReadMapAILevel();
    EXPECT_EQ(log.lines().size(), 4u);
    log.Clear();
    data->ReadBikesPrice();
    ASSERT_EQ(log.lines().size(), 1u);
    // The prices stand in a single line with a bar between neighbours, so n bikes give n - 1 bars.
    EXPECT_EQ(std::count(log.lines()[0].second.begin(), log.lines()[0].second.end(), '|'),
              static_cast<long>(data->motorbikeDatas.size()) - 1);
}

}  // namespace
