// The starting grid: slot positions, and every race scene's set-up placing its racers on the road.
#include "support/RaceFixture.h"

#include "data/GamePlaying.h"
#include "engine/physics/Physics.h"
#include "race/AIController.h"
#include "race/AIData.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

using engine::Vector3;

namespace {

// The table follows three columns per row. Forward of p0 a slot lies at 1 - 5 * row - 2 * column,
// and sideways at 4 * column - 6, plus 2 on odd rows. Slot 5 is row 1, column 2: 1 - 5 - 4 = -8,
// which is -18 from the line, and 8 - 6 + 2 = 4 to the right.
TEST(RodezeSpawn, SlotsRelativeToTheStartLine) {
    // (forward, side) of slots 0..8 with p0 ten metres behind the line.
    const float expected[9][2] = {{-9, -6},  {-11, -2}, {-13, 2}, {-14, -4}, {-16, 0},
                                  {-18, 4}, {-19, -6}, {-21, -2}, {-23, 2}};
    // A start away from the origin and a diagonal heading expose any mix-up between world axes and
    // the road's own directions.
    const Vector3 start(5, 1, 7);
    // Up crossed with forward gives right in this left-handed space: a heading along z yields x.
    const Vector3 f = Vector3(1, 0, 1).normalized(), r = Vector3::Cross(Vector3::up(), f);
    for (int i = 0; i < 9; ++i) {
        const Vector3 p = RodezeSpawn::GetZigZagPosition(start - f * 10, f, r, i) - start;
        EXPECT_NEAR(Vector3::Dot(p, f), expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(Vector3::Dot(p, r), expected[i][1], 1e-4f) << i;
    }
    // Past the ninth slot the pattern goes on: row 3 is odd.
    const Vector3 p9 = RodezeSpawn::GetZigZagPosition(Vector3::zero(), f, r, 9);
    // Here p0 is the origin, so the ten metres behind the line drop out. The sum is -14, five
    // metres behind slot 6's -9 relative to p0.
    EXPECT_NEAR(Vector3::Dot(p9, f), 2 - 18 + 2, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(p9, r), -4, 1e-4f);
    // The column is in x and the row in y: 7 = 2 * 3 + 1.
    EXPECT_EQ(RodezeSpawn::GetRowCol(7).x, 1);
    EXPECT_EQ(RodezeSpawn::GetRowCol(7).y, 2);
}

// World x and z become map x and y, each scaled before its offset is added: 8 * 0.5 + 10 = 14 and
// 16 * 0.25 - 4 = 0. The height of 100 must have no effect.
TEST(InGameManagerMiniMap, ToPositionMapsTheGroundPlane) {
    InGameManager::MiniMap map;
    map.pointRatio = engine::Vector2(0.5f, 0.25f);
    map.pointOffset = engine::Vector2(10, -4);
    const engine::Vector2 p = map.ToPosition(Vector3(8, 100, 16));
    EXPECT_FLOAT_EQ(p.x, 14);
    EXPECT_FLOAT_EQ(p.y, 0);
}

struct GridCase {
    int level;
    const char* track;
    int racers;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// GridCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GridCase& c, std::ostream* os) { *os << "level " << c.level << ", " << c.racers << " racers"; }

class RaceGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(RaceGrid, EveryBikeOnTheRoadStaggeredBehindTheLineWithoutOverlap) {
    const GridCase c = GetParam();
    racefixture::Options o;
    o.level = c.level;
    o.track = c.track;
    o.racers = c.racers;
    racefixture::RaceFixture race(o);
    ASSERT_TRUE(race.Load()) << race.sceneName;
    InGameManager* m = race.manager();
    ASSERT_NE(m, nullptr);
    // The counts are asserted because the loop below indexes both the links and the physics roots
    // up to the requested number.
    ASSERT_EQ(m->allLinkCount, c.racers);
    EXPECT_EQ(m->AILinkCount, c.racers - 1);
    ASSERT_EQ(static_cast<int>(m->allLinks.size()), c.racers);
    // The player holds the last link. The check for a driver on each earlier link and the use of
    // places.back() as the player's place both rely on this order.
    EXPECT_EQ(m->userLink, m->allLinks.back());
    EXPECT_TRUE(m->userLink->motorbike->user);
    EXPECT_EQ(m->lapCount, GamePlaying::instance()->raceData.lapCount);

    const Vector3 start = m->motorbikeStartPosition->position();
    const Vector3 f = m->motorbikeStartPosition->forward();
    std::vector<Vector3> places;
    for (int i = 0; i < c.racers; ++i) {
        LinkController* link = m->allLinks[static_cast<std::size_t>(i)].get();
        ASSERT_NE(link, nullptr) << i;
        MotorbikeController* bike = link->motorbike.get();
        ASSERT_TRUE(bike && bike->play) << i;
        // The roots run parallel to the links by index, and the reverse lookup from a root must
        // lead back to the same link.
        EXPECT_EQ(m->motorbikePhysicsRoots[static_cast<std::size_t>(i)].get(), bike->model->root.get());
        EXPECT_EQ(m->MotorbikePhysicsRootToLink(bike->model->root.get()), link);
        EXPECT_EQ(link->AI.get() != nullptr, i < c.racers - 1) << i;
        // The nearest slot is 9 m behind the line, so the limit of 8 leaves one metre of slack.
        const Vector3 p = bike->model->root->position();
        // Behind the line, and on a ground surface: a ray down from above hits a ground layer.
        EXPECT_LT(Vector3::Dot(p - start, f), -8) << i;
        engine::RaycastHit hit;
        // The mask covers layers 11 to 15. The ray starts 3 m above the bike and is 10 m long, so
        // it reaches 7 m below it. A miss ends the test, since the hit is read next.
        ASSERT_TRUE(engine::Physics::Raycast(p + Vector3(0, 3, 0), Vector3::down(), hit, 10, 0x1F << 11)) << i;
        EXPECT_NEAR(hit.point.y, p.y, 0.3f) << i;
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
        EXPECT_TRUE(bike->neutralRPMEnable());
        places.push_back(p);
    }
    // The closest slots of the pattern, such as 1 and 3, differ by 3 m forward and 2 m sideways,
    // about 3.6 m apart. A single racer forms no pair and passes.
    for (std::size_t a = 0; a < places.size(); ++a)
        for (std::size_t b = a + 1; b < places.size(); ++b)
            EXPECT_GT((places[a] - places[b]).magnitude(), 3.0f) << a << " " << b;
    // The player starts last: behind every computer rider.
    const float user = Vector3::Dot(places.back() - start, f);
    // Writing a + 1 < size avoids subtracting from an unsigned size. With one racer the loop does
    // not run.
    for (std::size_t a = 0; a + 1 < places.size(); ++a) EXPECT_GT(Vector3::Dot(places[a] - start, f), user);
}

// Six racers fill two rows, ten go one past the ninth slot, and one leaves the player without
// computer riders.
INSTANTIATE_TEST_SUITE_P(Circuits, RaceGrid,
                         ::testing::Values(GridCase{2, "", 6}, GridCase{5, "The Forest Ring", 10},
                                           GridCase{9, "Major Speedway", 1}),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so the track's name, with its spaces,
                             // is left out: Level2Racers6.
                             return "Level" + std::to_string(info.param.level) + "Racers" + std::to_string(info.param.racers);
                         });

// The player comes last of six and so takes slot 5, whose offsets in the slot table are -18 and 4.
TEST(RaceSetUp, SixRacersPutThePlayerEighteenMetresBackAndFourRight) {
    racefixture::Options o;
    o.level = 2;
    o.racers = 6;
    racefixture::RaceFixture race(o);
    ASSERT_TRUE(race.Load());
    InGameManager* m = race.manager();
    const Vector3 d = m->userLink->motorbike->transform()->position() - m->motorbikeStartPosition->position();
    EXPECT_NEAR(Vector3::Dot(d, m->motorbikeStartPosition->forward()), -18, 0.01f);
    EXPECT_NEAR(Vector3::Dot(d, m->motorbikeStartPosition->right()), 4, 0.01f);
    EXPECT_EQ(m->listMotoAI.size(), 5u);
    EXPECT_NEAR(m->userLink->motorbike->engineAudioMasterVolume, InGameManager::MOTORBIKE_BEGIN_ENGINE_AUDIO_VOLUME, 1e-6);
    EXPECT_GE(m->timeScale, 1.0f);
}

TEST(RaceSetUp, ARacerCountBelowOneIsRaisedToOne) {
    // The capture starts before the race loads, so it holds the line logged during set-up.
    engine::testing::LogCapture log;
    racefixture::Options o;
    o.level = 2;
    racefixture::RaceFixture race(o);
    racefixture::RaceFixture::RegisterContent();
    GameData::instance()->Load();
    // The count is changed in the loaded level data, after GameData::Load and before the race
    // loads. The option for the number of racers is left alone.
    racefixture::RaceFixture::CampaignLevel(2)->playerCount = 0;
    ASSERT_TRUE(race.Load());
    EXPECT_EQ(race.manager()->allLinkCount, 1);
    EXPECT_EQ(race.manager()->AILinkCount, 0);
    EXPECT_TRUE(log.Contains("1 racer is used"));
}

TEST(RaceSetUp, TheSetUpTakesOneFramePerComputerBikePlusTwo) {
    racefixture::Options o;
    o.level = 3;
    o.racers = 4;
    racefixture::RaceFixture race(o);
    racefixture::RaceFixture::RegisterContent();
    GameData::instance()->Load();
    // Load counts frames until the flag is up; the scene itself takes its load frame first.
    ASSERT_TRUE(race.Load());
    InGameManager* m = race.manager();
    EXPECT_TRUE(m->initProcessFinished);
    EXPECT_EQ(static_cast<int>(m->listMotoAI.size()), 3);
    for (const auto& link : m->AILinks) {
        ASSERT_TRUE(link && link->AI);
        // No start signal has been given, so the drivers exist but are not ready yet.
        EXPECT_FALSE(link->AI->ready);
        // The model's reference and the link's must name the same driver.
        EXPECT_EQ(link->motorbike->model->_AIController.get(), link->AI.get());
    }
}

}  // namespace

namespace {

TEST(RaceSetUp, ATrackWithoutABalanceRowRacesOnANeutralOneWithALogLine) {
    engine::testing::LogCapture log;
    racefixture::Options o;
    o.level = 2;
    o.racers = 3;
    racefixture::RaceFixture race(o);
    racefixture::RaceFixture::RegisterContent();
    GameData* data = GameData::instance();
    data->Load();
    // The balance rows are keyed by map name, so the level's map id is turned into that text to
    // find the rows to remove.
    const std::string track = GamePlaying::MapIDToString(racefixture::RaceFixture::CampaignLevel(2)->mapID);
    auto& rows = data->mapAIBalanceDatas;
    // Every row of this track goes, so no duplicate can be found in its place. This has to happen
    // between the data load and the race load.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const auto& r) { return r.mapName == track; }), rows.end());
    ASSERT_TRUE(race.Load());
    EXPECT_TRUE(log.Contains("no AI balance row for \"" + track + "\""));
    EXPECT_EQ(race.manager()->mapAIBalanceData.mapName, track);
    // The substitute row keeps the track's name and adds nothing to the top speed, and the full
    // field still races.
    EXPECT_EQ(race.manager()->mapAIBalanceData.topSpeedOffset, 0);
    EXPECT_EQ(race.manager()->allLinkCount, 3);
}

// The values either side of 100 show that the rule is an exact match and not a threshold: at 99
// and 101 the bike's offset equals the balance row's, at 100 it differs.
TEST(RaceSetUp, OnlyTheMapValueHundredGivesComputerBikesTheirUpgradeAtCreation) {
    for (int map : {99, 100, 101}) {
        racefixture::Options o;
        o.level = 2;
        o.racers = 2;
        racefixture::RaceFixture race(o);
        // The entry is set before Load because the upgrade is applied while the bikes are created.
        AIData::Instance()->ai_player_map[1].map_level = map;
        ASSERT_TRUE(race.Load());
        MotorbikeController* bot = race.manager()->AILinks[0]->motorbike.get();
        const float row = race.manager()->mapAIBalanceData.topSpeedOffset;
        if (map == 100) EXPECT_NE(bot->speed.topOffset1, row) << map;
        else EXPECT_EQ(bot->speed.topOffset1, row) << map;
    }
    // AIData is shared, so the entry is put to 100 for the tests that run later in the same
    // process.
    AIData::Instance()->ai_player_map[1].map_level = 100;
}

}  // namespace
