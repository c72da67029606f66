// Centring a scroll view on an item: each axis on its own, scaled content, and the glide's ends.
#include "lobby/ScrollViewFocusFunctions.h"

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A strip of 2000 units scrolling sideways in a view 376 wide (the factory's view less its bar).
class SidewaysFocus : public ::testing::Test {
protected:
    // The content hangs from the view's left edge with its pivot there, so an item's x is its
    // centre's distance from the start of the strip. With inertia off, the view does not drift on
    // between steps, and a position read back is the one that was set.
    void SetUp() override {
        canvas = UIFactory::NewCanvas("Canvas");
        list = UIFactory::NewScrollView("Strip", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 400}), 400);
        list->inertia = false;
        list->horizontal = true;
        list->vertical = false;
        RectTransform* content = list->content.get();
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({2000, 400});
        world.Step();
    }
    // The time scale is global, and the glide test sets it to 0; without this reset, later tests
    // in the same process would run with stopped time.
    void TearDown() override { Time::SetTimeScale(1); }
    RectTransform* Item(float x) {
        return UIFactory::NewNode("Item", list->content->transform(), UIPlace::At({0, 0.5f}, {x, 0}, {100, 50}));
    }
    // Measured from the laid-out viewport, because the scroll bar takes part of the 400 units; the
    // expected positions then follow the real width.
    float ViewWidth() const { return list->content->parentRect()->width(); }
    engine::testing::TestWorld world;
    Canvas* canvas = nullptr;
    ScrollRect* list = nullptr;
};

TEST_F(SidewaysFocus, EachAxisCentresWithinItsEndsOrKeepsItsPlace) {
    const float w = ViewWidth();
    struct Case {
        const char* what;
        float x;
        float scale;
        float expected;
    };
    // The position is (x * scale - w / 2) / (2000 * scale - w), held between 0 and 1. With w =
    // 376, x = 20 gives a negative value and so 0, x = 1990 gives 1802 / 1624 and so 1, and x =
    // 500 at scale 2 gives 812 / 3624, about 0.224.
    const Case cases[] = {
        {"the very start of the list", 20, 1, 0},
        {"the middle", 0.5f * w + 0.5f * (2000 - w), 1, 0.5f},
        {"past the end", 1990, 1, 1},
        {"scaled content", 500, 2, (1000 - 0.5f * w) / (4000 - w)},
    };
    for (const Case& c : cases) {
        list->content->transform()->SetLocalScale({c.scale, c.scale, 1});
        const Vector2 r = ScrollViewFocusFunctions::FocusPosition(*list, *Item(c.x));
        EXPECT_NEAR(r.x, c.expected, 1e-3f) << c.what;
    }
    list->content->transform()->SetLocalScale({1, 1, 1});

    // An axis that does not scroll, or whose content fits, keeps the view's position.
    list->SetNormalizedPosition({0.3f, 0});
    world.Step();
    const float before = list->horizontalNormalizedPosition();
    list->horizontal = false;
    EXPECT_FLOAT_EQ(ScrollViewFocusFunctions::FocusPosition(*list, *Item(1990)).x, before);
    list->horizontal = true;
    // Content 10 units narrower than the view has no distance to scroll, so the formula's divisor
    // would be -10.
    list->content->SetSizeDelta({w - 10, 400});
    EXPECT_FLOAT_EQ(ScrollViewFocusFunctions::FocusPosition(*list, *Item(50)).x, list->normalizedPosition().x);
}

TEST_F(SidewaysFocus, TheGlideRunsOnRealTimeAndNoSpeedGoesThereAtOnce) {
    RectTransform* item = Item(0.5f * ViewWidth() + 0.5f * (2000 - ViewWidth()));
    GameObject* runner = GameObject::Create("Runner");
    auto* host = runner->AddComponent<Behaviour>();

    Time::SetTimeScale(0);  // a paused game still glides
    list->SetNormalizedPosition({0, 0});
    host->StartCoroutine(ScrollViewFocusFunctions::FocusOnItemSmooth(list, item, 2));
    EXPECT_FLOAT_EQ(list->horizontalNormalizedPosition(), 0) << "waits a frame at its start";
    // The glide goes from 0 to 0.5, so the bounds ask for more than half the way after 0.25 s, and
    // the end after 0.55 s.
    world.StepSeconds(0.25f);
    EXPECT_GT(list->horizontalNormalizedPosition(), 0.25f);
    EXPECT_LT(list->horizontalNormalizedPosition(), 0.5f);
    world.StepSeconds(0.3f);
    EXPECT_NEAR(list->horizontalNormalizedPosition(), 0.5f, 1e-4f);

    // No step follows the start here, so the jump from the far end must happen within
    // StartCoroutine itself.
    for (float speed : {0.0f, -1.0f}) {
        list->SetNormalizedPosition({1, 0});
        host->StartCoroutine(ScrollViewFocusFunctions::FocusOnItemSmooth(list, item, speed));
        EXPECT_NEAR(list->horizontalNormalizedPosition(), 0.5f, 1e-4f) << speed;
    }
}

}  // namespace
