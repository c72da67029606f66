// The lucky cards and the loot box: the item a won card gives, the cash tables, the order of the
// rewards whatever card is tapped, one turn per card, the free turn only first, the closing buttons
// while a card turns, a panel hidden mid-turn, the loot box's three-decal rule; and one table of ad
// outcomes run over every rewarded flow of the daily reward, the cards and the chests.
#include "RewardsFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <functional>
#include <set>

namespace {

using namespace rewardtest;

const std::string kCards = "LuckyCardPanel/Cards/";

// Paths number the cards from 1 while luckyCards starts at 0, so Card(3) presses luckyCards[2].
std::string Card(int i) { return kCards + "Card" + std::to_string(i) + "/Buttons/Turn"; }
// Chests follow the same numbering: Chest(1) is boxes[0].
std::string Chest(int i) { return "LootBoxPanel/Chests/Chest" + std::to_string(i) + "/OpenButton/Open"; }

// Advances the rig one frame at a time until done() holds or the time is up. The condition is
// tested before each tick, so one that already holds costs no time, and once more at the end, so
// one that comes true in the last frame still counts. The frame time must be above zero or the
// loop would not end.
bool StepUntil(RewardsRig& rig, const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += rig.ads.world.frameTime()) {
        if (done()) return true;
        rig.ads.Tick(rig.ads.world.frameTime());
    }
    return done();
}

// ---- the item -------------------------------------------------------------------------------------

TEST(LuckyItem, TheLowestDecalTheBestBikeLacksThenItsSuitsThenItsHelmets) {
    RewardsRig rig;
    GameData* data = rig.data;
    GameData::PurchaseMotorbike* bike = data->GetPurchaseMotorbike(0);
    ASSERT_NE(bike, nullptr);
    // A decal counts only if the shop sells it and the bike can wear it, hence the smaller of the
    // two numbers. At least four are needed because one row owns decals 0 to 2 and expects decal
    // 3.
    const int wearable = std::min(data->GetDecalStoreData(0)->StoreSize(), data->DecalCountOf(*bike));
    ASSERT_GE(wearable, 4);
    std::vector<int> all;
    for (int d = 0; d < wearable; ++d) all.push_back(d);
    // The rows depend on their order. Decals and shops are set anew for each row, but suits and
    // helmets once bought stay bought. The row expecting suit 1 must therefore come before the one
    // that buys it, and the last row finds suit 1 owned already and adds only 2 and 3.
    struct Case {
        const char* name;
        std::vector<int> decals;
        std::vector<int> suits, helmets;  // owned besides the defaults
        bool noDecalStore;
        CardType type;
        int item;
    } const cases[] = {
        {"a new bike", {0}, {}, {}, false, CardType::DECAL, 1},
        {"decal 1 owned", {0, 1}, {}, {}, false, CardType::DECAL, 2},
        {"decals 1 and 2 owned: the next, not an owned one", {0, 1, 2}, {}, {}, false, CardType::DECAL, 3},
        {"a gap is filled first", {0, 2}, {}, {}, false, CardType::DECAL, 1},
        {"no decal store: no decal", {0}, {}, {}, true, CardType::SUIT, 1},
        {"every decal it can wear: a suit of its group", all, {}, {}, false, CardType::SUIT, 1},
        {"owned suits are skipped", all, {1}, {}, false, CardType::SUIT, 2},
        {"every suit owned: a helmet", all, {1, 2, 3}, {}, false, CardType::HELMET, 1},
    };
    // One row removes the shop of bike 0, so a copy is kept and put back at the start of each
    // pass.
    const std::vector<GameData::DecalStoreData> stores = data->_decalStoreDatas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bike = data->GetPurchaseMotorbike(0);
        bike->decals = c.decals;
        for (int s : c.suits)
            if (!data->ContainsPurchaseSuit(s)) data->AddPurchaseSuit(s);
        for (int h : c.helmets)
            if (!data->ContainsPurchaseHelmet(h)) data->AddPurchaseHelmet(h);
        data->_decalStoreDatas = stores;
        // Only the entries of bike 0 go. The bike still lacks decal 1, yet with no shop to take it
        // from the choice moves on to suit 1.
        if (c.noDecalStore) std::erase_if(data->_decalStoreDatas, [](const auto& s) { return s.bikeID == 0; });
        LuckyCardReward item;
        ASSERT_TRUE(LuckyCardPanel::ChooseItem(*data, item));
        EXPECT_EQ(item.type, c.type);
        EXPECT_EQ(item.itemID, c.item);
        if (c.type == CardType::DECAL) {
            EXPECT_EQ(item.bike, 0);
        }
    }
    // Suits and helmets of the group all owned: the bike yields nothing, and neither does the panel.
    data->_decalStoreDatas = stores;
    data->GetPurchaseMotorbike(0)->decals = all;
    // Suits 1 to 3 are still owned from the last row, so these helmets complete the group.
    // ChooseItem then has nothing to return, and a panel opened in that state ends up inactive
    // instead of showing cards without an item.
    for (int h : {1, 2, 3}) data->AddPurchaseHelmet(h);
    LuckyCardReward none;
    EXPECT_FALSE(LuckyCardPanel::ChooseItem(*data, none));
    LuckyCardPanel* panel = rig.OpenLuckyCards();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST(LuckyItem, TheHighestOwnedBikeIsAskedFirst) {
    RewardsRig rig;
    // Bike 0 also lacks its decal 1, so both bikes could supply one. Getting bike 2 shows that the
    // higher id is preferred, not merely that some bike qualified.
    rig.data->AddPurchaseMotorbike(2);
    LuckyCardReward item;
    ASSERT_TRUE(LuckyCardPanel::ChooseItem(*rig.data, item));
    EXPECT_EQ(item.type, CardType::DECAL);
    EXPECT_EQ(item.bike, 2);
    EXPECT_EQ(item.itemID, 1);
}

TEST(LuckyCash, TheTablesFollowTheCampaignSevenLevelsAStep) {
    RewardsRig rig;
    const int S = RemoteConfigControl::LUCKY_CARD_START();
    // Pairs of levels past the start and the expected step. The step is the offset divided by 7,
    // rounded down and held between 0 and 6: 6 gives 0, 7 gives 1, 42 gives 6, 70 would give 10
    // but stops at 6, and -5 gives 0.
    const std::pair<int, int> cases[] = {{0, 0}, {6, 0}, {7, 1}, {42, 6}, {70, 6}, {-5, 0}};
    for (auto [k, step] : cases) {
        rig.data->numLevelUnlock = S + k;
        EXPECT_EQ(LuckyCardPanel::CashStep(), step) << k;
    }
    // The level has to be set before the panel opens, since the amounts follow from it. Offset 42
    // is the first to reach the last step; at offset 0 the card tests are paid 240 and 1000
    // instead.
    rig.data->numLevelUnlock = S + 42;
    LuckyCardPanel* panel = rig.OpenLuckyCards();
    EXPECT_EQ(panel->REWARD_POOL[0].amount, 2760);
    EXPECT_EQ(panel->REWARD_POOL[1].amount, 3000);
}

// ---- the cards ------------------------------------------------------------------------------------

class LuckyCards : public ::testing::Test {
protected:
    // Offset 0 from the starting level selects cash step 0, on which the amounts in these tests
    // rest. If the panel does not open, the fatal assertion keeps gtest from running the test body
    // with an unusable panel.
    void SetUp() override {
        rig.data->numLevelUnlock = RemoteConfigControl::LUCKY_CARD_START();
        panel = rig.OpenLuckyCards();
        ASSERT_TRUE(panel->gameObject()->activeSelf());
    }
    // Takes card numbers from 1, as Card() does. RewardOf below uses the same numbering, and its
    // result means something only after that card has been turned, because rewards go by the order
    // of turning and not by the card's place.
    bool Turned(int i) { return panel->luckyCards[static_cast<std::size_t>(i - 1)]->isFlipped; }
    const LuckyCardReward& RewardOf(int i) { return panel->luckyCards[static_cast<std::size_t>(i - 1)]->reward; }
    RewardsRig rig;
    LuckyCardPanel* panel = nullptr;
};

TEST_F(LuckyCards, TheCardTappedFirstPaysTheFreeCashThenTheQueueInOrder) {
    // Copies are taken before any card turns, so the later comparisons do not depend on what
    // happens to the queue. Cards 3, 1 and 2 are turned in that order and should receive rewards
    // 0, 1 and 2.
    const LuckyCardReward second = panel->rewards[1], third = panel->rewards[2];
    const int before = rig.Coin();
    EXPECT_TRUE(rig.Press(Card(3)));
    EXPECT_TRUE(StepUntil(rig, [&] { return panel->paidCount() == 1; }, 5));
    EXPECT_EQ(RewardOf(3).type, CardType::CASH);
    EXPECT_EQ(RewardOf(3).amount, 240);
    EXPECT_EQ(rig.Coin() - before, 240);
    // The closing bar ends the position name, so an event for lucky_card_reward_ad is not counted
    // here.
    EXPECT_EQ(rig.Count("cash|type=_in|position=lucky_card_reward|"), 1);
    // The other two now ask for an ad each and pay the rest of the queue in its order.
    EXPECT_TRUE(panel->luckyCards[0]->adsButtonGO->activeSelf());
    EXPECT_FALSE(panel->luckyCards[0]->freeButtonGO->activeSelf());
    rig.ads.Tick(3);
    EXPECT_TRUE(rig.Press(Card(1)));
    // The limit is 10 s rather than the 5 s of the free card because an ad has to run before this
    // one turns.
    EXPECT_TRUE(StepUntil(rig, [&] { return panel->paidCount() == 2; }, 10));
    EXPECT_EQ(RewardOf(1).type, second.type);
    rig.ads.Tick(3);
    EXPECT_TRUE(rig.Press(Card(2)));
    EXPECT_TRUE(StepUntil(rig, [&] { return panel->paidCount() == 3; }, 10));
    EXPECT_EQ(RewardOf(2).type, third.type);
    // 240 comes from the free card and 1000 from one of the two ad cards; the other ad card gives
    // the decal. The test compares types with the queue and so does not fix which of the two comes
    // first.
    EXPECT_EQ(rig.Coin() - before, 240 + 1000);
    EXPECT_EQ(rig.Count("cash|type=_in|position=lucky_card_reward_ad"), 1);
    EXPECT_TRUE(rig.data->ContainsMotorbikeDecal(0, 1));  // the item: the new bike's first decal
    EXPECT_EQ(rig.Count("unlock_decal"), 1);
    EXPECT_EQ(rig.RewardShows(), 2);
    // Every card has turned: nothing more is handed out.
    rig.ads.Tick(3);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(rig.Press(Card(i))) << i;
}

TEST_F(LuckyCards, TwoTapsInOneFrameTurnOneFreeCard) {
    // Calling the cards directly puts both clicks before any tick. The first click itself must use
    // up the free turn; if that waited until the card had turned, the second card would be free as
    // well.
    panel->luckyCards[0]->OnClickCard();
    panel->luckyCards[1]->OnClickCard();
    rig.ads.Tick(0.1f);
    EXPECT_TRUE(Turned(1));
    EXPECT_FALSE(Turned(2));  // not free any more: it asked for an ad instead
    EXPECT_TRUE(panel->requestPending());
    EXPECT_EQ(panel->turnedCount(), 1);
    EXPECT_EQ(RewardOf(1).amount, 240);
    // The ad it asked for turns it, with the queue's next reward, not the free one.
    rig.ads.Tick(10);
    EXPECT_TRUE(Turned(2));
    EXPECT_FALSE(RewardOf(2).free);
    EXPECT_EQ(panel->paidCount(), 2);
}

TEST_F(LuckyCards, TheClosingButtonsWaitForTheTurnAndLoseItFadesInAfterTheFirst) {
    EXPECT_FALSE(rig.Shown("LuckyCardPanel/LoseIt"));
    EXPECT_TRUE(rig.Press(Card(2)));
    rig.ads.Tick(1.5f);  // mid-turn
    EXPECT_TRUE(panel->anyTurning());
    EXPECT_FALSE(panel->claimBtn->gameObject()->activeSelf());
    // The button is already hidden, so calling Claim directly shows that the method itself refuses
    // to close the panel during a turn.
    panel->Claim();  // what a press would do, were the button there
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(StepUntil(rig, [&] { return panel->paidCount() == 1; }, 5));
    EXPECT_TRUE(panel->claimBtn->gameObject()->activeSelf());
    // Counted from the payment, LOSE IT cannot be pressed yet after 2 s but can after 3.5 s. The
    // lucky card entry in Flows() waits 3.5 s for the same reason.
    rig.ads.Tick(2.0f);
    EXPECT_FALSE(static_cast<bool>(rig.ui.check("LuckyCardPanel/LoseIt")));  // still fading in
    rig.ads.Tick(1.5f);
    EXPECT_TRUE(rig.Press("LuckyCardPanel/LoseIt"));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    int loseIt = 0;
    // An event counts if it starts with click_button, which is what rfind at position 0 tests, and
    // holds the position and the button name side by side. Other fields may stand between the two
    // parts.
    for (const auto& e : rig.analytics->EventTexts())
        if (e.rfind("click_button|", 0) == 0 && e.find("|position=lucky_card|button_name=lose_it") != std::string::npos) ++loseIt;
    EXPECT_EQ(loseIt, 1);
}

TEST_F(LuckyCards, ACardCaughtMidTurnByAHiddenPanelIsPaid) {
    const int before = rig.Coin();
    EXPECT_TRUE(rig.Press(Card(1)));
    rig.ads.Tick(1);
    // No tick follows, so the 240 has to be paid while the panel is being disabled. One second
    // into the turn the card has not paid by itself yet.
    panel->gameObject()->SetActive(false);  // the result leaves with the panel
    EXPECT_EQ(rig.Coin() - before, 240);
    EXPECT_EQ(panel->paidCount(), 1);
}

TEST_F(LuckyCards, WithoutItsOpeningThePanelStillLiftsTheBlocker) {
    panel->gameObject()->SetActive(false);
    // An empty controller has no opening animation whose end could lift the blocker. It is swapped
    // in while the panel is inactive, so that the next activation already runs without one.
    panel->animator->SetController(std::make_shared<engine::AnimatorController>());
    panel->gameObject()->SetActive(true);
    rig.ads.Tick(0.2f);
    EXPECT_FALSE(rig.lobby->manager->blocker->activeSelf());
    EXPECT_TRUE(rig.Press(Card(1)));
}

// ---- the loot box ---------------------------------------------------------------------------------

TEST(LootBox, OnlyAnIncompleteThreeDecalSetIsOffered) {
    RewardsRig rig;
    LootBoxPanel::LootBoxReward decal;
    EXPECT_FALSE(LootBoxPanel::ChooseDecal(*rig.data, decal));  // the authored shops sell six
    EXPECT_FALSE(rig.OpenLootBox()->gameObject()->activeSelf());
    rig.DecalStore(0, 3);
    // Each row gives the decals owned, whether one is offered and which. Owning 0 and 2 offers 1,
    // so a gap is filled first, and a complete set offers nothing.
    struct Case {
        std::vector<int> decals;
        bool offered;
        int decal;
    } const cases[] = {{{0}, true, 1}, {{0, 1}, true, 2}, {{0, 2}, true, 1}, {{0, 1, 2}, false, 0}};
    for (const Case& c : cases) {
        rig.data->GetPurchaseMotorbike(0)->decals = c.decals;
        EXPECT_EQ(LootBoxPanel::ChooseDecal(*rig.data, decal), c.offered) << c.decals.size();
        // The same variable serves all rows, so its content is compared only when a decal was
        // offered.
        if (c.offered) {
            EXPECT_EQ(decal.decal, c.decal);
        }
    }
    // With four decals on sale and one owned, three are missing, yet nothing is offered. The rule
    // therefore looks at the size of the shop, not at the number still missing.
    rig.DecalStore(0, 4);
    rig.data->GetPurchaseMotorbike(0)->decals = {0};
    EXPECT_FALSE(LootBoxPanel::ChooseDecal(*rig.data, decal));
}

TEST(LootBox, TheMiddleChestFirstPaysTheFreeCashAndTheChestsEachOpenOnce) {
    RewardsRig rig;
    // The shop must be cut to three decals before the panel opens; with the authored shops the
    // panel ends up inactive.
    rig.DecalStore(0, 3);
    LootBoxPanel* panel = rig.OpenLootBox();
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    const int before = rig.Coin();
    EXPECT_TRUE(rig.Press(Chest(2)));
    EXPECT_TRUE(panel->anyOpening());
    // The chest is still opening, so Close must not answer yet.
    EXPECT_FALSE(static_cast<bool>(rig.ui.check("LootBoxPanel/Close")));
    EXPECT_TRUE(StepUntil(rig, [&] { return panel->paidCount() == 1; }, 5));
    EXPECT_EQ(rig.Coin() - before, 250);
    EXPECT_EQ(rig.Count("cash|type=_in|position=chest_reward|"), 1);
    EXPECT_EQ(rig.ui.text("LootBoxPanel/Chests/Chest2/Cash"), "+250");
    EXPECT_FALSE(rig.Press(Chest(2)));  // opened: its button has gone
    rig.ads.Tick(3);
    for (int i : {1, 3}) {
        EXPECT_TRUE(rig.Press(Chest(i)));
        // One chest has paid before this loop, so the count should reach 2 after chest 1 and 3
        // after chest 3.
        EXPECT_TRUE(StepUntil(rig, [&] { return panel->paidCount() == (i == 1 ? 2 : 3); }, 10)) << i;
        rig.ads.Tick(3);
    }
    // 250 from the free chest and 1000 from one of the ad chests make 1250. The remaining chest
    // gives decal 1 of bike 0.
    EXPECT_EQ(rig.Coin() - before, 1250);
    EXPECT_TRUE(rig.data->ContainsMotorbikeDecal(0, 1));
    EXPECT_EQ(rig.Count("cash|type=_in|position=chest_reward_ad"), 1);
    EXPECT_TRUE(rig.Press("LootBoxPanel/Close"));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST(LootBox, AChestMissingItsAnimationsStillOpensAndPays) {
    RewardsRig rig;
    rig.DecalStore(0, 3);
    LootBoxPanel* panel = rig.OpenLootBox();
    LootBoxUI* chest = panel->boxes[0].get();
    // With no animation there is no end of one to wait for. The chest must still both pay and stop
    // counting as opening within 2 s, or Close would stay blocked.
    chest->skeletonAnimation->animations.clear();  // art without its opening and final animations
    const int before = rig.Coin();
    EXPECT_TRUE(rig.Press(Chest(1)));
    EXPECT_TRUE(StepUntil(rig, [&] { return panel->paidCount() == 1 && !panel->anyOpening(); }, 2));
    EXPECT_EQ(rig.Coin() - before, 250);
}

// ---- one table of ad outcomes over every rewarded flow --------------------------------------------

struct Flow {
    const char* name;
    // Every function takes the rig as an argument because the table is run against a new rig for
    // each outcome.
    std::function<void(RewardsRig&)> prepare;  // open it and take what is free
    std::string adButton;
    std::string closeButton;
    std::function<bool(RewardsRig&)> busy;     // a request or a turn is under way
    std::function<bool(RewardsRig&)> turning;  // when the close is pressed in the "close while it turns" case
    std::function<int(RewardsRig&)> grants;    // rewards bought with an ad, paid so far
};

const char* kDailyPopup = "Popup Daily Reward/Frame/";

std::vector<Flow> Flows() {
    // The panels are looked up at each call, since they belong to whichever rig is current and do
    // not exist when this table is made. The search must also find a panel that has been closed,
    // because grants and busy are read after closing.
    auto lucky = [](RewardsRig&) { return engine::FindObjectOfType<LuckyCardPanel>(true); };
    auto chests = [](RewardsRig&) { return engine::FindObjectOfType<LootBoxPanel>(true); };
    // Each grants function leaves out what was free: the cards and chests subtract the one turned
    // in prepare. For the doubled daily reward, receiveRewardIndex is -1 before any claim and 0
    // after the first, so adding 1 gives the number of claims.
    return {
        {"daily doubled", [](RewardsRig& r) { r.OpenDaily(); }, std::string(kDailyPopup) + "ClaimX2",
         std::string(kDailyPopup) + "Close", [](RewardsRig& r) { return r.daily->requestPending(); },
         [](RewardsRig& r) { return r.daily->requestPending(); }, [](RewardsRig& r) { return r.data->receiveRewardIndex + 1; }},
        {"daily extra",
         [](RewardsRig& r) {
             r.OpenDaily();
             // The plain claim comes first so that the extra reward's button is there to press,
             // and it needs no ad.
             EXPECT_TRUE(r.Press(std::string(kDailyPopup) + "Claim"));
             r.ads.Tick(0.5f);
         },
         std::string(kDailyPopup) + "ExtraReward/ExtraButton", std::string(kDailyPopup) + "Close",
         [](RewardsRig& r) { return r.daily->requestPending(); }, [](RewardsRig& r) { return r.daily->requestPending(); },
         [](RewardsRig& r) { return r.data->dailyRecieveExtra; }},
        {"lucky card",
         [](RewardsRig& r) {
             r.data->numLevelUnlock = RemoteConfigControl::LUCKY_CARD_START();
             LuckyCardPanel* p = r.OpenLuckyCards();
             // Uses up the free turn, so that Card(2) has to ask for an ad.
             EXPECT_TRUE(r.Press(Card(1)));
             EXPECT_TRUE(StepUntil(r, [p] { return p->paidCount() == 1; }, 5));
             r.ads.Tick(3.5f);  // LOSE IT has faded in
         },
         Card(2), "LuckyCardPanel/LoseIt", [lucky](RewardsRig& r) { return lucky(r)->anyTurning() || lucky(r)->requestPending(); },
         [lucky](RewardsRig& r) { return lucky(r)->anyTurning(); }, [lucky](RewardsRig& r) { return lucky(r)->paidCount() - 1; }},
        {"loot box",
         [](RewardsRig& r) {
             r.DecalStore(0, 3);
             LootBoxPanel* p = r.OpenLootBox();
             EXPECT_TRUE(r.Press(Chest(1)));
             EXPECT_TRUE(StepUntil(r, [p] { return p->paidCount() == 1; }, 5));
             r.ads.Tick(3);
         },
         Chest(2), "LootBoxPanel/Close", [chests](RewardsRig& r) { return chests(r)->anyOpening() || chests(r)->requestPending(); },
         [chests](RewardsRig& r) { return chests(r)->anyOpening(); }, [chests](RewardsRig& r) { return chests(r)->paidCount() - 1; }},
    };
}

// One way an ad can go, with the expected results in the last two fields. An unfilled request
// counts as no show, while an ad that is closed without a reward counts as one show and no grant.
struct Outcome {
    const char* name;
    Ad ad;
    int presses;
    bool closeWhileBusy;
    int grants, shows;
};

TEST(RewardedFlows, EveryAdOutcomePaysAtMostOnceAndAWatchedAdIsNeverLost) {
    const Outcome outcomes[] = {
        {"no fill", Ad::NoFill, 1, false, 0, 0},
        {"close only", Ad::CloseOnly, 1, false, 0, 1},
        {"reward then close", Ad::RewardThenClose, 1, false, 1, 1},
        {"close then reward", Ad::CloseThenReward, 1, false, 1, 1},
        {"double press", Ad::RewardThenClose, 2, false, 1, 1},
        {"close while it turns", Ad::RewardThenClose, 1, true, 1, 1},
    };
    for (const Flow& flow : Flows()) {
        for (const Outcome& o : outcomes) {
            SCOPED_TRACE(std::string(flow.name) + ", " + o.name);
            // A new rig for each pair of flow and outcome keeps coins, claims and turned cards of
            // one run from reaching the next.
            RewardsRig rig(o.ad);
            flow.prepare(rig);
            // A fatal assertion leaves only the function it stands in, so the test has to stop
            // itself if one failed while the flow was being prepared.
            if (::testing::Test::HasFatalFailure()) return;
            const int shows = rig.RewardShows();
            for (int i = 0; i < o.presses; ++i) {
                // The result of the press is not checked because the second of two presses may
                // well be refused. What counts is that both together yield one show and one grant.
                rig.ui.press(flow.adButton);
                rig.ads.Tick(0.02f);
            }
            if (o.closeWhileBusy) {
                // The cards and chests once turning, the daily popup while its ad is on its way.
                StepUntil(rig, [&] { return flow.turning(rig); }, 4);
                EXPECT_TRUE(flow.turning(rig));
                // The press may be refused or may close the panel, and either is accepted here.
                // The reward for the watched ad has to arrive in both cases, which the grant count
                // below settles.
                rig.ui.press(flow.closeButton);
            }
            rig.ads.Tick(10);
            EXPECT_FALSE(flow.busy(rig));
            EXPECT_EQ(flow.grants(rig), o.grants);
            // Compared with the number taken after prepare, so that only ads shown for this
            // outcome count.
            EXPECT_EQ(rig.RewardShows() - shows, o.shows);
        }
    }
}

}  // namespace
