// The balancer over whole races against a player driven as a person drives: steering towards the
// road ahead with the throttle held, through the player's own driver interface (automatic driving
// would switch the rubber band off). Reports the figures of each race: the start, the boost off
// the grid, the override phases and the largest modifiers.
#include "support/RaceFixture.h"

#include "engine/core/GameObject.h"
#include "foundation/CTime.h"
#include "race/AIController.h"
#include "race/AIData.h"
#include "race/AISystemUpdater.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"
#include "vehicle/InputController.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

using engine::Vector3;

namespace {

// Looks 20 m down the middle lane and steers at it, throttle held at `throttle`; brakes into a
// corner it comes at too fast, as a careful player does.
class HumanDriver : public InputController {
public:
    engine::Ref<MotorbikeController> bike;
    float throttle = 1;

    void Update() override {
        MotorbikeController* b = bike.get();
        InGameManager* m = InGameManager::instance();
        RoadData* road = m ? m->roadData.get() : nullptr;
        if (!b || !b->model || !road || road->count <= 0) return;
        engine::Transform* root = b->model->root.get();
        road->drivingIndex = std::min(1, road->drivingsLength - 1);
        const Vector3 target = road->GetDrivingPoint(20 + b->roadDistanceFromLine, 0, b->roadLineIndex);
        Vector3 forward = root->forward(), to = target - root->position();
        forward.y = to.y = 0;
        const float angle = Vector3::SignedAngle(forward.normalized(), to.normalized(), Vector3::up());
        onInput.Invoke(InputCode::Handle, std::clamp(angle / 12, -1.0f, 1.0f));
        onInput.Invoke(InputCode::AcceleratorBrake, std::fabs(angle) > 25 && b->speed.now > 70 ? -1.0f : throttle);
    }
};

struct BalanceCase {
    int level;
    const char* track;
    std::uint32_t seed;
};

void PrintTo(const BalanceCase& c, std::ostream* os) { *os << c.track << " seed " << c.seed; }

// What one race showed of its balancers.
struct Figures {
    float lowestNearPlayer = 1e9f;   // least modifier of a bot within the ahead distance of the player
    float highestOutside = 0;        // largest modifier outside an override
    float highestInOverride = 0;
    int overrides = 0;
    float longestOverride = 0;       // seconds of its phase step
    float longestOverrideWall = 0;   // seconds of race time, frames it did not step included
    float longestOverrideAllowed = 0;  // its change plus keep time
    std::vector<int> boostFrames;    // per bot, frames of the start boost after "GO!"
    float fastestBot = 0;            // km/h
    float fastestTop = 0;            // the fastest bot's rated top speed, km/h
};

class BalancerRace : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(BalancerRace, ModifiersStayInTheirBoundsAgainstAHumanPlayer) {
    racefixture::Options o;
    o.level = GetParam().level;
    o.track = GetParam().track;
    o.racers = 10;
    o.laps = 1;
    o.seed = GetParam().seed;
    o.autoDrive = false;
    o.timeLimit = 150;
    racefixture::RaceFixture race(o);
    ASSERT_TRUE(race.Load()) << race.sceneName;
    InGameManager& m = *race.manager();
    auto* human = engine::GameObject::Create("Human Driver")->AddComponent<HumanDriver>();
    human->bike = m.userLink->motorbike.get();
    m.userLink->InitializeInput(m.AILinkCount, human);
    race.StartSignal();

    const AIData* data = AIData::Instance();
    float largestPhase = 0;
    for (const auto& mod : data->modifiers) largestPhase = std::max(largestPhase, mod.spd_max_1_2.max);
    const float bound = largestPhase * data->follow_stats.max;
    const float dt = o.frameTime;
    const int lines = m.roadData->count;
    MotorbikeController& player = *m.userLink->motorbike;

    struct Bot {
        AISystemUpdater* updater;
        MotorbikeController* bike;
        // An override's phase step only runs on frames of the normal phases (not while the bot
        // faces away from the road, say): its time is that of the frames its timers ran down.
        float overrideTime = 0, overrideAllowed = 0, overrideWall = 0, timersBefore = 0;
        bool inOverride = false;
        int boostFrames = 0;
    };
    std::vector<Bot> bots;
    for (const auto& link : m.AILinks) {
        auto* updater = link->AI->gameObject()->GetComponent<AISystemUpdater>();
        ASSERT_NE(updater, nullptr);
        bots.push_back({updater, link->motorbike.get()});
    }
    Figures f;
    race.Run([&] {
        const float p = AISystemUpdater::Progress(player, lines);
        for (Bot& b : bots) {
            AISystemUpdater& u = *b.updater;
            if (!u.init || b.bike->resultBoard.finished || player.resultBoard.finished) continue;
            const float lead = AISystemUpdater::Progress(*b.bike, lines) - p;
            const float timers = u.modifierOverrideTimeChange + u.modifierOverrideTimeKeep;
            const bool override = timers > 0;
            // A new override, or a fresh crossing of the player restarting one (its timers go up).
            if (override && (!b.inOverride || timers > b.timersBefore)) {
                ++f.overrides;
                b.overrideTime = b.overrideWall = 0;
                b.overrideAllowed = u.overrider.time_change + u.overrider.time_keep;
            } else if (override && timers < b.timersBefore) {
                b.overrideTime += CTime::deltaTime();
            }
            // The frame whose keep part ended the override still ran at the override's value.
            const bool overrideFrame = override || b.timersBefore > 0;
            b.timersBefore = timers;
            b.inOverride = override;
            if (overrideFrame) {
                b.overrideWall += dt;
                f.longestOverrideWall = std::max(f.longestOverrideWall, b.overrideWall);
                f.highestInOverride = std::max(f.highestInOverride, u.modifyValue);
                if (b.overrideTime > f.longestOverride) {
                    f.longestOverride = b.overrideTime;
                    f.longestOverrideAllowed = b.overrideAllowed;
                }
                EXPECT_LE(b.overrideTime, b.overrideAllowed + 2 * CTime::deltaTime()) << b.bike->gameObject()->name();
            } else {
                f.highestOutside = std::max(f.highestOutside, u.modifyValue);
            }
            if (u.gridProgressTaken && AISystemUpdater::Progress(*b.bike, lines) - u.gridProgress < u.startStats.x) ++b.boostFrames;
            if (lead >= 0 && lead <= data->ahead_distance_min) f.lowestNearPlayer = std::min(f.lowestNearPlayer, u.modifyValue);
            if (b.bike->speed.now > f.fastestBot) {
                f.fastestBot = b.bike->speed.now;
                f.fastestTop = b.bike->speed.totalTop();
            }
        }
    });
    for (const Bot& b : bots) f.boostFrames.push_back(b.boostFrames);

    EXPECT_LE(f.highestOutside, bound + 1e-3f) << "outside an override";
    EXPECT_GE(f.lowestNearPlayer, 0.2f) << "a bot near the player never crawls";
    EXPECT_LE(f.highestInOverride, data->OverrideMax() * data->follow_stats.max + 1e-3f);
    for (int frames : f.boostFrames) EXPECT_GT(frames, 0) << "every bot is boosted off the grid";
    EXPECT_LT(f.fastestBot, 1.5f * f.fastestTop) << "no bot runs far past its rated speed";
    std::cout << fmt::format(
        "[figures] {} seed {}: lowest near the player {:.2f}; highest outside overrides {:.2f} (bound {:.2f}); "
        "{} overrides, longest {:.2f} s of {:.2f} s allowed ({:.2f} s of race time), highest in one {:.2f}; boost frames "
        "{}..{}; fastest bot {:.0f} km/h (rated {:.0f})\n",
        GetParam().track, GetParam().seed, f.lowestNearPlayer, f.highestOutside, bound, f.overrides, f.longestOverride,
        f.longestOverrideAllowed, f.longestOverrideWall, f.highestInOverride, *std::min_element(f.boostFrames.begin(), f.boostFrames.end()),
        *std::max_element(f.boostFrames.begin(), f.boostFrames.end()), f.fastestBot, f.fastestTop);
}

INSTANTIATE_TEST_SUITE_P(Circuits, BalancerRace,
                         ::testing::Values(BalanceCase{2, "Devil Energy Circuit", 3}, BalanceCase{2, "Devil Energy Circuit", 8},
                                           BalanceCase{6, "Central Park Circuit", 3},
                                           BalanceCase{12, "Aloha Apex Speedway", 5}),
                         [](const auto& info) { return fmt::format("Level{}Seed{}", info.param.level, info.param.seed); });

}  // namespace
