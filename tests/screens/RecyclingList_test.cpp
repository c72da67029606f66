// The recycling list on its own: a list that fits, a long list opened near its end, a fast drag
// through a long list (each row filled once as it comes into the window, never two in a frame),
// the same under a scaled canvas, and the heights it refuses.
#include "screens/UIScrollViewHelper.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using engine::UIFactory;
using engine::UIPlace;
using engine::Vector2;

constexpr float kRow = 100;

struct ListRig {
    // A view `view` units tall under a node scaled by `scale`.
    explicit ListRig(float view, float scale = 1) {
        engine::Canvas* canvas = UIFactory::NewCanvas("Canvas");
        engine::RectTransform* holder = UIFactory::NewNode("Holder", canvas->transform(), UIPlace::Fill());
        holder->transform()->SetLocalScale(engine::Vector3(scale, scale, 1));
        engine::RectTransform* list = UIFactory::NewNode("List", holder->transform(), UIPlace::At({0.5f, 0.5f}, {}, {600, view}));
        UIFactory::NewImage("Back", list->transform(), UIPlace::Fill(), engine::Color(0.1f, 0.1f, 0.1f, 1));
        panel = list->gameObject()->AddComponent<engine::UIPanel>();
        panel->clipping = engine::UIPanel::Clipping::Clip;
        panel->baseClipRegion = engine::Vector4(0, 0, 600, view);
        content = UIFactory::NewNode("Content", list->transform(), {{0.5f, 1}, {0.5f, 1}, {}, {600, kRow}, {0.5f, 1}});
        scroll = list->gameObject()->AddComponent<engine::ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        bar = UIFactory::NewScrollbar("Bar", holder->transform(), UIPlace::At({0.5f, 0.5f}, {330, 0}, {20, view}), true);
        scroll->verticalScrollbar = bar;
        engine::RectTransform* row = UIFactory::NewNode("Row", content->transform(), UIPlace::At({0.5f, 1}, {0, -kRow / 2}, {580, kRow - 10}));
        UIFactory::NewImage("Plate", row->transform(), UIPlace::Fill(), engine::Color(0.3f, 0.3f, 0.4f, 1))->raycastTarget = false;
        helper = list->gameObject()->AddComponent<UIScrollViewHelper>();
        helper->uiPanel = panel;
        helper->uiScrollView = scroll;
        helper->itemBase = row->transform();
        helper->itemHeight = kRow;
    }
    void Initialize(int count, int at) {
        helper->Initialize(count, [this](UIScrollViewHelperUILinker* row) {
            fills.push_back(row->itemIndex);
            shown[row] = row->itemIndex;
        }, at);
    }
    // The rows in use, in the panel's space: each shows the item of its place, top to bottom.
    void ExpectConsistent(const std::string& when) const {
        for (int i = 0; i < helper->_itemBufferCount; ++i) {
            const auto& b = helper->_itemBuffers[static_cast<std::size_t>(i)];
            if (!b.t->gameObject()->activeSelf()) continue;
            EXPECT_EQ(b.uiLinker->itemIndex, helper->_itemIndex + i) << when << " buffer " << i;
            if (i > 0) {
                const float above = Y(helper->_itemBuffers[static_cast<std::size_t>(i - 1)].t.get());
                EXPECT_NEAR(above - Y(b.t.get()), kRow, 0.01f) << when << " buffer " << i;
            }
        }
    }
    // Every part of the view is covered by a row in use.
    void ExpectViewCovered(const std::string& when) const {
        const float half = panel->viewSize().y / 2;
        const float top = Y(helper->_itemBuffers.front().t.get()) + kRow / 2;
        const float bottom = Y(helper->_itemBuffers.back().t.get()) - kRow / 2;
        const bool atTop = helper->_itemIndex == 0, atEnd = helper->_itemIndex + helper->_itemBufferCount >= helper->_itemCount;
        if (!atTop) {
            EXPECT_GE(top, half - 0.5f) << when;
        }
        if (!atEnd) {
            EXPECT_LE(bottom, -half + 0.5f) << when;
        }
    }
    float Y(engine::Transform* t) const {
        return t->gameObject()->GetComponent<engine::RectTransform>()->TransformTo(panel->GetComponent<engine::RectTransform>(), Vector2()).y;
    }
    engine::UIPanel* panel = nullptr;
    engine::RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::Scrollbar* bar = nullptr;
    UIScrollViewHelper* helper = nullptr;
    std::vector<int> fills;
    std::map<UIScrollViewHelperUILinker*, int> shown;
};

TEST(RecyclingList, ThreeItemsInAViewOfFiveRowsFitWithoutScrolling) {
    engine::testing::TestWorld world;
    ListRig rig(5 * kRow);
    rig.Initialize(3, 0);
    world.Step(2);
    EXPECT_EQ(rig.helper->_itemBufferCount, 8);
    EXPECT_EQ(rig.fills, (std::vector<int>{0, 1, 2}));
    int active = 0;
    for (const auto& b : rig.helper->_itemBuffers) active += b.t->gameObject()->activeSelf();
    EXPECT_EQ(active, 3);
    EXPECT_FALSE(rig.scroll->enabled());
    EXPECT_FALSE(rig.bar->gameObject()->activeSelf());
    EXPECT_EQ(rig.helper->itemBase.get(), nullptr) << "the template is gone";
    rig.ExpectConsistent("fit");
}

TEST(RecyclingList, AHundredItemsOpenedAtTheLastShowTheEnd) {
    engine::testing::TestWorld world;
    ListRig rig(4 * kRow);  // five rows can show, seven views
    rig.Initialize(100, 99);
    world.Step(3);
    EXPECT_EQ(rig.helper->_itemBufferCount, 7);
    EXPECT_EQ(rig.helper->_limitItemIndex, 93);
    EXPECT_EQ(rig.helper->_itemIndex, 93);
    // 6 rows into a window of 7 with 4 in view is past the window's end: the bar stops at it.
    EXPECT_FLOAT_EQ(rig.helper->_scrollBar, 1);
    EXPECT_NEAR(rig.scroll->verticalNormalizedPosition(), 0, 1e-4f) << "the bottom of the window shows";
    EXPECT_TRUE(rig.scroll->enabled());
    EXPECT_TRUE(rig.bar->gameObject()->activeSelf());
    EXPECT_EQ(rig.fills, (std::vector<int>{93, 94, 95, 96, 97, 98, 99}));
    rig.ExpectConsistent("opened at 99");
    // Reopened at a row past the end and before the start: clamped to the list.
    rig.fills.clear();
    rig.Initialize(100, 500);
    EXPECT_EQ(rig.helper->_itemIndex, 93);
    rig.Initialize(100, -4);
    EXPECT_EQ(rig.helper->_itemIndex, 0);
    EXPECT_FLOAT_EQ(rig.helper->_scrollBar, 0);
}

void FastDrag(float scale) {
    engine::testing::TestWorld world;
    ListRig rig(4 * kRow, scale);
    rig.Initialize(100, 0);
    world.Step(2);
    rig.fills.clear();
    engine::testing::UIDriver ui(world);
    std::vector<int> perFrame;
    // Flicks up the list, each followed by its glide.
    for (int flick = 0; flick < 6; ++flick) {
        ASSERT_TRUE(ui.drag("List/Back", Vector2(0, 900 * scale), 6));
        for (int f = 0; f < 40; ++f) {
            const std::size_t before = rig.fills.size();
            world.Step();
            perFrame.push_back(static_cast<int>(rig.fills.size() - before));
            rig.ExpectConsistent("flick " + std::to_string(flick));
        }
    }
    for (int n : perFrame) EXPECT_LE(n, 1) << "at most one row is filled a frame";
    ASSERT_GT(rig.fills.size(), 10u) << "the list moved";
    // Going down, each new row is the one after the window: every item once, in order.
    for (std::size_t i = 0; i < rig.fills.size(); ++i) EXPECT_EQ(rig.fills[i], 7 + static_cast<int>(i));
    // Once the glide settles, the view is covered by rows in use.
    world.StepSeconds(3);
    rig.ExpectViewCovered("settled");
    // And back up again, rows return in reverse order.
    rig.fills.clear();
    const int top = rig.helper->_itemIndex;
    for (int flick = 0; flick < 3; ++flick) {
        ASSERT_TRUE(ui.drag("List/Back", Vector2(0, -900 * scale), 6));
        world.StepSeconds(0.7f);
    }
    for (std::size_t i = 0; i < rig.fills.size(); ++i) EXPECT_EQ(rig.fills[i], top - 1 - static_cast<int>(i));
    world.StepSeconds(3);
    rig.ExpectConsistent("back up");
    rig.ExpectViewCovered("back up");
}

TEST(RecyclingList, AFastScrollFillsEachRowOnceAndNeverTwoInAFrame) { FastDrag(1); }

TEST(RecyclingList, UnderAScaledCanvasRowsRecycleAtTheSameRows) { FastDrag(0.5f); }

TEST(RecyclingList, AZeroItemOrViewHeightIsRefused) {
    engine::testing::TestWorld world;
    std::vector<std::string> logs;
    const int id = engine::Debug::AddListener([&](engine::LogType, const std::string& line) { logs.push_back(line); });
    ListRig noRow(4 * kRow);
    noRow.helper->itemHeight = 0;
    noRow.Initialize(10, 0);
    ListRig noView(0);
    noView.Initialize(10, 0);
    engine::Debug::RemoveListener(id);
    for (ListRig* rig : {&noRow, &noView}) {
        EXPECT_FALSE(rig->helper->initialized());
        EXPECT_TRUE(rig->fills.empty());
        EXPECT_NE(rig->helper->itemBase.get(), nullptr) << "the template is kept";
    }
    int refused = 0;
    for (const auto& line : logs) refused += line.find("is not built") != std::string::npos;
    EXPECT_EQ(refused, 2);
    world.Step(2);  // and nothing runs on a list that was refused
}

}  // namespace
