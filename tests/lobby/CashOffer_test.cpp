// Cash for rewarded ads: the not-enough-cash offer and the free-cash buttons, through the simulated
// ad network, and where the cash flies.
#include "services/AdTestRig.h"
#include "support/AnalyticsCapture.h"
#include "support/TopBarRig.h"

#include "engine/testing/UIDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Int32Tool.h"
#include "foundation/ParticleHoming.h"
#include "lobby/PopupOfferCash.h"
#include "lobby/RewardButton.h"
#include "screens/UI_Top.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace adtest;

// Drives the cash-for-an-ad paths end to end: a test opens the offer or builds a free-cash button,
// asks for the ad, moves simulated time forward with ads.Tick and then reads the results. Results
// are the coin balance against the starting `coins`, the ad placements shown, the analytics texts
// and the flight of the cash effect. SetUp has to finish first, because it loads the ad and puts
// up the top bar that the cash flies to. Timing matters throughout: the simulated ad rewards at 3
// s and closes at 5 s, so the tick lengths decide which side of those moments a check falls on.
class CashForAds : public ::testing::Test {
protected:
    void SetUp() override {
        // Recorded when an ad is displayed, so comparing the whole vector checks both the
        // placement name and that one ad was shown, not two.
        InAppAdvertisingEvent::OnAdsDisplay() += [this](const AdContent& c) { placements.push_back(c.placement); };
        ads.Tick(2);  // the rewarded ad loads
        // A fatal failure here ends SetUp and the test body is skipped, so no test runs against an
        // ad that has not loaded.
        ASSERT_EQ(ads.status(0, AdFormat::Reward), AdsStatus::READY);
        bar = UI_Top::Show("", nullptr, nullptr, lobby.screen, true);
        ads.Tick(0.1f);
        ASSERT_EQ(UI_Top::Instance.get(), bar);
        coins = lobby.data->coin.value();
    }
    // The popup stays with the manager and the caller only borrows it. The pointer can be null if
    // no offer came up, which is why the first test asserts on it before use.
    PopupOfferCash* Offer(const std::string& context) {
        lobby.manager->ShowPopup(context);
        ads.Tick(0.4f);
        return lobby.manager->offerCash.get();
    }
    // The type and position must open the event text, while the cost may stand anywhere after
    // them, so fields in between do not disturb the match.
    bool HasCashEvent(const std::string& position, int cost) {
        const std::string text = "cash|type=_in|position=" + position;
        const std::string tail = "|cost=" + std::to_string(cost);
        for (const std::string& e : analytics.EventTexts())
            if (e.rfind(text, 0) == 0 && e.find(tail) != std::string::npos) return true;
        return false;
    }
    bool HasClick(const std::string& position, const std::string& name) {
        for (const std::string& e : analytics.EventTexts())
            if (e.rfind("click_button|", 0) == 0 && e.find(position) != std::string::npos && e.find(name) != std::string::npos)
                return true;
        return false;
    }
    int Flying() { return lobby.manager->fx_cash_blast->flying(); }
    // A free-cash button as a screen would hold one: its fields set before it wakes.
    RewardButton* FreeCashButton(const std::string& position) {
        auto* button = engine::UIFactory::NewButton("Free Cash", lobby.screen->transform(),
                                                    engine::UIPlace::At({0.2f, 0.2f}, {}, {200, 90}), "FREE");
        // Switched off before the component is added, so waking waits for SetActive(true) and
        // finds the button and position already set. The "Late Cash" test covers the opposite
        // order.
        button->gameObject()->SetActive(false);
        auto* reward = button->gameObject()->AddComponent<RewardButton>();
        reward->button = button;
        reward->position = position;
        reward->cashFxPosition = position;
        button->gameObject()->SetActive(true);
        return reward;
    }

    // Declared first because the three rigs below are built from ads.world: members are
    // constructed in this order and destroyed in reverse, so the world outlives them.
    AdRig ads{Units{"", "", "reward-unit-0002"}};
    testsupport::TopBarRig lobby{ads.world};
    testsupport::AnalyticsCapture analytics{ads.world};
    engine::testing::UIDriver ui{ads.world};
    std::vector<std::string> placements;
    UI_Top* bar = nullptr;
    int coins = 0;
};

TEST_F(CashForAds, TheOfferPaysAThousandForAWatchedAdAndCloses) {
    PopupOfferCash* offer = Offer("UPGRADE");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(ui.text("PopupOfferCash/Main/Content"), "TO CONTINUE UPGRADE");
    const auto pressed = ui.press("PopupOfferCash/Main/WatchAdsButton");
    ASSERT_TRUE(pressed) << pressed.describe();
    EXPECT_TRUE(HasClick("Offer", "free_cash"));
    ads.Tick(2);
    EXPECT_EQ(lobby.data->coin.value(), coins) << "nothing before the reward";
    ads.Tick(4);  // the reward at 3 s, the close at 5 s
    EXPECT_EQ(placements, std::vector<std::string>{"get_cash_offer_popup_admob"});
    EXPECT_EQ(lobby.data->coin.value(), coins + 1000);
    EXPECT_TRUE(HasCashEvent("get_offer_cash_ads", 1000));
    EXPECT_FALSE(offer->gameObject()->activeSelf());
    // The offer aims at the coin label, while the free-cash button further down aims at the bar's
    // coinTarget.
    EXPECT_EQ(lobby.manager->fx_cash_blast->target.get(), bar->UI_informationCoinLabel->transform());
    ads.Tick(0.5f);
    EXPECT_EQ(ui.text("UI_Top/Coin/CoinLabel"), Int32Tool::ToStringN0(coins + 1000));
}

TEST_F(CashForAds, AnAdThatFailsPaysNothingAndTheOfferStaysOpen) {
    platform::AdUnitScript failing;
    failing.show = platform::AdShowOutcome::Fail;
    // Scripted after SetUp has seen the ad READY, so the request gets as far as showing and fails
    // there.
    ads.Script(0, "reward-unit-0002", failing);
    PopupOfferCash* offer = Offer("SHOPPING");
    offer->OnClickGetCash();
    // Seven seconds outlast the 5 s of a normal ad, so a late payment or a late close would be
    // caught.
    ads.Tick(7);
    EXPECT_EQ(lobby.data->coin.value(), coins);
    EXPECT_TRUE(offer->gameObject()->activeSelf());
    EXPECT_FALSE(HasCashEvent("get_offer_cash_ads", 1000));
}

TEST_F(CashForAds, WithTheBarGoneTheRewardIsCreditedWithoutTheFlight) {
    PopupOfferCash* offer = Offer("SHOPPING");
    offer->OnClickGetCash();
    ads.Tick(1);
    engine::Object::Destroy(bar->gameObject());
    ads.Tick(2.2f);  // just past the reward
    EXPECT_FALSE(UI_Top::Instance);
    EXPECT_EQ(lobby.data->coin.value(), coins + 1000);
    // Read 0.2 s after the reward, when the free-cash test still has cash in the air, so zero
    // means no flight was started and not that one had already landed.
    EXPECT_EQ(Flying(), 0);
}

TEST_F(CashForAds, AFreeCashButtonPaysItsAmountToTheCoinTarget) {
    RewardButton* reward = FreeCashButton("garage");
    ads.Tick(0.1f);
    // The helper sets no amount, so 2000 is the component's own default.
    EXPECT_EQ(reward->cash, 2000);
    ASSERT_TRUE(ui.press("Free Cash"));
    EXPECT_TRUE(HasClick("garage", "free_cash"));
    ads.Tick(3.2f);
    EXPECT_EQ(lobby.data->coin.value(), coins + 2000);
    EXPECT_TRUE(HasCashEvent("get_free_cash_garage_ads", 2000));
    EXPECT_EQ(lobby.manager->fx_cash_blast->target.get(), bar->coinTarget->transform());
    EXPECT_GT(Flying(), 0);
    ads.Tick(2);
    EXPECT_EQ(placements, std::vector<std::string>{"get_cash_offer_garage_admob"});
}

TEST_F(CashForAds, AButtonGivenAfterTheComponentWokeIsTakenOnceBeforeTheFirstFrame) {
    auto* button = engine::UIFactory::NewButton("Late Cash", lobby.screen->transform(),
                                                engine::UIPlace::At({0.8f, 0.2f}, {}, {200, 90}), "FREE");
    auto* reward = button->gameObject()->AddComponent<RewardButton>();  // awake already, no button yet
    reward->button = button;
    reward->position = "racer";
    ads.Tick(0.1f);
    ASSERT_TRUE(ui.press("Late Cash"));
    ads.Tick(6);
    EXPECT_EQ(placements, std::vector<std::string>{"get_cash_offer_racer_admob"}) << "one registration, one ad";
    EXPECT_EQ(lobby.data->coin.value(), coins + 2000);
}

TEST_F(CashForAds, AButtonGoneBeforeTheRewardStillPays) {
    RewardButton* reward = FreeCashButton("");
    reward->cash = 300;
    reward->GetReward();
    // The button goes long before the reward at 3 s, so the amount and position used for the
    // payment and its event cannot be read from it then.
    engine::Object::Destroy(reward->gameObject());
    ads.Tick(6);
    EXPECT_EQ(placements, std::vector<std::string>{"get_cash_offer__admob"});
    EXPECT_EQ(lobby.data->coin.value(), coins + 300);
    EXPECT_TRUE(HasCashEvent("get_free_cash__ads", 300));
}

}  // namespace
