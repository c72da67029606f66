// The lobby's navigation state, the two popups' entrances and the scroll view focus.
#include "lobby/LobbyMonitor.h"
#include "lobby/PopupOfferCash.h"
#include "lobby/RateGamePopup.h"
#include "lobby/ScrollViewFocusFunctions.h"

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(LobbyMonitor, OneForTheRunAndTheUpgradeRequestIsKept) {
    engine::testing::TestWorld world;
    LobbyMonitor* m = LobbyMonitor::instance();
    EXPECT_EQ(m, LobbyMonitor::instance());
    EXPECT_FALSE(m->requestRaceUpgrade);
    engine::testing::LogCapture log;
    m->RequestUpgradeBeforeRace();
    EXPECT_TRUE(m->requestRaceUpgrade);
    EXPECT_TRUE(log.Contains("no lobby scene"));
}

TEST(Popups, OfferCashFadesInWithItsTextAndCloses) {
    engine::testing::TestWorld world;
    GameObject* go = GameObject::Create("Popup Offer Cash");
    auto* popup = go->AddComponent<PopupOfferCash>();
    popup->canvasGroup = go->AddComponent<CanvasGroup>();
    popup->textContent = GameObject::Create("Text", go->transform())->AddComponent<Text>();
    // Hidden before Show, so the activeSelf check below proves that Show itself brings the object
    // up.
    go->SetActive(false);
    popup->Show("BUY 500 CASH");
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(popup->textContent->text, "TO CONTINUE BUY 500 CASH");
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 0);
    // The two steps sample one fade: at 0.15 s alpha must be strictly between the ends, and by
    // 0.35 s in total it must have reached 1. The middle bounds are wide, so the easing curve can
    // change without breaking the test.
    world.StepSeconds(0.15f);
    EXPECT_GT(popup->canvasGroup->alpha, 0.2f);
    EXPECT_LT(popup->canvasGroup->alpha, 0.9f);
    world.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1);
    popup->Close();
    EXPECT_FALSE(go->activeSelf());
}

TEST(Popups, RatingPromptPreselectsFiveStars) {
    engine::testing::TestWorld world;
    GameObject* go = GameObject::Create("Popup Rate");
    auto* popup = go->AddComponent<RateGamePopup>();
    popup->canvasGroup = go->AddComponent<CanvasGroup>();
    popup->Show();
    EXPECT_EQ(popup->starScore, 5);
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 0);
    world.StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1);
}

class ScrollFocus : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = UIFactory::NewCanvas("Canvas");
        list = UIFactory::NewScrollView("List", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 400}), 2000);
        // Without inertia the list cannot coast on its own, so a position read later comes only
        // from the focus call.
        list->inertia = false;
        world.Step();
    }
    // The anchor is the middle of the content's top edge, so y is negative and counts down from
    // the top.
    RectTransform* Item(float y) {
        RectTransform* r = UIFactory::NewNode("Item", list->content->transform(), UIPlace::At({0.5f, 1}, {0, y}, {100, 50}));
        return r;
    }
    engine::testing::TestWorld world;
    Canvas* canvas = nullptr;
    ScrollRect* list = nullptr;
};

TEST_F(ScrollFocus, AnItemIsCentredAtOnceEachAxisWithinItsEnds) {
    // An item half-way down the content sits mid-way; one near the top keeps the view at the top.
    const std::pair<float, float> cases[] = {{-1000, 0.5f}, {-30, 1}, {-1990, 0}, {-600, 0.75f}};
    // The content is 2000 high and the view 400, which leaves 1600 of travel. Centring y = -600
    // puts the view's top 600 - 200 = 400 down, so the position is 1 - 400 / 1600 = 0.75. For -30
    // the view's top would be at -170 and for -1990 at 1790, both outside 0 to 1600, so they clamp
    // to 1 and 0.
    for (const auto& [y, expected] : cases) {
        ScrollViewFocusFunctions::FocusOnItem(list, Item(y));
        EXPECT_NEAR(list->verticalNormalizedPosition(), expected, 2e-3f) << y;
    }
}

TEST_F(ScrollFocus, TheSmoothFocusTakesFourTenthsOfASecondAtSpeedTwoAndAHalf) {
    RectTransform* item = Item(-1000);
    list->SetNormalizedPosition({0, 1});
    GameObject* runner = GameObject::Create("Runner");
    auto* host = runner->AddComponent<Behaviour>();
    // The focus is a coroutine and needs an active Behaviour to run it. At speed 2.5 it lasts 1 /
    // 2.5 = 0.4 s, and it travels from 1 to 0.5, so a linear move would be at exactly 0.75 after
    // 0.2 s.
    host->StartCoroutine(ScrollViewFocusFunctions::FocusOnItemSmooth(list, item, 2.5f));
    world.StepSeconds(0.2f);
    const float mid = list->verticalNormalizedPosition();
    EXPECT_LT(mid, 0.75f);  // eased out: more than half the way in the first half of the time
    EXPECT_GT(mid, 0.5f);
    // This brings the total to 0.45 s, just past the 0.4 s the move takes.
    world.StepSeconds(0.25f);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.5f, 1e-4f);
}

}  // namespace
