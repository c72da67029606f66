// The result's reward panel: its texts, the multiplier bar, the rewarded multiplier over the
// simulated ad network (one request, paid once, values taken at the press), the routes out of the
// panel, the lucky-card offer and the season-complete reward.
#include "services/AdTestRig.h"

#include "content/screens/ResultPanelTemplates.h"
#include "data/GamePlaying.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "devtools/VorZoreClass.h"
#include "engine/core/GameObject.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "lobby/BarOfFortune.h"
#include "lobby/ChapterCompletePanel.h"
#include "lobby/LeaderboardPanel.h"
#include "lobby/RewardPanel.h"
#include "lobby/UIAnimationAnchoredPos.h"
#include "race/InGameManager.h"
#include "screens/UI_InGame_Result.h"
#include "services/RemoteConfigControl.h"
#include "support/AnalyticsCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Vector2;

// ---- texts ----------------------------------------------------------------------------------------

TEST(RewardPanelTexts, PlacesAreWrittenWithTheirSuffix) {
    // Only 1, 2 and 3 themselves get their own suffix. The last digit is not looked at, so 21
    // gives "21th", and 0 falls under "th" as well.
    const std::pair<int, const char*> cases[] = {{1, "1st"}, {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                 {11, "11th"}, {21, "21th"}, {22, "22th"}, {0, "0th"}};
    for (const auto& [place, text] : cases) {
        // Both panels have a function of their own for this, and running one table through both
        // keeps their texts alike.
        EXPECT_EQ(RewardPanel::PositionFromInt(place), text) << place;
        EXPECT_EQ(LeaderboardPanel::PositionFromInt(place), text) << place;
    }
}

TEST(RewardPanelTexts, CashHasThousandsSeparators) {
    // Groups of three are counted from the right and the minus sign stays outside them, so -2500
    // gives "-2,500".
    const std::pair<long long, const char*> cases[] = {
        {0, "0"}, {5, "5"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {1234567, "1,234,567"}, {-2500, "-2,500"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(RewardPanel::CashText(value), text) << value;
}

TEST(RewardPanelTexts, TotalEarningsShowWholeFactorsWithoutADecimal) {
    EXPECT_EQ(RewardPanel::TotalEarningsText(2), "TOTAL EARNINGS X2");
    EXPECT_EQ(RewardPanel::TotalEarningsText(1.5f), "TOTAL EARNINGS X1.5");
    EXPECT_EQ(RewardPanel::TotalEarningsText(5), "TOTAL EARNINGS X5");
}

// 2.5 x 25 = 62.5 goes to the even 62, and 1.5 x 25 = 37.5 to the even 38. A factor below 1 cannot
// take cash away: 0.5 x 100 would be 50 but stays 100, and a factor of 0 leaves 40 at 40.
TEST(RewardPanelTexts, TheMultipliedTotalRoundsHalvesToEvenAndNeverFallsBelowTheCash) {
    struct Case {
        float multiplier;
        int coin, total;
    } const cases[] = {{2.5f, 25, 62}, {1.5f, 25, 38}, {2, 25, 50}, {5, 0, 0}, {1, 77, 77}, {0.5f, 100, 100}, {0, 40, 40}};
    for (const Case& c : cases)
        EXPECT_EQ(RewardPanel::MultipliedTotal(c.multiplier, c.coin), c.total) << c.multiplier << " x " << c.coin;
}

// ---- the bar --------------------------------------------------------------------------------------

class Bar : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = engine::UIFactory::NewCanvas("Canvas");
        engine::RectTransform* node = engine::UIFactory::NewNode("Bar", canvas->transform(), engine::UIPlace::At({0.5f, 0.5f}, {}, {180, 20}));
        // Kept inactive until the pointer, the zones and the grays are set, so the bar does not
        // come to life with empty fields.
        node->gameObject()->SetActive(false);
        bar = node->gameObject()->AddComponent<BarOfFortune>();
        // Anchored to the left end of the 180 wide bar, so the pointer's x is its distance from
        // that end, in the same units as the zone bounds.
        bar->pointer = engine::UIFactory::NewNode("Pointer", node->transform(), engine::UIPlace::At({0, 0.5f}, {0, 7}, {4, 30}));
        bar->fortunes = content::RewardBarZones();
        // One gray for each zone, in the same order, because the zone index is also used to find
        // its gray. They start switched off, as on a bar that has not been grayed out.
        for (std::size_t i = 0; i < bar->fortunes.size(); ++i) {
            engine::GameObject* gray = engine::GameObject::Create("Gray", node->transform());
            gray->SetActive(false);
            bar->grays.emplace_back(gray);
        }
        node->gameObject()->SetActive(true);
    }
    engine::testing::TestWorld world;
    engine::Canvas* canvas = nullptr;
    BarOfFortune* bar = nullptr;
};

TEST_F(Bar, TheZoneUnderThePointerSetsTheMultiplier) {
    // With a straight line from 0 to 1 the swept time is also the fraction of the width: 0.25 puts
    // the pointer at x = 45, in an x3 zone, and 0.5 at x = 90, in the x5 zone.
    bar->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(bar->MultiplierValue(), 1);  // before the pointer has moved
    const std::pair<float, float> cases[] = {{0, 2}, {0.1f, 2}, {0.25f, 3}, {0.5f, 5}, {0.7f, 3}, {0.9f, 2}};
    for (const auto& [t, m] : cases) {
        bar->Sweep(t);
        EXPECT_FLOAT_EQ(bar->MultiplierValue(), m) << t;
        EXPECT_FLOAT_EQ(bar->pointer->anchoredPosition().x, 180 * t);
        EXPECT_FLOAT_EQ(bar->pointer->anchoredPosition().y, 7);  // the pointer keeps its height
    }
}

TEST_F(Bar, BeyondTheLastBoundTheMultiplierIsKeptAndTheLastZoneHighlighted) {
    bar->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    // Zones are listed by rising upper bound and a pointer belongs to the first one that reaches
    // it. These four stop at 144 of 180, which leaves a stretch at the end without a zone. The
    // five grays from the set-up remain, one more than there are zones.
    bar->fortunes = {{36, 2}, {72, 3}, {108, 5}, {144, 1.5f}};
    bar->Sweep(0.75f);  // x = 135: the fourth zone
    EXPECT_FLOAT_EQ(bar->MultiplierValue(), 1.5f);
    bar->Sweep(0.9f);  // x = 162: past every bound
    EXPECT_FLOAT_EQ(bar->MultiplierValue(), 1.5f);
    EXPECT_EQ(bar->currentFortuneIndex, 3);
    // Graying out switches on all grays but the one at the current index. After the sweep past the
    // last bound that index is still 3, so the fifth gray, which has no zone, is on too.
    bar->GrayOut();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bar->grays[static_cast<std::size_t>(i)]->activeSelf(), i != 3) << i;
}

TEST_F(Bar, TheAuthoredCurveKeepsThePointerSweepingBackAndForth) {
    bar->curve = content::RewardBarCurve();
    bar->speed = content::REWARD_BAR_SPEED;
    std::vector<float> xs;
    // Steps of 0.05 over 60 give about 1200 samples, so the last 200 cover roughly the final ten
    // seconds. A curve that ran out instead of repeating would hold the pointer still there and
    // miss at least one end.
    for (float t = 0; t < 60; t += 0.05f) {
        bar->Sweep(t);
        xs.push_back(bar->pointer->anchoredPosition().x);
    }
    // Late in the minute the pointer still reaches both ends and passes over the x5 zone.
    const auto late = std::vector<float>(xs.end() - 200, xs.end());
    EXPECT_LT(*std::min_element(late.begin(), late.end()), 5);
    EXPECT_GT(*std::max_element(late.begin(), late.end()), 175);
}

TEST_F(Bar, AStoppedBarHoldsItsPointerUntilItContinues) {
    // A slow rise, so the pointer is still on its way up through the three seconds of this test
    // and a standstill can only come from Stop.
    bar->curve = engine::AnimationCurve::Linear(0, 0, 100, 1);
    world.StepSeconds(1);
    bar->Stop();
    // Read after Stop, so the next second is compared with the place where the bar was halted.
    const float held = bar->pointer->anchoredPosition().x;
    world.StepSeconds(1);
    EXPECT_FLOAT_EQ(bar->pointer->anchoredPosition().x, held);
    bar->Continue();
    world.StepSeconds(1);
    EXPECT_GT(bar->pointer->anchoredPosition().x, held);
}

TEST(Wheel, TheDialWritesItsFactorWithADecimalComma) {
    engine::testing::TestWorld world;
    engine::GameObject* go = engine::GameObject::Create("Wheel");
    // Inactive while its fields are filled, as with the bar above.
    go->SetActive(false);
    auto* wheel = go->AddComponent<WheelOfFortune>();
    wheel->pointer = engine::GameObject::Create("Pointer", go->transform())->transform();
    wheel->multiplierText = engine::UIFactory::NewText("Text", go->transform(), engine::UIPlace::Fill(), "");
    wheel->fortunes = {{60, 1.5f}, {120, 2}, {180, 3}};
    go->SetActive(true);
    wheel->Sweep(0.25f);  // 45 degrees
    EXPECT_EQ(wheel->multiplierText->text, "x1,5");
    EXPECT_NEAR(wheel->pointer->localEulerAngles().z, 45, 1e-3f);
    // Half a sweep is 90 degrees, past the first bound of 60 and within the second of 120. The
    // whole factor 2 is written without a decimal part.
    wheel->Sweep(0.5f);
    EXPECT_EQ(wheel->multiplierText->text, "x2");
    EXPECT_FLOAT_EQ(wheel->MultiplierValue(), 2);
}

// ---- the panel in a result --------------------------------------------------------------------------

// The finish canvas as the result screen holds it, in a world with the ad layer and analytics.
class RewardPanelRig {
public:
    // `script`: what the rewarded ad unit does, set before its first load.
    explicit RewardPanelRig(const platform::AdUnitScript* script = nullptr)
        : ads({"", "", "reward-unit-0002"}), analytics(ads.world) {
        if (script) ads.Script(0, "reward-unit-0002", *script);
        // Reloads the stored preferences before the game data is taken up, so that values left in
        // memory by an earlier test do not count.
        Vor::PlayerPrefs::Restart();
        data = GameData::instance();
        playing = GamePlaying::instance();
        // The game data and the current race are shared instances that outlive the rig. What the
        // tests change in them through the rig is copied here and written back in the destructor.
        saved = {playing->raceType, playing->isReplay, playing->isSeasonLastMatch, data->numLevelUnlock};
        savedRace = playing->raceData;
        savedReal = playing->realRaceData;
        VorZoreClass::forceShowLootbox = false;

        engine::GameObject* managerGo = engine::GameObject::Create("InGameManager");
        // Inactive until the component has been disabled below. Activating the object first would
        // give the manager a chance to start its race set-up.
        managerGo->SetActive(false);
        manager = managerGo->AddComponent<InGameManager>();
        manager->SetEnabled(false);  // no race set-up: the test fills what the panels read
        managerGo->SetActive(true);

        canvas = engine::UIFactory::NewCanvas("UI Root");
        finish = engine::UIFactory::NewNode("NewFinishCanvas", canvas->transform(), engine::UIPlace::Fill());
        // The panels are built under an inactive canvas, so their appearance does not begin until
        // Open activates it with the cash already filled in.
        finish->gameObject()->SetActive(false);
        panel = content::BuildRewardPanel(finish->transform())->GetComponent<RewardPanel>();
        standings = content::BuildLeaderboardPanel(finish->transform())->GetComponent<LeaderboardPanel>();
        standings->gameObject()->SetActive(false);
        // The result screen the panels call back, never started: the panels' links are what count.
        engine::GameObject* resultGo = engine::GameObject::Create("UI_InGame_Result");
        resultGo->SetActive(false);
        result = resultGo->AddComponent<UI_InGame_Result>();
        panel->result = result;
        standings->result = result;
        // A bar that stays on its x5 zone, so a press knows what it buys.
        panel->barOfFortune->curve = engine::AnimationCurve::Constant(0, 1, 0.5f);
        ads.Tick(2);  // the rewarded ad loads
    }
    // Puts the shared race and progress values back, even when a test stops at a failed assertion.
    // The console switch is static and is simply turned off.
    ~RewardPanelRig() {
        playing->raceType = saved.type;
        playing->isReplay = saved.replay;
        playing->isSeasonLastMatch = saved.seasonLast;
        data->numLevelUnlock = saved.unlocked;
        playing->raceData = savedRace;
        playing->realRaceData = savedReal;
        VorZoreClass::forceShowLootbox = false;
    }

    // The result's hand-over: the settled cash, then the canvas shown.
    void Open(GameData::RaceType type, int place, int coin, bool won) {
        // The race type and the place have to be set before InitPlayerReward, which is given just
        // the cash and the outcome although the panel also shows the place. The canvas is
        // activated last, since that starts the fade and the offers that depend on all of these.
        playing->raceType = type;
        manager->lapPosition = place;
        panel->InitPlayerReward(coin, won);
        standings->InitData(place, coin);
        finish->gameObject()->SetActive(true);
        ads.Tick(0.5f);  // the panel takes presses once it has faded in
    }
    int Coin() const { return data->coin.value(); }
    // Matches the beginning of the event text, so the parameters that follow the prefix do not
    // have to be spelled out.
    int CountEvents(const std::string& prefix) {
        int n = 0;
        for (const auto& e : analytics.EventTexts())
            if (e.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    int Clicks(const std::string& position, const std::string& name) {
        int n = 0;
        // The position and the button name must stand next to each other in this order. The key
        // has no closing mark, so a button whose name merely begins with this one would be counted
        // too.
        const std::string key = "|position=" + position + "|button_name=" + name;
        for (const auto& e : analytics.EventTexts())
            if (e.rfind("click_button|", 0) == 0 && e.find(key) != std::string::npos) ++n;
        return n;
    }
    // Counts what reached the simulated ad network, not button presses, so a press that was
    // refused adds nothing.
    int RewardShows() const { return ads.CountCalls(0, "ShowAd|reward-unit-0002"); }

    // Declared before the analytics capture, which is built from this rig's world in the
    // initializer list.
    adtest::AdRig ads;
    testsupport::AnalyticsCapture analytics;
    GameData* data = nullptr;
    GamePlaying* playing = nullptr;
    InGameManager* manager = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* finish = nullptr;
    RewardPanel* panel = nullptr;
    LeaderboardPanel* standings = nullptr;
    UI_InGame_Result* result = nullptr;

private:
    GameData::RaceData savedRace;
    GamePlaying::ChosenRace savedReal;
    struct Saved {
        GameData::RaceType type;
        bool replay, seasonLast;
        int unlocked;
    } saved{};
};

TEST(RewardPanel, TheBreakdownShowsTheSharesTheTotalAndTheOutcome) {
    RewardPanelRig rig;
    rig.Open(GameData::RaceType::Campaign, 2, 5, true);
    RewardPanel* p = rig.panel;
    // The shares lose their fractions: half of 5 is shown as 2 and, further down, half of 12345 as
    // 6,172. The rows therefore need not add up to the total; here 0, 0, 1 and 2 stand beside a
    // total of 5.
    EXPECT_EQ(p->launchText->text, "0");
    EXPECT_EQ(p->crashText->text, "0");
    EXPECT_EQ(p->resultText->text, "1");
    EXPECT_EQ(p->positionText->text, "2");
    EXPECT_EQ(p->totalRewardText->text, "5");
    EXPECT_EQ(p->isWinText->text, "VICTORY");
    EXPECT_EQ(p->playerPositionText->text, "2nd");
    EXPECT_EQ(p->playerPositionFrame->sprite, p->winFrameSprite);
    EXPECT_EQ(p->isWinText->color, p->winTextColor);

    // Filling the panel again while it is open replaces the texts, the frame and the colours
    // together, so nothing of the victory may remain.
    p->InitPlayerReward(12345, false);
    EXPECT_EQ(p->totalRewardText->text, "12,345");
    EXPECT_EQ(p->positionText->text, "6,172");
    EXPECT_EQ(p->isWinText->text, "DEFEAT");
    EXPECT_EQ(p->playerPositionFrame->sprite, p->loseFrameSprite);
    EXPECT_EQ(p->titleLineFrame->color, p->loseTextColor);
}

TEST(RewardPanel, TheAppearanceFadesInRaisesTheOutcomesFlagAndSlidesTheTableIn) {
    for (GameData::RaceType type : {GameData::RaceType::Campaign, GameData::RaceType::Tournament}) {
        SCOPED_TRACE(GameData::RaceTypeName(type));
        RewardPanelRig rig;
        engine::RectTransform* table = rig.panel->rewardTableAnimation->rectTransform.get();
        // Read before the canvas is shown, because the appearance moves the table away from its
        // resting place and has to bring it back there.
        const Vector2 home = table->anchoredPosition();
        rig.playing->raceType = type;
        rig.panel->InitPlayerReward(100, false);
        // Shown by hand instead of through Open, whose half second would skip the start of the
        // fade that is checked first.
        rig.finish->gameObject()->SetActive(true);
        rig.ads.Tick(0.02f);
        EXPECT_LT(rig.panel->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
        EXPECT_FALSE(rig.panel->fullResultBtn->gameObject()->activeSelf());
        EXPECT_NE(table->anchoredPosition().x, home.x);  // waiting off-screen
        // The stages are checked at running times: at about 1.0 s the panel is opaque but no flag
        // is up, at 1.8 s the flag is raised, and at 3.3 s the table is home.
        rig.ads.Tick(1.0f);
        EXPECT_FLOAT_EQ(rig.panel->GetComponent<engine::CanvasGroup>()->alpha, 1);
        EXPECT_FALSE(rig.panel->loseFlagGO->activeSelf());
        rig.ads.Tick(0.8f);
        EXPECT_TRUE(rig.panel->loseFlagGO->activeSelf());  // a loss raises the losing flag
        EXPECT_FALSE(rig.panel->flagGO->activeSelf());
        rig.ads.Tick(1.5f);
        EXPECT_FLOAT_EQ(table->anchoredPosition().x, home.x);
        // The button for the full result comes at the end of the appearance, and for the campaign
        // race alone; the tournament reaches its standings through the claim button instead.
        EXPECT_EQ(rig.panel->fullResultBtn->gameObject()->activeSelf(), type == GameData::RaceType::Campaign);
    }
}

TEST(RewardPanel, ThePreviewShowsTheCashTheZoneWouldPay) {
    RewardPanelRig rig;
    rig.Open(GameData::RaceType::Campaign, 1, 1200, true);
    // The rig holds the pointer at the middle of the bar, the x5 zone, so 1200 is offered as
    // 6,000.
    EXPECT_EQ(rig.panel->multiplierClaimText->text, "6,000");
}

// What the ad does after the multiplier button is pressed.
enum class Ad { NoFill, CloseOnly, RewardThenClose, CloseThenReward };

// Times are in seconds: the ad takes 0.5 to load, well inside the rig's first two, and stays up
// for 3. rewardAt counts from the start of the show; -1 means no reward comes, and 3 falls
// together with the close.
platform::AdUnitScript ScriptFor(Ad ad) {
    platform::AdUnitScript s;
    s.loadDelay = 0.5;
    s.showSeconds = 3;
    switch (ad) {
        case Ad::NoFill: s.loads = {platform::AdLoadOutcome::NoFill}; break;
        case Ad::CloseOnly: s.rewardAt = -1; break;
        case Ad::RewardThenClose: s.rewardAt = 1; break;
        case Ad::CloseThenReward: s.rewardAt = 3; break;  // the reward reaches the game after the close
    }
    return s;
}

// One row of the multiplier test. Every row races for 100 on the x5 zone, so a paid multiplier
// adds 500 - 100 = 400 to the cash.
struct AdCase {
    const char* name;
    Ad ad;
    int presses;         // presses of the multiplier button, one frame apart
    bool leaveWhilePending;
    int extra;           // cash credited beyond the race's own
    int shows;           // rewarded ads shown
};

TEST(RewardPanel, TheMultiplierPaysOncePerRequestForEveryAdOutcome) {
    const AdCase cases[] = {
        {"no fill", Ad::NoFill, 1, false, 0, 0},
        {"close only", Ad::CloseOnly, 1, false, 0, 1},
        {"reward then close", Ad::RewardThenClose, 1, false, 400, 1},
        {"close then reward", Ad::CloseThenReward, 1, false, 400, 1},
        {"double press", Ad::RewardThenClose, 2, false, 400, 1},
        {"leave while pending", Ad::RewardThenClose, 1, true, 400, 1},
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::AdUnitScript script = ScriptFor(c.ad);
        RewardPanelRig rig(&script);
        rig.Open(GameData::RaceType::Tournament, 1, 100, true);
        // Taken after the panel has opened, so the difference holds the multiplier's payment and
        // not the race's own cash.
        const int before = rig.Coin();
        for (int i = 0; i < c.presses; ++i) {
            rig.panel->claimRewardBtn->Press();
            rig.ads.Tick(0.02f);
        }
        // Without a loaded ad there is nothing to wait for, so that row skips the check that the
        // request is open and the bar is held.
        if (c.ad != Ad::NoFill) {
            EXPECT_TRUE(rig.panel->multiplierPending());
            EXPECT_TRUE(rig.panel->barOfFortune->isStopped);
        }
        if (c.leaveWhilePending) {
            rig.panel->claimbtn->Press();  // "no, thanks": waits for the ad's close
            rig.ads.Tick(0.5f);
            EXPECT_TRUE(rig.panel->gameObject()->activeSelf());
            EXPECT_FALSE(rig.standings->gameObject()->activeSelf());
        }
        // Longer than the 3 seconds of the show, so both the reward and the close have arrived, in
        // whichever order the script sends them.
        rig.ads.Tick(4);
        EXPECT_FALSE(rig.panel->multiplierPending());
        EXPECT_FALSE(rig.panel->barOfFortune->isStopped);  // the bar moves on after every close
        EXPECT_EQ(rig.Coin() - before, c.extra);
        EXPECT_EQ(rig.RewardShows(), c.shows);
        EXPECT_EQ(rig.CountEvents("cash|type=_in|position=get_result_reward_Tournament_multiply"), c.extra > 0 ? 1 : 0);
        // The second press of the double-press row is dropped before it is logged, so the click is
        // recorded once just as the ad is shown once.
        EXPECT_EQ(rig.Clicks("finish_reward", "ads_reward_xn"), c.presses > 1 ? 1 : c.presses);
        if (c.extra > 0) {
            EXPECT_EQ(rig.panel->totalEarningStupidText->text, "TOTAL EARNINGS X5");
            EXPECT_TRUE(rig.panel->claimRewardBottomGO->activeSelf());
            EXPECT_FALSE(rig.panel->normalBottomGO->activeSelf());
            // The total counts up to its new value, so the text is read after the animation has
            // had time to finish.
            rig.ads.Tick(1.5f);
            EXPECT_EQ(rig.panel->totalRewardText->text, "500");
            EXPECT_EQ(rig.standings->playerTag->cashText->text, "500");
            // Only the zone that paid stays lit.
            const auto& grays = rig.panel->barOfFortune->grays;
            // Index 2 is the middle zone, the x5 one. A switched-off gray is a lit zone, so all
            // the others must be on.
            for (std::size_t i = 0; i < grays.size(); ++i) EXPECT_EQ(grays[i]->activeSelf(), i != 2) << i;
        } else {
            // Without a payment the panel keeps its normal buttons and the plain cash.
            EXPECT_TRUE(rig.panel->normalBottomGO->activeSelf());
            EXPECT_EQ(rig.panel->totalRewardText->text, "100");
        }
        if (c.leaveWhilePending) {
            EXPECT_TRUE(rig.standings->gameObject()->activeSelf());  // a won round's standings
        }
        // One multiplier per race: a later press starts nothing when one has paid.
        const int shows = rig.RewardShows();
        // Called directly, since the normal buttons are hidden once a multiplier has paid. Rows
        // without a payment assert nothing about this second request.
        rig.panel->ClaimMultiplier();
        rig.ads.Tick(4);
        if (c.extra > 0) {
            EXPECT_EQ(rig.RewardShows(), shows);
            EXPECT_EQ(rig.Coin() - before, c.extra);
        }
    }
}

TEST(RewardPanel, TheRewardPaysTheRoundedProductOnceAndShowsTheFactor) {
    struct Case {
        float multiplier;
        int coin, extra;
        const char* earnings;
        const char* preview;
    } const cases[] = {{2.5f, 25, 37, "TOTAL EARNINGS X2.5", "63"},
                       {1.5f, 25, 13, "TOTAL EARNINGS X1.5", "38"},
                       {2, 25, 25, "TOTAL EARNINGS X2", "50"}};
    // The payment is what the rounded product adds: 2.5 x 25 = 62.5 becomes 62, so 37 comes on top
    // of 25. The preview text rounds the same 62.5 up to 63, while 37.5 gives 38 in both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earnings);
        RewardPanelRig rig;
        // A single zone whose bound lies beyond the 180 wide bar, so the pointer falls into it
        // wherever it stands.
        rig.panel->barOfFortune->fortunes = {{181, c.multiplier}};
        rig.Open(GameData::RaceType::Campaign, 1, c.coin, true);
        EXPECT_EQ(rig.panel->multiplierClaimText->text, c.preview);
        const int before = rig.Coin();
        rig.panel->UpdateReward();
        // The reward arriving a second time for the same race must add nothing to the cash.
        rig.panel->UpdateReward();
        EXPECT_EQ(rig.Coin() - before, c.extra);
        EXPECT_EQ(rig.panel->totalEarningStupidText->text, c.earnings);
        rig.ads.Tick(1.5f);
        EXPECT_EQ(rig.panel->totalRewardText->text, std::to_string(c.coin + c.extra));
        // Whatever the count-up does to the size of the text, it has to end at the normal scale.
        EXPECT_FLOAT_EQ(rig.panel->totalRewardText->transform()->localScale().x, 1);
        EXPECT_TRUE(rig.panel->multiplied());
    }
}

TEST(RewardPanel, TheGrantPaysTheMultiplierOfThePressEvenWhenThePanelIsGone) {
    const platform::AdUnitScript script = ScriptFor(Ad::RewardThenClose);
    RewardPanelRig rig(&script);
    rig.Open(GameData::RaceType::Campaign, 1, 100, true);
    const int before = rig.Coin();
    rig.panel->ClaimMultiplier();
    // The bar moves to an x2 zone after the press; the press bought x5.
    rig.panel->barOfFortune->curve = engine::AnimationCurve::Constant(0, 1, 0.1f);
    // Removes the panel and its bar while the ad is still showing. The payment must rest on the
    // cash and factor taken at the press: 5 x 100 - 100 = 400, where the x2 zone would have given
    // 100.
    engine::Object::DestroyImmediate(rig.finish->gameObject());
    rig.ads.Tick(4);
    EXPECT_EQ(rig.Coin() - before, 400);
    EXPECT_EQ(rig.CountEvents("cash|type=_in|position=get_result_reward_Campaign_multiply"), 1);
}

// ---- routes ---------------------------------------------------------------------------------------

TEST(RewardPanel, ALostTournamentRoundShowsTheGiveUpPanelThenTheStandings) {
    RewardPanelRig rig;
    // Created under the finish canvas with the name the panel looks for, and inactive, so that
    // seeing it active later proves the panel opened it.
    engine::GameObject* giveUp = engine::GameObject::Create(RewardPanel::GIVE_UP_PANEL_NAME, rig.finish->transform());
    giveUp->SetActive(false);
    rig.Open(GameData::RaceType::Tournament, 6, 40, false);
    rig.panel->claimbtn->Press();
    rig.ads.Tick(0.2f);
    EXPECT_TRUE(giveUp->activeSelf());
    EXPECT_TRUE(rig.panel->gameObject()->activeSelf());
    rig.panel->claimbtn->Press();  // running: a second press changes nothing
    // Hiding the give-up panel is the signal the route waits for; the reward panel stays up until
    // then and hands over to the standings right after.
    giveUp->SetActive(false);
    rig.ads.Tick(0.1f);
    EXPECT_FALSE(rig.panel->gameObject()->activeSelf());
    EXPECT_TRUE(rig.standings->gameObject()->activeSelf());
    // Two presses but one click of each kind, because the route ignores presses while it is
    // running.
    EXPECT_EQ(rig.Clicks("finish_reward", "miss_out"), 1);
    EXPECT_EQ(rig.Clicks("finish_reward", "full_result"), 1);
    // The standings' back action brings the reward panel back, and its buttons work again.
    rig.standings->Hide();
    EXPECT_TRUE(rig.panel->gameObject()->activeSelf());
    // The whole route runs again from its start, so the give-up panel is shown a second time and
    // not just once per race.
    rig.panel->claimbtn->Press();
    rig.ads.Tick(0.1f);
    EXPECT_TRUE(giveUp->activeSelf());
}

TEST(RewardPanel, AWonRoundWhoseItemCannotBeOfferedGoesStraightToTheStandings) {
    RewardPanelRig rig;
    // Turns off the item offer, so Continue has no step to wait for between the reward panel and
    // the standings.
    rig.panel->showTournamentReward = false;
    rig.Open(GameData::RaceType::Tournament, 2, 300, true);
    rig.panel->Continue();
    rig.ads.Tick(0.1f);
    EXPECT_TRUE(rig.standings->gameObject()->activeSelf());
    EXPECT_FALSE(rig.panel->gameObject()->activeSelf());
}

TEST(RewardPanel, ALostCampaignRaceGoesToTheReplayRouteOnceWithoutTheStandings) {
    RewardPanelRig rig;
    rig.Open(GameData::RaceType::Campaign, 5, 50, false);
    rig.panel->claimbtn->Press();
    rig.ads.Tick(0.1f);
    EXPECT_FALSE(rig.standings->gameObject()->activeSelf());
    EXPECT_EQ(rig.Clicks("finish_reward", "full_result"), 0);
    // The replay took the result's one leave: nothing else leaves after it.
    EXPECT_FALSE(rig.result->TryLeave());
    // Both home buttons ask the result for its one leave. The replay already holds it, so neither
    // changes the screen nor logs a click.
    rig.standings->Home();
    rig.panel->Home();
    EXPECT_EQ(rig.Clicks("result_Campaign", "back_lobby"), 0);
}

TEST(RewardPanel, HomeFromEitherPanelLeavesOnce) {
    RewardPanelRig rig;
    rig.Open(GameData::RaceType::Campaign, 2, 80, true);
    rig.panel->Home();
    rig.panel->Home();
    // The standings' button goes through the same result as the panel's own, so the leave taken by
    // the first Home also blocks this one.
    rig.standings->homeBtn->Press();
    EXPECT_EQ(rig.Clicks("result_Campaign", "back_lobby"), 1);
    EXPECT_FALSE(rig.result->TryLeave());
}

TEST(RewardPanel, HomeWhileTheMultiplierIsPendingWaitsForTheClose) {
    const platform::AdUnitScript script = ScriptFor(Ad::RewardThenClose);
    RewardPanelRig rig(&script);
    rig.Open(GameData::RaceType::Campaign, 1, 100, true);
    const int before = rig.Coin();
    rig.panel->ClaimMultiplier();
    // The request to go home is kept rather than dropped: no click is logged half a second in,
    // with the ad still up, and exactly one after the close.
    rig.panel->Home();
    rig.ads.Tick(0.5f);
    EXPECT_EQ(rig.Clicks("result_Campaign", "back_lobby"), 0);
    rig.ads.Tick(4);
    EXPECT_EQ(rig.Clicks("result_Campaign", "back_lobby"), 1);
    // Waiting for the close means the reward is not lost by leaving: the 400 of the x5 zone still
    // arrives.
    EXPECT_EQ(rig.Coin() - before, 400);
}

TEST(RewardPanel, AWonSeasonFinaleShowsTheSeasonPanelWhichPaysOnce) {
    RewardPanelRig rig;
    // Set before Open, so that the panel already knows of the finale when it is shown.
    rig.playing->isSeasonLastMatch = true;
    rig.Open(GameData::RaceType::Campaign, 1, 500, true);
    ChapterCompletePanel* season = rig.panel->chapterCompletePanel.get();
    ASSERT_NE(season, nullptr);
    // On a won finale the claim opens the season panel, and opening it already gives the reward;
    // the button on it only leads on.
    rig.panel->Claim();
    rig.ads.Tick(0.1f);
    EXPECT_TRUE(season->gameObject()->activeSelf());
    EXPECT_TRUE(season->rewardGiven());
    EXPECT_TRUE(static_cast<bool>(season->onNextSeason));
    // Shown again (the claim pressed after the standings' back): no second reward.
    const int coin = rig.Coin();
    // A copy taken by value, so a decal added by the second Show would be noticed. Cash and decals
    // are both compared because the reward can be either.
    const auto decals = rig.data->GetBestPurchaseMotorbike() ? rig.data->GetBestPurchaseMotorbike()->decals : std::vector<int>{};
    season->Show();
    EXPECT_EQ(rig.Coin(), coin);
    if (rig.data->GetBestPurchaseMotorbike()) {
        EXPECT_EQ(rig.data->GetBestPurchaseMotorbike()->decals, decals);
    }
    // Pressed twice to show that the way to the next season is taken once, with one click logged
    // here and one by the result it calls.
    season->toNewSeasonBtn->Press();
    season->toNewSeasonBtn->Press();
    EXPECT_EQ(rig.Clicks("season_complete", "to_next_season"), 1);
    EXPECT_EQ(rig.Clicks("result_Campaign", "next_level"), 1);
}

TEST(RewardPanel, TheButtonsOfBothPanelsLandThroughTheInputPath) {
    const platform::AdUnitScript script = ScriptFor(Ad::RewardThenClose);
    RewardPanelRig rig(&script);
    rig.Open(GameData::RaceType::Campaign, 2, 300, true);
    // The driver finds a button by its path and presses it through the input system, so a covered
    // or inactive button fails here, where calling Press on the component would pass.
    engine::testing::UIDriver ui(rig.ads.world);
    const auto pressed = engine::testing::PressResult::Outcome::Pressed;
    EXPECT_EQ(ui.press("RewardPanel/Frame/NormalBottom/ClaimMultiplier").outcome, pressed);
    // A second press while the ad is up starts nothing.
    ui.press("RewardPanel/Frame/NormalBottom/ClaimMultiplier");
    rig.ads.Tick(4);
    EXPECT_EQ(rig.RewardShows(), 1);
    EXPECT_EQ(rig.panel->totalEarningStupidText->text, "TOTAL EARNINGS X5");
    // A campaign race offers the full result once the panel has appeared.
    rig.ads.Tick(2);
    // The press in the message after << is evaluated only if the comparison fails, so a passing
    // run presses the button once.
    EXPECT_EQ(ui.press("RewardPanel/FullResult").outcome, pressed) << ui.press("RewardPanel/FullResult").describe();
    EXPECT_TRUE(rig.standings->gameObject()->activeSelf());
    rig.ads.Tick(2);  // the climb, then the back button slides in
    // The standings write the multiplied cash without a separator: 5 x 300 is "1500" here, where
    // the reward panel would show "1,500".
    EXPECT_EQ(ui.text("LeaderboardPanel/LeaderboardView/Viewport/Content/PlayerTag/Cash"), "1500");
    // After the climb both ways on are open: the next step and back to the reward panel.
    EXPECT_EQ(ui.check("LeaderboardPanel/Buttons/Next").outcome, pressed) << ui.check("LeaderboardPanel/Buttons/Next").describe();
    EXPECT_EQ(ui.text("LeaderboardPanel/Buttons/Next"), "NEXT MAP");
    EXPECT_EQ(ui.press("LeaderboardPanel/HideGO/Hide").outcome, pressed) << ui.press("LeaderboardPanel/HideGO/Hide").describe();
    EXPECT_TRUE(rig.panel->gameObject()->activeSelf());
    // The claim button now sits in the other bottom row, since the paid multiplier has replaced
    // the normal one.
    EXPECT_EQ(ui.press("RewardPanel/Frame/ClaimRewardBottom/Claim").outcome, pressed);
    rig.ads.Tick(0.1f);
    EXPECT_FALSE(rig.result->TryLeave());  // the claim led on to the next level
}

TEST(RewardPanel, CheckNewMotorMarksTheBikesTheUnlockedLevelBrings) {
    RewardPanelRig rig;
    auto* vesk = engine::GameObject::Create("VeskManager")->AddComponent<VeskManager>();
    // The check leaves the bike to show in the manager's motoIDShow, so the global instance has to
    // point at this one first.
    VeskManager::Instance = vesk;
    std::vector<MotorbikeData>& bikes = rig.data->motorbikeDatas;
    // bikes refers to the live catalogue, so its original content is copied here and assigned back
    // at the end.
    const std::vector<MotorbikeData> saved = bikes;
    ASSERT_GE(bikes.size(), 6u);
    // Levels in catalogue order; the walk stops at the first bike beyond the unlocked level, so the
    // sixth bike, out of order at level 4, is not reached.
    const int levels[] = {0, 2, 4, 4, 6, 4};
    for (std::size_t i = 0; i < bikes.size(); ++i) {
        // Bikes after the sixth get level 50, far beyond the unlocked level, so the size of the
        // real catalogue does not affect the result.
        bikes[i].level = i < 6 ? levels[i] : 50;
        bikes[i].newProduct = false;
    }
    rig.data->numLevelUnlock = 4;
    rig.panel->CheckNewMotor();
    EXPECT_TRUE(rig.panel->isNewProductAvailable);
    EXPECT_EQ(vesk->motoIDShow, bikes[2].ID);
    // Only bikes whose level equals the unlocked 4 are marked: those at 0 and 2 came earlier, and
    // the one at 6 ends the walk. The first marked bike is the one to show.
    for (std::size_t i = 0; i < bikes.size(); ++i) EXPECT_EQ(bikes[i].newProduct, i == 2 || i == 3) << i;
    // Asked again, the bikes already marked are not news.
    rig.panel->isNewProductAvailable = false;
    // With both bikes already marked the second call finds nothing new: the flag stays down and
    // the bike to show goes back to -1.
    rig.panel->CheckNewMotor();
    EXPECT_FALSE(rig.panel->isNewProductAvailable);
    EXPECT_EQ(vesk->motoIDShow, -1);
    bikes = saved;
}

// ---- lucky cards ----------------------------------------------------------------------------------

TEST(RewardPanel, LuckyCardsAreOfferedAfterSomeWonCampaignRacesOnly) {
    // The start level comes from the configuration, so the cases count from it. The start itself
    // and seven levels on are offered, while three on and one before are not.
    const int start = RemoteConfigControl::LUCKY_CARD_START();
    struct Case {
        const char* name;
        GameData::RaceType type;
        int place, unlockedAfterStart;
        bool replay, force, offered;
    } const cases[] = {
        {"campaign win at the start", GameData::RaceType::Campaign, 1, 0, false, false, true},
        {"seven levels later", GameData::RaceType::Campaign, 3, 7, false, false, true},
        {"between", GameData::RaceType::Campaign, 1, 3, false, false, false},
        {"before the start", GameData::RaceType::Campaign, 1, -1, false, false, false},
        {"a loss", GameData::RaceType::Campaign, 4, 0, false, false, false},
        {"a replay", GameData::RaceType::Campaign, 1, 0, true, false, false},
        {"a tournament", GameData::RaceType::Tournament, 1, 0, false, false, false},
        {"forced from the console", GameData::RaceType::Tournament, 6, 3, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardPanelRig rig;
        engine::GameObject* cards = engine::GameObject::Create(RewardPanel::LUCKY_CARD_PANEL_NAME, rig.finish->transform());
        // Created by name and inactive before the panel opens, because the offer is decided as the
        // panel appears.
        cards->SetActive(false);
        rig.playing->isReplay = c.replay;
        rig.data->numLevelUnlock = start + c.unlockedAfterStart;
        // The console switch overrides the other conditions: its row is a replayed tournament,
        // lost in sixth place, and is still offered the cards.
        VorZoreClass::forceShowLootbox = c.force;
        rig.Open(c.type, c.place, 100, c.place <= 3);
        EXPECT_EQ(cards->activeSelf(), c.offered);
        // At most once per panel: shown again after the standings, the panel leaves the cards hidden.
        cards->SetActive(false);
        // Switching the panel off and on repeats what the way back from the standings does. The
        // cards must stay hidden, even in the forced row.
        rig.panel->gameObject()->SetActive(false);
        rig.panel->gameObject()->SetActive(true);
        EXPECT_FALSE(cards->activeSelf());
    }
}

// ---- the season reward ----------------------------------------------------------------------------

class SeasonReward : public ::testing::Test {
protected:
    void SetUp() override {
        Vor::PlayerPrefs::Restart();
        data = GameData::instance();
        savedBikes = data->_purchaseMotorbikes;
        savedStores = data->_decalStoreDatas;
        playing = GamePlaying::instance();
        savedReal = playing->realRaceData;
        // The cash alternative is the first-place reward of the race in progress, so the tests
        // expect exactly 1500.
        level.reward1PositionCoin = 1500;
        // Points the shared race at a member of this fixture. TearDown has to put the old one back
        // before the fixture is destroyed, or the pointer would outlive its target.
        playing->realRaceData = &level;
        engine::GameObject* go = engine::GameObject::Create("ChapterCompletePanel");
        // Inactive while the parts it writes to are attached by hand; the tests then open it with
        // Show.
        go->SetActive(false);
        panel = go->AddComponent<ChapterCompletePanel>();
        panel->cashRewardGO = engine::GameObject::Create("Cash", go->transform());
        panel->decalRewardGO = engine::GameObject::Create("Decal", go->transform());
        panel->cashText = engine::UIFactory::NewText("CashText", go->transform(), engine::UIPlace::Fill(), "");
        panel->decalImg = engine::UIFactory::NewImage("DecalImg", go->transform(), engine::UIPlace::Fill());
    }
    void TearDown() override {
        data->_purchaseMotorbikes = savedBikes;
        data->_decalStoreDatas = savedStores;
        playing->realRaceData = savedReal;
    }
    // One owned bike with these decals, whose store sells `storeSize` decals (none: no store).
    GameData::PurchaseMotorbike& Own(std::vector<int> decals, int storeSize) {
        const int id = data->motorbikeDatas.front().ID;
        data->_purchaseMotorbikes.assign(1, GameData::PurchaseMotorbike(id));
        data->_purchaseMotorbikes[0].decals = std::move(decals);
        data->_decalStoreDatas.clear();
        if (storeSize > 0) {
            GameData::DecalStoreData store;
            store.bikeID = id;
            // A decal's number is its place in the store list, so decal 1 has the banner
            // "banner1". A store of three sells decals 0 to 2.
            for (int i = 0; i < storeSize; ++i) store.storeDatas.push_back({"icon" + std::to_string(i), "banner" + std::to_string(i), 100});
            data->_decalStoreDatas.push_back(store);
        }
        return data->_purchaseMotorbikes[0];
    }

    engine::testing::TestWorld world;
    GameData* data = nullptr;
    GamePlaying* playing = nullptr;
    ChapterCompletePanel* panel = nullptr;
    GameData::CampaignData level;
    std::vector<GameData::PurchaseMotorbike> savedBikes;
    std::vector<GameData::DecalStoreData> savedStores;
    GamePlaying::ChosenRace savedReal;
};

TEST_F(SeasonReward, TheLowestMissingDecalElseTheFirstPlaceCash) {
    struct Case {
        const char* name;
        std::vector<int> owned;
        int storeSize;
        int decal;  // -1: the cash
    } const cases[] = {
        {"a new bike gets decal 1", {0}, 3, 1},
        {"decal 1 owned: decal 2", {0, 1}, 3, 2},
        {"only decal 2 owned: decal 1", {0, 2}, 3, 1},
        {"every decal of a small store owned: cash", {0, 1, 2}, 3, -1},
        {"decals 0 to 2 of a larger store owned: decal 3", {0, 1, 2}, 5, 3},
        {"no store: cash", {0}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::PurchaseMotorbike& bike = Own(c.owned, c.storeSize);
        // Decals the model cannot show are never given: the store decides when there is no model at hand.
        const int model = data->DecalCountOf(bike);
        const int expected = c.decal >= 0 && c.decal < model ? c.decal : -1;
        EXPECT_EQ(ChapterCompletePanel::SeasonRewardDecal(*data, bike), expected);
    }
}

TEST_F(SeasonReward, ShowingPaysTheDecalOrTheCashOnce) {
    testsupport::AnalyticsCapture analytics(world);
    // All three decals of the store are owned, which leaves the cash as the reward.
    Own({0, 1, 2}, 3);
    const int before = data->coin.value();
    panel->Show();
    // The second Show must pay nothing more: the cash rises by 1500 and not 3000, and one cash
    // event is logged.
    panel->Show();
    EXPECT_EQ(data->coin.value() - before, 1500);
    EXPECT_TRUE(panel->cashRewardGO->activeSelf());
    EXPECT_FALSE(panel->decalRewardGO->activeSelf());
    EXPECT_EQ(panel->cashText->text, "1,500");
    int cashEvents = 0;
    for (const auto& e : analytics.EventTexts())
        if (e.rfind("cash|type=_in|position=get_season_complete_reward", 0) == 0) ++cashEvents;
    EXPECT_EQ(cashEvents, 1);
}

TEST_F(SeasonReward, ABikeWithADecalLeftGetsItInsteadOfCash) {
    GameData::PurchaseMotorbike& bike = Own({0}, 3);
    // With fewer than two decals on the model decal 1 cannot be given and the reward would be
    // cash, so there is nothing to test.
    if (data->DecalCountOf(bike) < 2) GTEST_SKIP() << "the first bike shows no decals";
    const int before = data->coin.value();
    panel->Show();
    EXPECT_EQ(data->coin.value(), before);
    // Read again from the game data, to show that the decal was added to the stored bike.
    EXPECT_TRUE(data->_purchaseMotorbikes[0].ContainsDecal(1));
    EXPECT_TRUE(panel->decalRewardGO->activeSelf());
    // Asserted because the sprite's name is read next.
    ASSERT_NE(panel->decalImg->sprite, nullptr);
    EXPECT_EQ(panel->decalImg->sprite->name(), "banner1");
}

TEST_F(SeasonReward, NoOwnedBikePaysTheCash) {
    // With no bike owned there is nothing to put a decal on, and Show must get by without a best
    // bike.
    data->_purchaseMotorbikes.clear();
    const int before = data->coin.value();
    panel->Show();
    EXPECT_EQ(data->coin.value() - before, 1500);
}

}  // namespace
