// The panels' fades and slides, and the popup base's show, hide and input block.
#include "lobby/BaseUIController.h"
#include "lobby/UIAnimationAnchoredPos.h"
#include "lobby/UIAnimationAnchoredPosTwoWay.h"
#include "lobby/UIAnimationCanvasGroup.h"
#include "lobby/ui_lobby_kid.h"

#include "content/scenes/BootScenes.h"
#include "data/GameData.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "foundation/CTime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Compares within a small tolerance, because the tweened positions are floating point. A failure
// is reported at the lines in here, so the label tells which stage of the calling test it belongs
// to.
void ExpectAt(RectTransform* r, Vector2 p, const char* what) {
    EXPECT_NEAR(r->anchoredPosition().x, p.x, 1e-3f) << what;
    EXPECT_NEAR(r->anchoredPosition().y, p.y, 1e-3f) << what;
}

// A panel laid out at (40, 10) with an offset of (0, -600), which puts its place off screen at
// (40, -590). The world is a member and so exists before SetUp creates the canvas in it.
class Slides : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = UIFactory::NewCanvas("Canvas");
        rect = UIFactory::NewNode("Panel", canvas->transform(), UIPlace::At({0.5f, 0.5f}, home, {300, 200}));
        world.Step();
    }
    // The fields are filled in after the component has been added, so nothing that runs during the
    // adding sees them. The tests therefore call CheckInit or Initialize themselves, or enable the
    // object again, to record the laid-out place.
    template <class T>
    T* Add() {
        auto* a = rect->gameObject()->AddComponent<T>();
        a->rectTransform = rect;
        a->offset = away;
        a->duration = 0.5f;
        return a;
    }
    engine::testing::TestWorld world;
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    const Vector2 home{40, 10};
    const Vector2 away{0, -600};
};

// The second Open comes halfway through the first. It does not carry on from there but jumps back
// to (40, -590) and takes its full half second again.
TEST_F(Slides, OpeningTwiceStartsBothTimesOffScreenAndEndsHome) {
    auto* a = Add<UIAnimationAnchoredPosTwoWay>();
    a->CheckInit();
    EXPECT_TRUE(a->isInit);
    ExpectAt(rect, home, "laid out");
    a->Open();
    ExpectAt(rect, home + away, "jumped off screen");
    world.StepSeconds(0.25f);
    EXPECT_GT(rect->anchoredPosition().y, home.y + away.y + 1);
    a->Open();
    ExpectAt(rect, home + away, "second open starts off screen again");
    world.StepSeconds(0.6f);
    ExpectAt(rect, home, "open");
    // A second CheckInit keeps the first record, though the element has moved since.
    rect->SetAnchoredPosition({0, 0});
    // The element now stands at (0, 0). Recording it again would make that the new home, and later
    // slides would end in the wrong place.
    a->CheckInit();
    EXPECT_EQ(a->startPosition, home);
}

// Close does not depend on an earlier Open: it starts from the recorded home, even though the
// element was moved to (500, 500) after the recording.
TEST_F(Slides, ClosingWhatWasNeverOpenedJumpsHomeThenSlidesOut) {
    auto* a = Add<UIAnimationAnchoredPosTwoWay>();
    a->CheckInit();
    rect->SetAnchoredPosition({500, 500});
    int done = 0;
    a->Close()->AddOnComplete([&] { ++done; });
    ExpectAt(rect, home, "jumped home");
    world.StepSeconds(0.6f);
    ExpectAt(rect, home + away, "closed");
    EXPECT_EQ(done, 1);
}

TEST_F(Slides, DirectionsByInverseAndReset) {
    // With inverse on, opening runs from the offset place to home and closing runs back; with it
    // off the two directions swap. With reset on, the element first jumps to the start of its
    // move; with it off it sets out from where it stands, here (7, 7).
    struct Case {
        bool inverse, reset;
        Vector2 before;  // where the element stands when the move starts (home + away * k)
        Vector2 openEnd, closeEnd;
        Vector2 openJump, closeJump;  // where it stands right after the call
    };
    const Vector2 off = home + away;
    const Case cases[] = {
        {true, true, home, home, off, off, home},
        {false, true, home, off, home, home, off},
        {true, false, {7, 7}, home, off, {7, 7}, {7, 7}},
        {false, false, {7, 7}, off, home, {7, 7}, {7, 7}},
    };
    for (const Case& c : cases) {
        auto* a = Add<UIAnimationAnchoredPosTwoWay>();
        a->inverse = c.inverse;
        a->resetOnStart = c.reset;
        // CheckInit records the current place as home, and the case before may have left the
        // element off screen, so it is put back first and moved to the case's starting place only
        // after the recording.
        rect->SetAnchoredPosition(home);
        a->CheckInit();
        rect->SetAnchoredPosition(c.before);
        a->Open();
        ExpectAt(rect, c.openJump, "open starts");
        world.StepSeconds(0.6f);
        ExpectAt(rect, c.openEnd, "open ends");
        rect->SetAnchoredPosition(c.before);
        a->Close();
        ExpectAt(rect, c.closeJump, "close starts");
        world.StepSeconds(0.6f);
        ExpectAt(rect, c.closeEnd, "close ends");
        // The component is removed at once, so the next case's slide is the only one on the
        // element.
        Object::DestroyImmediate(a);
    }
}

// The jump off screen happens at the call and not when the delay is over, so the panel does not
// stand in view while it waits. Delay and duration add up to 0.8 seconds: at 0.25 it has not
// moved, at 0.85 it is home.
TEST_F(Slides, OneWaySlideWaitsItsDelayAndReturnsHome) {
    auto* a = Add<UIAnimationAnchoredPos>();
    a->delay = 0.3f;
    a->Initialize();
    EXPECT_TRUE(a->isInitialized);
    EXPECT_EQ(a->endPosition, home + away);
    TweenPtr t = a->PlayTween();
    EXPECT_EQ(t, a->tween);
    EXPECT_FLOAT_EQ(t->Delay(), 0.3f);
    EXPECT_FLOAT_EQ(t->Duration(), 0.5f);
    ExpectAt(rect, home + away, "reset off screen");
    world.StepSeconds(0.25f);
    ExpectAt(rect, home + away, "still in its delay");
    world.StepSeconds(0.6f);
    ExpectAt(rect, home, "home");
    // Without inverse the same two places are used the other way round, from home to the offset.
    a->inverse = false;
    a->PlayTween();
    ExpectAt(rect, home, "reset to the laid-out place");
    world.StepSeconds(0.9f);
    ExpectAt(rect, home + away, "moved by the offset");
}

// The component was already enabled when the flag was set, so the object is switched off and on to
// trigger the first play. The second enabling plays again but keeps the recorded start.
TEST_F(Slides, PlayOnEnableInitialisesOnceAndPlaysEachTime) {
    auto* a = Add<UIAnimationAnchoredPos>();
    a->playOnEnable = true;
    rect->gameObject()->SetActive(false);
    rect->gameObject()->SetActive(true);
    EXPECT_TRUE(a->isInitialized);
    ExpectAt(rect, home + away, "enabling played from off screen");
    world.StepSeconds(0.6f);
    ExpectAt(rect, home, "home");
    rect->gameObject()->SetActive(false);
    rect->gameObject()->SetActive(true);
    EXPECT_EQ(a->startPosition, home);
    ExpectAt(rect, home + away, "played again");
}

// Stopping kills the tween partway, so its completion callback does not run and the element stays
// between the two places. The handle held by the test outlives the component's own, which is
// cleared.
TEST_F(Slides, StopKillsWithoutCompletingAndForgets) {
    auto* a = Add<UIAnimationAnchoredPosTwoWay>();
    a->CheckInit();
    int done = 0;
    TweenPtr t = a->Open();
    t->AddOnComplete([&] { ++done; });
    world.StepSeconds(0.2f);
    a->StopTween();
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(a->tween, nullptr);
    world.StepSeconds(0.6f);
    EXPECT_EQ(done, 0);
    EXPECT_LT(rect->anchoredPosition().y, home.y - 1);  // left where it stood
    a->StopTween();  // nothing stored: nothing happens
}

TEST_F(Slides, APanelOfTheStackOpensAndClosesThroughItsSlides) {
    auto* a = Add<UIAnimationAnchoredPosTwoWay>();
    a->delay = 0.1f;
    // The coroutines run on an object of their own, because closing switches the panel's object
    // off.
    GameObject* host = GameObject::Create("Runner");
    auto* runner = host->AddComponent<Behaviour>();
    auto* kid = rect->gameObject()->AddComponent<ui_lobby_kid>();
    kid->animationPos = {a};
    bool opened = false, closed = false;
    // The panel and the flag are passed as parameters, which are copied into the coroutine's
    // frame. Captures would live in the temporary lambda, which is gone before the coroutine
    // resumes.
    runner->StartCoroutine([](ui_lobby_kid* k, bool* done) -> Routine {
        co_await k->Open();
        *done = true;
    }(kid, &opened));
    // Nothing in the test called CheckInit: the panel's Open does it, and before any frame has
    // passed, as the coroutine runs at once up to its first wait.
    EXPECT_TRUE(a->isInit);
    ExpectAt(rect, home + away, "off screen as the panel opens");
    world.StepSeconds(0.5f);
    // The slide takes 0.1 seconds of delay and 0.5 of movement. At 0.5 the panel is still opening;
    // at 0.7 the awaited Open has returned.
    EXPECT_FALSE(opened);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(opened);
    ExpectAt(rect, home, "open");
    runner->StartCoroutine([](ui_lobby_kid* k, bool* done) -> Routine {
        co_await k->Close(false);
        *done = true;
    }(kid, &closed));
    world.StepSeconds(0.7f);
    EXPECT_TRUE(closed);
    ExpectAt(rect, home + away, "slid out");
    EXPECT_FALSE(rect->gameObject()->activeSelf());
}

TEST(UIAnimation, TotalPlayTimeIsDurationAndDelay) {
    engine::testing::TestWorld world;
    auto* a = GameObject::Create("A")->AddComponent<UIAnimationCanvasGroup>();
    a->duration = 0.4f;
    a->delay = 0.25f;
    EXPECT_FLOAT_EQ(a->TotalPlayTime(), 0.65f);
}

// No rect transform is assigned, so there is nothing to move. The log names the object, and the
// tween still takes its 0.3 seconds and completes, so whoever waits for the slide is not left
// waiting.
TEST(UIAnimation, AMissingTargetStillCompletesOnTime) {
    engine::testing::TestWorld world;
    engine::testing::LogCapture log;
    auto* a = GameObject::Create("Lonely")->AddComponent<UIAnimationAnchoredPosTwoWay>();
    a->duration = 0.3f;
    a->CheckInit();
    int done = 0;
    a->Close()->AddOnComplete([&] { ++done; });
    EXPECT_TRUE(log.Contains("Lonely"));
    world.StepSeconds(0.2f);
    EXPECT_EQ(done, 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(done, 1);
}

// A canvas group and its half-second fade on one object. The tests follow two values of the group:
// its alpha, and the interactable flag, which the fade borrows while it runs.
class Fades : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Panel");
        group = go->AddComponent<CanvasGroup>();
        fade = go->AddComponent<UIAnimationCanvasGroup>();
        fade->canvasGroup = group;
        fade->duration = 0.5f;
    }
    engine::testing::TestWorld world;
    CanvasGroup* group = nullptr;
    UIAnimationCanvasGroup* fade = nullptr;
};

TEST_F(Fades, InitialiseShowsTheStartAndAFadeRunsToTheEnd) {
    fade->startValue = 0.2f;
    fade->endValue = 0.9f;
    fade->Initialize();
    EXPECT_FLOAT_EQ(group->alpha, 0.2f);
    // Alpha is set away from the start value, so the next check shows that playing resets it. The
    // bounds at half time are wide and leave the easing open.
    group->alpha = 1;
    fade->PlayTween();
    EXPECT_FLOAT_EQ(group->alpha, 0.2f);
    world.StepSeconds(0.25f);
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_LT(group->alpha, 0.8f);
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 0.9f);
}

TEST_F(Fades, TouchIsOffDuringTheFadeAndAsBeforeAfterIt) {
    // Both values are tried, because a fade that simply switched touch on at its end would pass
    // with true and fail with false.
    for (bool before : {true, false}) {
        group->interactable = before;
        fade->PlayTween();
        EXPECT_FALSE(group->interactable);
        world.StepSeconds(0.6f);
        EXPECT_EQ(group->interactable, before);
    }
    fade->disableTouch = false;
    group->interactable = true;
    fade->PlayTween();
    EXPECT_TRUE(group->interactable);
}

// The second fade starts while the first has the flag switched off, so it must not take that false
// for the value to give back. The second runs from 0.2 to 1.2 seconds: at 0.6 the first one's time
// is over and touch is still off, at 1.3 it is on again.
TEST_F(Fades, AFadeStartedOverARunningOneGivesBackTheFlagFromBeforeBoth) {
    group->interactable = true;
    TweenPtr first = fade->PlayTween();
    world.StepSeconds(0.2f);
    fade->duration = 1;
    TweenPtr second = fade->PlayTween();
    world.StepSeconds(0.4f);
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(group->interactable) << "the older fade ended while the newer one still runs";
    world.StepSeconds(0.7f);
    EXPECT_TRUE(group->interactable);
}

TEST_F(Fades, AKilledFadeGivesTheFlagBack) {
    // By the component, by the tween's own handle and by killing the group's tweens.
    const std::function<void(UIAnimationCanvasGroup*, const TweenPtr&)> kills[] = {
        [](UIAnimationCanvasGroup* f, const TweenPtr&) { f->StopTween(); },
        [](UIAnimationCanvasGroup*, const TweenPtr& t) { t->Kill(); },
        [](UIAnimationCanvasGroup* f, const TweenPtr&) { TweenManager::Kill(f->canvasGroup.get()); },
    };
    for (const auto& kill : kills) {
        group->interactable = true;
        TweenPtr t = fade->PlayTween();
        world.StepSeconds(0.2f);
        EXPECT_FALSE(group->interactable);
        kill(fade, t);
        // There is no step in between: the flag comes back within the kill itself.
        EXPECT_TRUE(group->interactable);
        // The next fade remembers the flag afresh.
        group->interactable = false;
        fade->PlayTween();
        world.StepSeconds(0.6f);
        EXPECT_FALSE(group->interactable);
    }
}

// The restore sits in the tween's completion callback. OnComplete replaces that callback and the
// flag stays off; AddOnComplete is the call that keeps what is already there.
TEST_F(Fades, SettingTheCompletionReplacesTheRestore) {
    group->interactable = true;
    int done = 0;
    fade->PlayTween()->OnComplete([&] { ++done; });
    world.StepSeconds(0.6f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(group->interactable);
}

// A bare popup controller beside a built game manager, which owns the blocker that the popup's
// Block switches on. The saved preferences and the game data are set up before the manager is
// built.
class Popup : public ::testing::Test {
protected:
    void SetUp() override {
        CTime::instance();
        Vor::PlayerPrefs::Restart();
        GameData::instance()->Load();
        manager = content::BuildGameManager();
        ASSERT_NE(manager, nullptr);
        controller = GameObject::Create("Popup")->AddComponent<BaseUIController>();
    }
    // A missing blocker counts as not blocked, which is why the blocking test first asserts that
    // there is one.
    bool blocked() const { return manager->blocker && manager->blocker->activeSelf(); }
    engine::testing::TestWorld world;
    VeskManager* manager = nullptr;
    BaseUIController* controller = nullptr;
};

// Each callback is used up by its first run: the second Show and the second Hide leave the counts
// at 1.
TEST_F(Popup, ShowAndHideRunTheirCallbackOnce) {
    int shown = 0, hidden = 0;
    controller->OnShow = [&] { ++shown; };
    controller->OnHide = [&] { ++hidden; };
    controller->Hide();
    EXPECT_FALSE(controller->IsActive());
    EXPECT_EQ(hidden, 1);
    controller->Show();
    controller->Show();
    EXPECT_TRUE(controller->IsActive());
    EXPECT_EQ(shown, 1);
    controller->Hide();
    EXPECT_EQ(hidden, 1);
    // A callback that sets the next one keeps it.
    controller->OnShow = [&] { controller->OnShow = [&] { shown += 10; }; };
    controller->Show();
    controller->Show();
    EXPECT_EQ(shown, 11);
    controller->SetActive(false);
    EXPECT_FALSE(controller->IsActive());
}

TEST_F(Popup, BlockLiftsAfterItsDuration) {
    ASSERT_TRUE(manager->blocker);
    // Zero and negative durations do not block at all, so the input is not left shut by a block
    // with no time to run.
    for (float none : {0.0f, -1.0f}) {
        controller->Block(none);
        EXPECT_FALSE(blocked()) << none;
    }
    controller->Block(0.5f);
    EXPECT_TRUE(blocked());
    world.StepSeconds(0.4f);
    EXPECT_TRUE(blocked());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(blocked());
}

}  // namespace
