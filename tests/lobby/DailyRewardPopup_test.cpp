// The daily reward calendar on a clock the test sets: the week of claims through the popup's own
// buttons (free, doubled, bought early), the countdown over midnight, one store write per claim, a
// day's item the player owns already, and the close with its rating prompt.
#include "RewardsFixture.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "lobby/RateGamePopup.h"

#include <functional>

namespace {

using namespace rewardtest;

const std::string kPopup = "Popup Daily Reward";
const std::string kClaim = kPopup + "/Frame/Claim";
const std::string kDouble = kPopup + "/Frame/ClaimX2";
const std::string kExtra = kPopup + "/Frame/ExtraReward/ExtraButton";

TEST(DailyRewardTable, TheSevenDaysAndNothingAfter) {
    const int cash[] = {0, 2000, 2500, 3000, 4000, 4500, 5000, 6000, 0};
    for (int day = 0; day <= 8; ++day) {
        const DailyRewardPopup::Reward r = DailyRewardPopup::GetRewards(day);
        EXPECT_EQ(r.cash, cash[day]) << day;
        EXPECT_EQ(r.diamond, 0);
    }
    EXPECT_EQ(DailyRewardPopup::GetRewards(2).helmetID, 13);
    EXPECT_EQ(DailyRewardPopup::GetRewards(3).suitID, 14);
    EXPECT_EQ(DailyRewardPopup::GetRewards(4).motoID, 4);
    EXPECT_EQ(DailyRewardPopup::GetRewards(5).helmetID, 19);
    EXPECT_EQ(DailyRewardPopup::GetRewards(6).suitID, 20);
    EXPECT_EQ(DailyRewardPopup::GetRewards(7).motoID, 6);
}

TEST(DailyRewardTable, TheCountdownNeverReadsZero) {
    EXPECT_EQ(DailyRewardPopup::CountdownText(0, 0, 0), "24H 00M 01S");
    EXPECT_EQ(DailyRewardPopup::CountdownText(23, 59, 59), "00H 00M 02S");
    EXPECT_EQ(DailyRewardPopup::CountdownText(12, 30, 15), "11H 29M 46S");
}

// One step of the week: what the player does, then what the calendar shows.
struct Step {
    const char* name;
    std::function<void(RewardsRig&)> act;
    int index;          // receiveRewardIndex afterwards
    int cash;           // cash gained by the step
    bool claimShown;    // CLAIM and x2 on offer
    bool extraShown;    // EXTRA REWARD on offer...
    bool extraEnabled;  // ...and buyable
    const char* countdown = nullptr;
};

void PressAndWatch(RewardsRig& rig, const std::string& path) {
    EXPECT_TRUE(rig.Press(path));
    rig.ads.Tick(5);  // an ad, when the button asks for one, loads and plays out
}

TEST(DailyRewardCalendar, AWeekOfClaimsOnTheClock) {
    RewardsRig rig;
    rig.OpenDaily();
    auto at = [](int day, int h, int m, int s) {
        return [=](RewardsRig& r) {
            r.SetTime(2026, 6, day, h, m, s);
            r.ads.Tick(0.1f);
        };
    };
    auto press = [](const std::string& path) { return [path](RewardsRig& r) { PressAndWatch(r, path); }; };
    const Step steps[] = {
        {"first start", [](RewardsRig&) {}, -1, 0, true, false, false},
        {"claim day 1", press(kClaim), 0, 2000, false, true, true},
        {"a second claim the same day is not offered", [](RewardsRig& r) { EXPECT_FALSE(r.Press(kClaim)); }, 0, 0, false,
         true, true},
        {"first extra bought", press(kExtra), 0, 0, true, false, false},
        {"day 2 doubled: the cash twice, the helmet once", press(kDouble), 1, 5000, false, true, true},
        {"second extra bought", press(kExtra), 1, 0, true, false, false},
        {"day 3", press(kClaim), 2, 3000, false, true, false},
        {"23:59:59", at(15, 23, 59, 59), 2, 0, false, true, false, "00H 00M 02S"},
        {"midnight opens the next day", at(16, 0, 0, 0), 2, 0, true, false, false, "24H 00M 01S"},
        // The extras bought count until the game next starts on another day.
        {"day 4 pays the bike", press(kClaim), 3, 4000, false, true, false},
        {"day 5", [&](RewardsRig& r) { at(17, 9, 0, 0)(r), PressAndWatch(r, kClaim); }, 4, 4500, false, true, false},
        {"day 6", [&](RewardsRig& r) { at(18, 9, 0, 0)(r), PressAndWatch(r, kClaim); }, 5, 5000, false, true, false},
        {"day 7, the last", [&](RewardsRig& r) { at(19, 9, 0, 0)(r), PressAndWatch(r, kDouble); }, 6, 12000, false, false,
         false},
        {"the day after the week offers nothing", at(20, 9, 0, 0), 6, 0, false, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = rig.Coin();
        step.act(rig);
        EXPECT_EQ(rig.data->receiveRewardIndex, step.index);
        EXPECT_EQ(rig.Coin() - before, step.cash);
        EXPECT_EQ(rig.Shown(kClaim), step.claimShown);
        EXPECT_EQ(rig.Shown(kDouble), step.claimShown);
        EXPECT_EQ(rig.Shown(kExtra), step.extraShown);
        if (step.extraShown) {
            EXPECT_EQ(static_cast<bool>(rig.ui.check(kExtra)), step.extraEnabled);
        }
        if (step.countdown) {
            EXPECT_EQ(rig.ui.text(kPopup + "/Frame/CountDown"), step.countdown);
        }
        // Claimed days are grey and ticked; the day to claim is lit.
        for (int k = 0; k < DailyRewardPopup::DAY_COUNT; ++k) {
            DailyBonusFrame* tile = rig.daily->frames[static_cast<std::size_t>(k)].get();
            EXPECT_EQ(tile->grayGO->activeSelf(), k <= step.index) << k;
            EXPECT_EQ(tile->selectedObject->activeSelf(), step.claimShown && k == step.index + 1) << k;
        }
    }
    for (int helmet : {13, 19}) EXPECT_TRUE(rig.data->ContainsPurchaseHelmet(helmet)) << helmet;
    for (int suit : {14, 20}) EXPECT_TRUE(rig.data->ContainsPurchaseSuit(suit)) << suit;
    for (int position : {4, 6}) EXPECT_TRUE(rig.data->ContainsPurchaseMotorbike(rig.data->motorbikeDatas[position].ID));
    EXPECT_EQ(rig.Count("cash|type=_in|position=claim_daily_reward_ads"), 2);
    EXPECT_EQ(rig.Count("cash|type=_in|position=claim_daily_reward|"), 5);
    EXPECT_EQ(rig.RewardShows(), 4);
}

TEST(DailyRewardCalendar, AClaimIsOneStoreWriteAndSurvivesAKill) {
    RewardsRig rig;
    rig.data->receiveRewardIndex = 2;  // days 1 to 3 claimed on earlier days
    rig.data->dailyRewardLastDay = 100;
    rig.data->SaveData();
    rig.OpenDaily();
    const int before = rig.Coin();
    const int writes = Vor::PlayerPrefs::fileWriteCount();
    EXPECT_TRUE(rig.Press(kClaim));
    EXPECT_EQ(Vor::PlayerPrefs::fileWriteCount() - writes, 1);
    // The game is killed here: the next start reads what the file holds.
    Vor::PlayerPrefs::Restart();
    rig.data->Load();
    EXPECT_EQ(rig.data->receiveRewardIndex, 3);
    EXPECT_EQ(rig.Coin(), before + 4000);
    EXPECT_TRUE(rig.data->ContainsPurchaseMotorbike(rig.data->motorbikeDatas[4].ID));
    EXPECT_FALSE(rig.data->IsDailyRewardAvailable());
}

TEST(DailyRewardCalendar, ABikeBoughtBeforeItsDayKeepsItsUpgradesAndOnlyTheCashPays) {
    RewardsRig rig;
    const int bikeID = rig.data->motorbikeDatas[4].ID;
    rig.data->AddPurchaseMotorbike(bikeID);
    rig.data->GetPurchaseMotorbike(bikeID)->upgradeSpeedLevel = 3;
    rig.data->SavePurchaseMotorbikes();
    rig.data->receiveRewardIndex = 2;
    rig.data->dailyRewardLastDay = 100;
    rig.OpenDaily();
    const int before = rig.Coin();
    EXPECT_TRUE(rig.Press(kDouble));
    rig.ads.Tick(3);
    EXPECT_EQ(rig.Coin() - before, 8000);
    int copies = 0;
    for (const auto& bike : rig.data->_purchaseMotorbikes) copies += bike.ID == bikeID ? 1 : 0;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(rig.data->GetPurchaseMotorbike(bikeID)->upgradeSpeedLevel, 3);
    EXPECT_EQ(rig.data->receiveRewardIndex, 3);
}

TEST(DailyRewardCalendar, AFreeClaimDuringTheDoublingAdNeverPaysTwoDays) {
    RewardsRig rig;
    rig.OpenDaily();
    const int before = rig.Coin();
    EXPECT_TRUE(rig.Press(kDouble));
    // While the ad runs the claim buttons take no presses.
    EXPECT_TRUE(rig.daily->requestPending());
    EXPECT_FALSE(rig.daily->buttonClaim->interactable);
    rig.daily->ReceiveReward(1);  // a free claim reaching the popup anyway is refused
    rig.ads.Tick(5);
    EXPECT_EQ(rig.data->receiveRewardIndex, 0);
    EXPECT_EQ(rig.Coin() - before, 4000);  // day 1 once, doubled
    EXPECT_TRUE(rig.daily->buttonClaim->interactable == false || !rig.daily->buttonClaim->gameObject()->activeSelf());
    // With the claim taken, a late second reward of the same kind pays nothing.
    rig.daily->ReceiveReward(2);
    rig.ads.Tick(5);
    EXPECT_EQ(rig.data->receiveRewardIndex, 0);
    EXPECT_EQ(rig.Coin() - before, 4000);
}

TEST(DailyRewardCalendar, HidingTwiceFadesOnceAndAsksForARatingOnce) {
    RewardsRig rig;
    rig.data->isRated = false;
    rig.data->totalDayOnline = 1;
    rig.data->session = 3;
    ASSERT_TRUE(RateGamePopup::IsDueAfterDailyReward(*rig.data));
    rig.OpenDaily();
    rig.daily->Hide();
    rig.daily->Hide();
    rig.ads.Tick(1);
    EXPECT_FALSE(rig.daily->gameObject()->activeSelf());
    int prompts = 0;
    for (RateGamePopup* p : engine::FindObjectsOfType<RateGamePopup>(true)) prompts += p->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(prompts, 1);
    for (RateGamePopup* p : engine::FindObjectsOfType<RateGamePopup>(true)) p->Close();
    // Opened again, it closes again.
    rig.OpenDaily();
    EXPECT_TRUE(rig.Press(kPopup + "/Frame/Close"));
    rig.ads.Tick(1);
    EXPECT_FALSE(rig.daily->gameObject()->activeSelf());
}

}  // namespace
