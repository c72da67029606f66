// The tween manager: timing on each clock, easing ends, loops, sequences, kills and direction.
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/CTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Most tests call TweenManager::Update directly, which moves time by exact amounts; those that
// need whole engine frames use tw.Step. The tweens write to value through callbacks that capture
// the fixture.
struct TweenTest : ::testing::Test {
    engine::testing::TestWorld tw{kFrame};
    float value = 0;
    // Tweens from value's current reading to the given end. The ease is set to linear so that
    // values along the way can be worked out in the head.
    TweenPtr Linear(float to, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, to, duration)->SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, DelayThenLinearProgressThenCompletionOnce) {
    int completed = 0;
    auto t = Linear(10, 1)->SetDelay(0.5f)->OnComplete([&] { ++completed; });
    // The three arguments are the time steps of the scaled, unscaled and game clocks. Passing the
    // same number for each makes the tween's clock irrelevant.
    TweenManager::Update(0.4f, 0.4f, 0.4f);
    EXPECT_EQ(value, 0);
    TweenManager::Update(0.35f, 0.35f, 0.35f);  // 0.25 s into the tween
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    // The total is now 1.5 s, which is the delay plus the duration, so the tween ends exactly
    // here.
    TweenManager::Update(0.75f, 0.75f, 0.75f);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
    // A finished tween is dropped by the manager, but the pointer held here keeps its settings
    // readable.
    EXPECT_FALSE(t->IsActive());
    TweenManager::Update(1, 1, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t->Delay(), 0.5f);
    EXPECT_EQ(t->Duration(), 1);
}

TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    // Walks the enum by number, so an ease added between these two values is covered without
    // touching the test.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Evaluate(ease, 0), 0) << e;
        EXPECT_EQ(Evaluate(ease, 1), 1) << e;
        EXPECT_TRUE(std::isfinite(Evaluate(ease, 0.37f))) << e;
    }
    // The expected values follow from the formulas: 0.5 squared is 0.25, its mirror image is 0.75,
    // and 4 * 0.25 cubed is 0.0625.
    struct Case { Ease ease; float t, expected; } cases[] = {
        {Ease::InQuad, 0.5f, 0.25f}, {Ease::OutQuad, 0.5f, 0.75f}, {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4)},
    };
    for (auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);   // pulls back first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);  // overshoots
}

TEST_F(TweenTest, EasedTweenLandsExactlyOnItsEndValue) {
    for (Ease e : {Ease::OutElastic, Ease::InOutBack, Ease::OutBounce, Ease::InExpo}) {
        // The tween takes its start from value, so the result of the previous ease has to be
        // cleared first.
        value = 0;
        auto t = Linear(3, 0.5f)->SetEase(e);
        // 40 frames are about 0.67 s, enough to pass the 0.5 s duration. The end value is then
        // compared exactly, although elastic and back eases overshoot on the way.
        for (int i = 0; i < 40; ++i) TweenManager::Update(kFrame, kFrame, kFrame);
        EXPECT_EQ(value, 3) << static_cast<int>(e);
    }
}

TEST_F(TweenTest, CurveEaseFollowsTheCurve) {
    auto t = Linear(10, 1)->SetEase(AnimationCurve::Linear(0, 0, 1, 0.5f));
    TweenManager::Update(1, 1, 1);
    // The curve ends at 0.5, so the finished tween rests at half of 10. Completion does not force
    // the value to the target.
    EXPECT_NEAR(value, 5, 1e-4f);
}

TEST_F(TweenTest, EachClockAdvancesItsOwnTweens) {
    float s = 0, u = 0, g = 0;
    Tweens::Value(0, 1, 1, [&](float v) { s = v; })->SetEase(Ease::Linear);
    Tweens::Value(0, 1, 1, [&](float v) { u = v; })->SetEase(Ease::Linear)->SetUpdate(true);
    Tweens::Value(0, 1, 1, [&](float v) { g = v; })->SetEase(Ease::Linear)->SetUpdate(TweenClock::Game);
    // Three different steps show which clock moved each tween: the default follows the first,
    // SetUpdate(true) the second and TweenClock::Game the third.
    TweenManager::Update(0.1f, 0.2f, 0.3f);
    EXPECT_NEAR(s, 0.1f, 1e-5f);
    EXPECT_NEAR(u, 0.2f, 1e-5f);
    EXPECT_NEAR(g, 0.3f, 1e-5f);
}

TEST_F(TweenTest, PausedGameClockFreezesOnlyGameClockTweens) {
    CTime::instance();  // the game clock registers itself
    ASSERT_TRUE(TweenManager::hasGameClock());
    float s = 0, u = 0, g = 0;
    Tweens::Value(0, 1, 1, [&](float v) { s = v; })->SetEase(Ease::Linear);
    Tweens::Value(0, 1, 1, [&](float v) { u = v; })->SetEase(Ease::Linear)->SetUpdate(TweenClock::Unscaled);
    Tweens::Value(0, 1, 1, [&](float v) { g = v; })->SetEase(Ease::Linear)->SetUpdate(TweenClock::Game);
    tw.Step(6);
    float g0 = g;
    EXPECT_GT(g0, 0);
    // Scaling the game clock to 0 leaves the other two clocks alone. They cover 6 + 12 = 18 frames
    // in total, while g keeps its value.
    CTime::SetTimeScale(0);
    tw.Step(12);
    EXPECT_EQ(g, g0);
    EXPECT_NEAR(s, 18 * kFrame, 1e-3f);
    EXPECT_NEAR(u, 18 * kFrame, 1e-3f);
    CTime::SetTimeScale(1);
    tw.Step(6);
    EXPECT_GT(g, g0);
    CTime::SetTimeScale(1);
}

TEST_F(TweenTest, EngineTimeScaleLeavesUnscaledTweensRunning) {
    float s = 0, u = 0;
    Tweens::Value(0, 1, 1, [&](float v) { s = v; })->SetEase(Ease::Linear);
    Tweens::Value(0, 1, 1, [&](float v) { u = v; })->SetEase(Ease::Linear)->SetUpdate(true);
    Time::SetTimeScale(0);
    tw.Step(30);
    EXPECT_EQ(s, 0);
    // 30 frames at 1/60 s make 0.5 s of unscaled time.
    EXPECT_NEAR(u, 0.5f, 0.02f);
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    // At 1.25 s the second loop is a quarter done: Restart gives 2.5, Yoyo runs back from 10 and
    // gives 7.5. Three Yoyo loops go out, back and out again, so they end at 10.
    struct Case { LoopType type; float at, expected; } cases[] = {
        {LoopType::Restart, 1.25f, 2.5f}, {LoopType::Restart, 2.5f, 5.0f},
        {LoopType::Yoyo, 1.25f, 7.5f}, {LoopType::Yoyo, 2.5f, 5.0f}, {LoopType::Yoyo, 3.0f, 10.0f},
    };
    for (auto& c : cases) {
        value = 0;
        int done = 0;
        auto t = Linear(10, 1)->SetLoops(3, c.type)->OnComplete([&] { ++done; });
        // A single update may cross several loop ends. The completion callback still runs once for
        // the whole tween, not once per loop.
        TweenManager::Update(c.at, c.at, c.at);
        EXPECT_NEAR(value, c.expected, 1e-4f) << static_cast<int>(c.type) << " at " << c.at;
        EXPECT_EQ(done, c.at >= 3 ? 1 : 0);
        // An unfinished tween would keep writing to value during the next case.
        t->Kill();
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndKillCompleteOnlyStopsThem) {
    int done = 0;
    auto t = Linear(10, 1)->SetLoops(-1, LoopType::Yoyo)->OnComplete([&] { ++done; });
    for (int i = 0; i < 10; ++i) TweenManager::Update(0.75f, 0.75f, 0.75f);
    EXPECT_TRUE(t->IsActive());
    // Ten steps of 0.75 s make 7.5 s, which is seven full loops and half of the eighth.
    EXPECT_EQ(t->CompletedLoops(), 7);
    float before = value;
    // An endless tween has no final value to jump to, so asking for completion stops it where it
    // is and runs no completion callback.
    t->Kill(true);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(done, 0);
    TweenManager::Update(0.3f, 0.3f, 0.3f);
    EXPECT_EQ(value, before);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    // a and b serve only as addresses to find tweens by; their values are not read.
    int a = 0, b = 0, done = 0;
    float x = 0, y = 0, other = 0;
    Tweens::Value(0, 1, 1, [&](float v) { x = v; })->SetTarget(&a)->OnComplete([&] { ++done; });
    Tweens::Value(0, 1, 1, [&](float v) { y = v; })->SetTarget(&a)->AddOnComplete([&] { ++done; });
    Tweens::Value(0, 1, 1, [&](float v) { other = v; })->SetTarget(&b);
    TweenManager::Update(0.1f, 0.1f, 0.1f);
    EXPECT_TRUE(TweenManager::IsTweening(&a));
    // Kill returns how many tweens it ended. With completion each one first jumps to its end value
    // and runs its callback.
    EXPECT_EQ(TweenManager::Kill(&a, true), 2);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(TweenManager::IsTweening(&a));
    float stopped = other;
    EXPECT_EQ(TweenManager::Kill(&b), 1);
    TweenManager::Update(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(other, stopped);
    // Killed without completion, the tween leaves its value part way.
    EXPECT_LT(other, 1);
    EXPECT_EQ(TweenManager::Kill(&b), 0);
}

// Each case ends the tween in its own way and states how often the kill callback may run. Reaching
// the end, even through Kill(true), counts as completion, and losing the linked owner does not run
// the callback either.
TEST_F(TweenTest, TheKillCallbackRunsOnlyForAKillBeforeCompletion) {
    struct Case {
        const char* what;
        std::function<void(const TweenPtr&)> end;
        int killed;
    };
    int target = 0;
    const Case cases[] = {
        {"killed", [](const TweenPtr& t) { t->Kill(); }, 1},
        {"killed by target", [&](const TweenPtr&) { TweenManager::Kill(&target); }, 1},
        {"killed with completion", [](const TweenPtr& t) { t->Kill(true); }, 0},
        {"completed", [](const TweenPtr&) { TweenManager::Update(2, 2, 2); }, 0},
        {"owner destroyed", [](const TweenPtr&) { TweenManager::Update(0.1f, 0.1f, 0.1f); }, 0},
    };
    for (const Case& c : cases) {
        int killed = 0;
        GameObject* owner = GameObject::Create("Owner");
        auto t = Linear(1, 1)->SetTarget(&target)->OnKill([&] { ++killed; });
        if (std::string(c.what) == "owner destroyed") {
            // The link ties the tween's life to the object, which is destroyed before the next
            // update so that the manager finds the owner gone.
            t->SetLink(owner);
            Object::DestroyImmediate(owner);
        }
        TweenManager::Update(0.1f, 0.1f, 0.1f);
        c.end(t);
        t->Kill();  // a second kill runs nothing more
        // For the destroyed owner a count of 0 also shows that the tween had already ended,
        // because the extra Kill would have raised it on a live tween.
        EXPECT_EQ(killed, c.killed) << c.what;
        EXPECT_FALSE(t->IsActive()) << c.what;
    }
}

TEST_F(TweenTest, CompletionCallbacksAddAndSet) {
    std::vector<std::string> log;
    auto t = Linear(1, 1)->OnComplete([&] { log.push_back("a"); })->AddOnComplete([&] { log.push_back("b"); });
    // OnComplete replaces the callbacks set before it, which is why "lost" does not run, while
    // AddOnComplete keeps them.
    auto u = Linear(1, 1)->OnComplete([&] { log.push_back("lost"); })->OnComplete([&] { log.push_back("c"); });
    TweenManager::Update(1, 1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TweenTest, SequenceAppendInsertPrependAndIntervals) {
    float x = 0;
    auto seq = Tweens::NewSequence();
    std::vector<std::string> calls;
    // Before the prepend the first move runs from 0 to 1 s, the interval to 1.5 s and the second
    // move to 2.5 s, where the end callback sits.
    seq->Append(Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10, 1)->SetEase(Ease::Linear));
    seq->AppendInterval(0.5f);
    seq->Append(Tweens::To([&] { return x; }, [&](float v) { x = v; }, 20, 1)->SetEase(Ease::Linear));
    seq->AppendCallback([&] { calls.push_back("end"); });
    seq->InsertCallback(0.2f, [&] { calls.push_back("early"); });
    // Prepending shifts everything already placed, the inserted callback included: it moves from
    // 0.2 s to 0.45 s, and the total grows from 2.5 s to 2.75 s.
    seq->PrependInterval(0.25f);
    EXPECT_NEAR(seq->Duration(), 2.75f, 1e-5f);
    TweenManager::Update(0.2f, 0.2f, 0.2f);
    EXPECT_EQ(x, 0);  // still in the prepended interval
    TweenManager::Update(0.55f, 0.55f, 0.55f);  // 0.75: half of the first move
    EXPECT_NEAR(x, 5, 1e-4f);
    EXPECT_EQ(calls, std::vector<std::string>{"early"});
    TweenManager::Update(0.75f, 0.75f, 0.75f);  // 1.5: in the interval
    EXPECT_NEAR(x, 10, 1e-4f);
    TweenManager::Update(0.75f, 0.75f, 0.75f);  // 2.25: the second move starts from 10
    EXPECT_NEAR(x, 15, 1e-4f);
    TweenManager::Update(1, 1, 1);
    EXPECT_NEAR(x, 20, 1e-4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "end"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, SequencePrependAndInsertPlaceTweens) {
    float a = 0, b = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::Value(0, 1, 1, [&](float v) { a = v; })->SetEase(Ease::Linear));
    // The prepended half second moves the first tween to the span from 0.5 s to 1.5 s.
    seq->Prepend(Tweens::Value(0, 1, 0.5f, [&](float v) { b = v; })->SetEase(Ease::Linear));
    // An insert shifts nothing. At 0.1 s long it ends inside the sequence, so the duration stays
    // at 1.5 s.
    seq->Insert(0, Tweens::Value(5, 6, 0.1f, [&](float) {}));
    EXPECT_NEAR(seq->Duration(), 1.5f, 1e-5f);
    TweenManager::Update(0.25f, 0.25f, 0.25f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_EQ(a, 0);
    TweenManager::Update(0.75f, 0.75f, 0.75f);
    EXPECT_EQ(b, 1);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(TweenManager::activeCount(), 1);  // children run inside the sequence
}

TEST_F(TweenTest, RestartAndPlayBackwards) {
    // Without auto-kill a completed tween stays with the manager and can be played again.
    auto t = Linear(10, 1)->SetAutoKill(false);
    TweenManager::Update(1, 1, 1);
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
    t->PlayBackwards();
    TweenManager::Update(0.25f, 0.25f, 0.25f);
    // Played backwards from the end, 0.25 s leads back to 0.75 of the way.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    TweenManager::Update(1, 1, 1);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(t->IsPlaying());
    value = 3;  // a restart goes back to the first start value, not the current one
    t->Restart();
    EXPECT_EQ(value, 0);
    TweenManager::Update(0.5f, 0.5f, 0.5f);
    EXPECT_NEAR(value, 5, 1e-4f);
}

TEST_F(TweenTest, FromRelativeSnappingAndCounters) {
    value = 4;
    // From swaps the ends: the tween starts at the given 10 and runs to the 4 that value held, so
    // it is at 7 halfway.
    Linear(10, 1)->From();
    EXPECT_EQ(value, 10);  // applied at once
    TweenManager::Update(0.5f, 0.5f, 0.5f);
    EXPECT_NEAR(value, 7, 1e-4f);
    TweenManager::Update(1, 1, 1);
    EXPECT_EQ(value, 4);

    float r = 2;
    // Relative makes the end 2 + 3 = 5. Rounding affects what is written, not the stored start, so
    // the tween still ends at 5.
    Tweens::To([&] { return r; }, [&](float v) { r = v; }, 3, 1)->SetRelative()->SetEase(Ease::Linear)->SetSnapping();
    TweenManager::Update(0.4f, 0.4f, 0.4f);
    EXPECT_EQ(r, 3);  // 3.2 snapped
    TweenManager::Update(1, 1, 1);
    EXPECT_EQ(r, 5);

    std::vector<int> seen;
    Tweens::Counter(0, 100, 1, [&](int v) { seen.push_back(v); })->SetEase(Ease::Linear);
    TweenManager::Update(0.333f, 0.333f, 0.333f);
    TweenManager::Update(1, 1, 1);
    // Two updates give two calls: 33.3 is passed on as 33, and nothing is reported when the tween
    // is created.
    EXPECT_EQ(seen, (std::vector<int>{33, 100}));
}

TEST_F(TweenTest, TransformTweensDieWithTheirObject) {
    auto* go = GameObject::Create("Mover");
    Transform* t = go->transform();
    auto move = Tweens::LocalMove(t, Vector3(10, 0, 0), 1)->SetEase(Ease::Linear);
    Tweens::Scale(t, 2.0f, 1)->SetEase(Ease::Linear);
    Tweens::LocalRotate(t, Vector3(0, 0, 350), 1)->SetEase(Ease::Linear);  // the short way: -10 degrees
    // 30 frames are half of each tween: x reaches 5, the scale goes from 1 to 1.5, and z turns
    // back 5 degrees from 360 to 355.
    tw.Step(30);
    EXPECT_NEAR(t->localPosition().x, 5, 0.2f);
    EXPECT_NEAR(t->localScale().x, 1.5f, 0.02f);
    float z = t->localEulerAngles().z;
    EXPECT_NEAR(z, 355, 0.3f);
    Object::Destroy(go);
    // Destroy takes effect later, so frames have to pass before the tweens are gone. No link was
    // set here; tweens made for a transform end with its object anyway.
    tw.Step(2);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(TweenManager::IsTweening(t));
}

TEST_F(TweenTest, JumpArcsAndLands) {
    auto* go = GameObject::Create("Jumper");
    Transform* t = go->transform();
    Tweens::Jump(t, Vector3(4, 0, 0), 2, 1, 1)->SetEase(Ease::Linear);
    TweenManager::Update(0.5f, 0.5f, 0.5f);
    // Halfway through the single jump the arc is at its full height of 2, while x moves evenly.
    EXPECT_NEAR(t->position().y, 2, 1e-3f);
    EXPECT_NEAR(t->position().x, 2, 1e-3f);
    TweenManager::Update(0.5f, 0.5f, 0.5f);
    EXPECT_NEAR(t->position().y, 0, 1e-4f);
    EXPECT_NEAR(t->position().x, 4, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationJumpsToEndAfterDelay) {
    int done = 0;
    Linear(7, 0)->SetDelay(0.2f)->OnComplete([&] { ++done; });
    TweenManager::Update(0.1f, 0.1f, 0.1f);
    EXPECT_EQ(value, 0);
    // The second step brings the time exactly to the delay. With no duration the value jumps to
    // the end and completes in the same update.
    TweenManager::Update(0.1f, 0.1f, 0.1f);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(done, 1);
}

}  // namespace
