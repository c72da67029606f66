// Layout of the UI tree: anchors, pivots and size deltas under the canvas's scaling at several
// screen shapes, layout groups, and the draw order and batching that follow from the tree.
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Checks the screen geometry, draw order and batches that follow from a UI tree. Each test builds
// nodes under one canvas, with a 1920x1080 reference and both axes weighted equally, then reads
// screen rectangles directly or asks UISystem for a frame or draw list. The screen is global
// state, so it is reset before the canvas is made and again afterwards; otherwise a resolution set
// in one test would carry into the next.
struct UILayout : ::testing::Test {
    engine::testing::TestWorld tw;
    Canvas* canvas = nullptr;
    void SetUp() override {
        Screen::Reset();
        canvas = UIFactory::NewCanvas("Canvas", {1920, 1080}, 0.5f);
    }
    void TearDown() override { Screen::Reset(); }
};

// Allows a twentieth of a pixel for float rounding. A failure is reported inside this helper, so
// the label is what tells which node and screen shape went wrong.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.05f) << what;
    EXPECT_NEAR(got.y, want.y, 0.05f) << what;
    EXPECT_NEAR(got.width, want.width, 0.05f) << what;
    EXPECT_NEAR(got.height, want.height, 0.05f) << what;
}

TEST_F(UILayout, AnchoredNodesKeepTheirCornersAtEveryScreenShape) {
    RectTransform* topRight = UIFactory::NewNode("TopRight", canvas->transform(), UIPlace::At({1, 1}, {-60, -40}, {100, 50}));
    // The fields are lower anchor, upper anchor, position, size delta and pivot. The anchors span
    // the bottom edge, so the delta of -40 is added to the parent's width, while 60 is the plain
    // height.
    RectTransform* stretched = UIFactory::NewNode("Bar", canvas->transform(), {{0, 0}, {1, 0}, {0, 30}, {-40, 60}, {0.5f, 0.5f}});
    RectTransform* centred = UIFactory::NewNode("Centre", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {0, 0}, {200, 100}));
    // The expected scale is the geometric mean of the width and height ratios. At 800x600 that is
    // sqrt(0.4167 * 0.5556), about 0.481; at 1080x1920 the ratios 0.5625 and 1.7778 cancel to 1.
    struct Case { int w, h; float scale; } cases[] = {
        {1920, 1080, 1.0f},
        {1280, 720, 2.0f / 3.0f},
        {2560, 1080, std::sqrt(2560.0f / 1920.0f)},  // width and height matched half and half
        {1080, 1920, std::sqrt((1080.0f / 1920.0f) * (1920.0f / 1080.0f))},
        {800, 600, std::sqrt((800.0f / 1920.0f) * (600.0f / 1080.0f))},
    };
    for (auto& c : cases) {
        // The nodes are built once and left alone, so their rectangles must follow a resolution
        // change with no Refresh in between.
        Screen::SetResolution(c.w, c.h, false);
        std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << what;
        float s = c.scale, W = static_cast<float>(c.w), H = static_cast<float>(c.h);
        // Rectangles start at the lower left with y upwards. The pivot is the node's middle, so
        // half its size joins the offset: at 1280x720 the left edge is 1280 - 110 * 2/3, about
        // 1206.7.
        ExpectRect(topRight->screenRect(), Rect(W - (60 + 50) * s, H - (40 + 25) * s, 100 * s, 50 * s), what + " top right");
        ExpectRect(stretched->screenRect(), Rect(20 * s, 0, W - 40 * s, 60 * s), what + " bottom bar");
        ExpectRect(centred->screenRect(), Rect(W / 2 - 100 * s, H / 2 - 50 * s, 200 * s, 100 * s), what + " centre");
    }
}

TEST_F(UILayout, MatchingWidthOrHeightChoosesTheScale) {
    // The width ratio is 2/3 and the height ratio 1, so the two ends of the match setting give
    // different answers.
    Screen::SetResolution(1280, 1080, false);
    canvas->matchWidthOrHeight = 0;
    EXPECT_NEAR(canvas->scaleFactor(), 1280.0f / 1920.0f, 1e-5f);
    canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5f);
    // In this mode neither the resolution nor the match value counts, hence the exact comparison.
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2;
    EXPECT_EQ(canvas->scaleFactor(), 2);
}

TEST_F(UILayout, PivotScaleAndNestedAnchors) {
    RectTransform* panel = UIFactory::NewNode("Panel", canvas->transform(), {{0, 0}, {0, 0}, {100, 100}, {400, 200}, {0, 0}});
    // Anchor and pivot are both the upper right corner. The panel ends at (500, 300), so a 50
    // pixel child starts at (450, 250); with the panel doubled, the corner is (900, 500) and the
    // child starts at (800, 400).
    RectTransform* child = UIFactory::NewNode("Child", panel->transform(), {{1, 1}, {1, 1}, {0, 0}, {50, 50}, {1, 1}});
    ExpectRect(child->screenRect(), Rect(450, 250, 50, 50), "child at the top right of its panel");
    panel->transform()->SetLocalScale(Vector3(2, 2, 1));
    ExpectRect(panel->screenRect(), Rect(100, 100, 800, 400), "scaled panel grows from its pivot");
    ExpectRect(child->screenRect(), Rect(800, 400, 100, 100), "child scales with it");
}

TEST_F(UILayout, TransformMovesAreTakenOverAsAnchoredPosition) {
    RectTransform* n = UIFactory::NewNode("N", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {10, 20}, {10, 10}));
    UISystem::Refresh();
    EXPECT_EQ(n->transform()->localPosition(), Vector3(10, 20, 0));
    // The opposite direction: a position written to the transform is read back as the anchored
    // position without a Refresh. The numbers match because the anchor is the canvas's middle.
    n->transform()->SetLocalPosition(Vector3(-30, 20, 0));
    EXPECT_EQ(n->anchoredPosition(), Vector2(-30, 20));
    n->SetAnchoredPosition({5, 5});
    UISystem::Refresh();
    EXPECT_EQ(n->transform()->localPosition(), Vector3(5, 5, 0));
}

TEST_F(UILayout, VerticalAndGridLayoutsPlaceChildren) {
    RectTransform* list = UIFactory::NewNode("List", canvas->transform(), {{0, 1}, {0, 1}, {0, 0}, {300, 500}, {0, 1}});
    auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->padding.top = 5;
    v->padding.left = 7;
    // Anchors and positions are left at zero because the group places the rows; their own size of
    // 100x40 is kept.
    for (int i = 0; i < 3; ++i) UIFactory::NewNode("Row" + std::to_string(i), list->transform(), UIPlace::At({}, {}, {100, 40}));
    UISystem::Refresh();
    float top = 1080;
    for (int i = 0; i < 3; ++i) {
        Rect r = list->transform()->GetChild(i)->gameObject()->GetComponent<RectTransform>()->screenRect();
        // Rows step by height plus spacing, 40 + 10. Row 1 therefore has its lower edge at 1080 -
        // 5 - 50 - 40 = 985.
        ExpectRect(r, Rect(7, top - 5 - static_cast<float>(i) * 50 - 40, 100, 40), "row " + std::to_string(i));
    }
    RectTransform* grid = UIFactory::NewNode("Grid", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {250, 400}, {0, 0}});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    // The cells ask for 1x1, but the grid's cell size replaces that.
    for (int i = 0; i < 5; ++i) UIFactory::NewNode("Cell" + std::to_string(i), grid->transform(), UIPlace::At({}, {}, {1, 1}));
    UISystem::Refresh();
    Rect third = grid->transform()->GetChild(2)->gameObject()->GetComponent<RectTransform>()->screenRect();
    ExpectRect(third, Rect(0, 400 - 60 - 50, 100, 50), "two columns fit, the third cell starts the second row");
    // Two columns need 100 + 10 + 100 = 210 of the 250 available, and a third would need 320. Five
    // cells then make three rows: 3 * 50 + 2 * 10 = 170.
    EXPECT_EQ(g->PreferredSize(grid), Vector2(210, 170));
}

TEST_F(UILayout, PanelsDrawAboveTheirParentsWidgetsByDepthAndWidgetsByDepth) {
    RectTransform* a = UIFactory::NewNode("PanelA", canvas->transform(), UIPlace::Fill());
    a->gameObject()->AddComponent<UIPanel>()->depth = 5;
    RectTransform* b = UIFactory::NewNode("PanelB", canvas->transform(), UIPlace::Fill());
    b->gameObject()->AddComponent<UIPanel>()->depth = 1;
    Image* inA = UIFactory::NewImage("InA", a->transform(), UIPlace::Fill());
    Image* inB = UIFactory::NewImage("InB", b->transform(), UIPlace::Fill());
    Image* low = UIFactory::NewImage("Low", b->transform(), UIPlace::Fill());
    // Made after InB under the same parent, so only the lower depth can put it beneath.
    low->depth = -1;
    Image* root = UIFactory::NewImage("Root", canvas->transform(), UIPlace::Fill());
    const UIFrame& f = UISystem::Refresh();
    ASSERT_EQ(f.items.size(), 4u);
    EXPECT_EQ(f.items[0].graphic, root);  // the canvas's own widgets first
    EXPECT_EQ(f.items[1].graphic, low);
    EXPECT_EQ(f.items[2].graphic, inB);
    EXPECT_EQ(f.items[3].graphic, inA);  // the deeper panel on top although it comes first
    // All four images cover this point, so the hit goes to the one drawn last.
    EXPECT_EQ(UISystem::Raycast({960, 540}), inA->gameObject());
}

TEST_F(UILayout, BatchesGroupByTextureWhereNothingOverlaps) {
    // Images 20 wide at steps of 30 leave gaps of 10, so none overlap.
    for (int i = 0; i < 20; ++i)
        UIFactory::NewImage("I" + std::to_string(i), canvas->transform(), UIPlace::At({0, 0}, {20.0f + 30 * i, 20}, {20, 20}));
    const UIDrawList& d = UISystem::BuildDrawList();
    EXPECT_EQ(d.batches.size(), 1u);
    EXPECT_EQ(d.graphicCount, 20);
    EXPECT_EQ(d.indices.size(), 20u * 6);
    UIFactory::NewText("T", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {300, 60}), "Hello");
    UIFactory::NewImage("After", canvas->transform(), UIPlace::At({0, 0}, {20, 100}, {20, 20}));
    const UIDrawList& d2 = UISystem::BuildDrawList();
    EXPECT_EQ(d2.batches.size(), 2u);  // the later image joins the first batch: it overlaps no text
    // Covers x 805 to 855 and y 525 to 575, which cuts into the text's rectangle of 810 to 1110 by
    // 510 to 570. Joining the first batch would put it under the text.
    Image* over = UIFactory::NewImage("Over", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {-130, 10}, {50, 50}));
    const UIDrawList& d3 = UISystem::BuildDrawList();
    ASSERT_EQ(d3.batches.size(), 3u);  // an image over the text must come after it
    EXPECT_EQ(d3.batches[2].indexCount, 6);
    EXPECT_EQ(d3.graphicCount, 23);
    (void)over;
}

TEST_F(UILayout, FadedAndDisabledGraphicsDrawNothing) {
    Image* img = UIFactory::NewImage("I", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {50, 50}));
    auto* group = img->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    EXPECT_EQ(UISystem::BuildDrawList().graphicCount, 0);
    group->alpha = 0.5f;
    const UIDrawList& d = UISystem::BuildDrawList();
    ASSERT_EQ(d.vertices.size(), 4u);
    // Half of 255 is 127.5, which rounds up.
    EXPECT_EQ(d.vertices[0].a, 128);
    // The group stays at half alpha, so the empty result comes from disabling alone.
    img->SetEnabled(false);
    EXPECT_EQ(UISystem::BuildDrawList().graphicCount, 0);
}

TEST_F(UILayout, FilledImagesCoverTheirShare) {
    Image* img = UIFactory::NewImage("Fill", canvas->transform(), UIPlace::At({0, 0}, {50, 50}, {100, 100}));
    img->type = Image::Type::Filled;
    // Rebuilds the draw list at every call, so changes to the image take effect, and measures what
    // the triangles really cover.
    auto area = [&]() {
        const UIDrawList& d = UISystem::BuildDrawList();
        double a = 0;
        for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
            const UIVertex& p = d.vertices[d.indices[i]];
            const UIVertex& q = d.vertices[d.indices[i + 1]];
            const UIVertex& r = d.vertices[d.indices[i + 2]];
            // Half the cross product of two edges is a triangle's area; the absolute value makes
            // winding irrelevant.
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
        }
        return a;
    };
    // The full square is 10000. The radial amounts stop at multiples of 45 degrees, where the
    // share of the angle equals the share of the area: an eighth turn cuts a triangle of 50 * 50 /
    // 2 = 1250. At 30 degrees the two would differ.
    struct Case { Image::FillMethod method; float amount; double area; } cases[] = {
        {Image::FillMethod::Horizontal, 0.3f, 3000}, {Image::FillMethod::Vertical, 0.5f, 5000},
        {Image::FillMethod::Radial360, 0.25f, 2500}, {Image::FillMethod::Radial360, 0.125f, 1250},
        {Image::FillMethod::Radial360, 0.375f, 3750}, {Image::FillMethod::Radial180, 0.5f, 5000},
        {Image::FillMethod::Radial90, 0.5f, 5000},   {Image::FillMethod::Radial360, 1.0f, 10000},
    };
    for (auto& c : cases) {
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        EXPECT_NEAR(area(), c.area, 1) << static_cast<int>(c.method) << " " << c.amount;
    }
    img->fillAmount = 0;
    EXPECT_EQ(area(), 0);
}

}  // namespace
