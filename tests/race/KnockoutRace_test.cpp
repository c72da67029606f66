// A knockout race run whole, headless: the race manager sets up the knockout, the start signal opens
// it as the HUD does, and the rearmost rider goes every period until the race ends.
#include "foundation/CTime.h"
#include "race/InGameManager.h"
#include "race/KnockoutGame.h"
#include "support/RaceFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(KnockoutRace, TheRearmostRiderGoesEveryPeriodUntilTheRaceEnds) {
    racefixture::Options options;
    options.level = 6;
    options.racers = 6;
    options.laps = 20;
    options.timeLimit = 120;
    racefixture::RaceFixture race(options);
    racefixture::RaceFixture::RegisterContent();
    GameData::CampaignData* level = racefixture::RaceFixture::CampaignLevel(options.level);
    ASSERT_NE(level, nullptr);
    level->raceMode = GameData::RaceMode::KNOCKOUT;
    ASSERT_TRUE(race.Load());
    auto* knockout = engine::As<KnockoutGame>(race.manager()->knockoutMode.get());
    ASSERT_NE(knockout, nullptr) << "the race manager adds the knockout to a knockout race";
    EXPECT_EQ(knockout->participants.size(), 6u);
    race.StartSignal();
    knockout->isStarted = true;  // the HUD's part at the end of the start
    std::vector<std::pair<float, std::size_t>> eliminations;
    float t = 0;
    race.Run([&] {
        t += CTime::deltaTime();  // the knockout counts the game clock
        if (eliminations.empty() || eliminations.back().second != knockout->losers.size())
            eliminations.emplace_back(t, knockout->losers.size());
    });
    ASSERT_GE(eliminations.size(), 2u);
    // One rider per period of 15 s (within a frame or two, counted from the start signal's end).
    for (std::size_t i = 1; i < eliminations.size(); ++i) {
        EXPECT_EQ(eliminations[i].second, i);
        EXPECT_NEAR(eliminations[i].first - eliminations[i - 1].first, i == 1 ? eliminations[1].first : 15.0f,
                    i == 1 ? 16.0f : 0.2f);
    }
    EXPECT_TRUE(knockout->isEndGame || knockout->participants.size() <= 1);
}

}  // namespace
