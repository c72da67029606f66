// The screens of the earlier lobby: none can be opened, the shop's constants, the world-record
// notice's two kinds and its day, the tutorial's steps, the focus overlay and the debug label.
#include "content/lobby/LobbyScene.h"
#include "content/screens/ScreenTemplates.h"
#include "data/GameSetting.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/testing/TestWorld.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "screens/LegacyScreens.h"
#include "screens/UI_PerformanceMonitor.h"
#include "screens/UI_SetWorldRecordPublicProfileMessage.h"
#include "screens/UI_Shop.h"
#include "screens/UI_Tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::GameObject;

// The lobby and screen templates are both registered first, so a null result means that neither
// set holds a template under that name.
TEST(LegacyScreens, NoneIsWiredIntoTheGame) {
    engine::testing::TestWorld world;
    content::RegisterScreenTemplates();
    content::RegisterLobbyScreenTemplates();
    for (const char* name : {"UI_Tutorial", "UI_Focus", "UI_Message", "UI_SetWorldRecordPublicProfileMessage", "UI_Shop",
                             "UI_Garage", "UI_Race", "UI_RaceRewardExplain", "UI_User"})
        EXPECT_EQ(engine::Resources::LoadTemplate(std::string(UI::ASSET_PATH) + name), nullptr) << name;
    EXPECT_EQ(UI_Tutorial::Show({}), nullptr);
    EXPECT_EQ(UI_Message::Show("x", nullptr), nullptr);
    EXPECT_EQ(UI_Shop::SHOW_CURVE_DIV, 10);
    EXPECT_EQ(UI_Shop::MAX_TORQUE, 102.5f);
}

TEST(LegacyScreens, TheWorldRecordNoticeTakesOnlyItsTwoKinds) {
    engine::testing::TestWorld world;
    // The valid kinds are 0 and 1; -1 and 2 lie just outside on either side.
    for (int index : {-1, 2, 7}) EXPECT_EQ(UI_SetWorldRecordPublicProfileMessage::Show(index), nullptr) << index;
}

TEST(LegacyScreens, TheNoticeKeepsTodaysDayWhenItsToggleIsOn) {
    engine::testing::TestWorld world;
    // 2026-03-17 12:00 UTC.
    auto clock = std::make_shared<engine::ManualClock>(engine::Clock::UnixEpochTicks + 1773748800LL * engine::Clock::TicksPerSecond);
    // The clock source is shared by the whole program, so the test puts it back with
    // SetSource(nullptr) at the end. Otherwise later tests would run on this fixed day.
    engine::Clock::SetSource(clock);
    GameSetting* setting = GameSetting::instance();
    // One slot for each kind of notice. The test shows kind 1, so slot 0 has to stay 0 throughout.
    setting->setWorldRecordPublicProfileMessages = {0, 0};
    // The off case runs first, while slot 1 still holds 0; the on case then writes the day of the
    // month, 17.
    for (bool on : {false, true}) {
        GameObject* go = GameObject::Create("Notice", UI::root());
        // Kept inactive while the component is added and its fields are filled, so that its
        // start-up code runs only at SetActive(true) and finds them set.
        go->SetActive(false);
        auto* notice = go->AddComponent<UI_SetWorldRecordPublicProfileMessage>();
        engine::Toggle* toggle = engine::UIFactory::NewToggle("DoNotShow", go->transform(), engine::UIPlace::Fill(), "");
        notice->UI_doNotShowThisMessageAgainForDay = toggle;
        notice->_index = 1;
        go->SetActive(true);
        toggle->SetIsOn(on);
        notice->OnBack();
        EXPECT_EQ(setting->setWorldRecordPublicProfileMessages[1], on ? 17 : 0);
        EXPECT_EQ(setting->setWorldRecordPublicProfileMessages[0], 0);
    }
    engine::Clock::SetSource(nullptr);
}

TEST(LegacyScreens, TheTutorialStepsOnItsButtonAndBackThenCloses) {
    engine::testing::TestWorld world;
    engine::Button* next = engine::UIFactory::NewButton("TutorialNext", UI::root(), engine::UIPlace::Fill(), "NEXT");
    GameObject* go = GameObject::Create("UI_Tutorial", UI::root());
    go->SetActive(false);
    auto* tutorial = go->AddComponent<UI_Tutorial>();
    UI_Tutorial::Order first;
    first.uiButton = "TutorialNext";
    // The first step names the button that moves it on, and the second names none. The button is
    // created before the tutorial wakes, so it can be found by name.
    tutorial->_orders = {first, UI_Tutorial::Order{}};
    go->SetActive(true);
    world.Step();
    EXPECT_EQ(UI_Tutorial::instance.get(), tutorial);
    EXPECT_EQ(tutorial->_orderIndex, 0);
    next->Press();
    EXPECT_EQ(tutorial->_orderIndex, 1);
    // The second press must change nothing: a handler left on the button would push the index past
    // the last step.
    next->Press();
    EXPECT_EQ(tutorial->_orderIndex, 1) << "the button's handler went with its step";
    // Going back on the last step closes the tutorial, as there is no further step to move to.
    tutorial->OnBack();
    EXPECT_TRUE(tutorial->isClose);
}

TEST(LegacyScreens, TheFocusFramesTheHoleAndBlocksOrLetsThrough) {
    engine::testing::TestWorld world;
    GameObject* go = GameObject::Create("UI_Focus", UI::root());
    go->SetActive(false);
    auto* focus = go->AddComponent<UI_Focus>();
    for (int i = 0; i < 4; ++i)
        focus->boxColliders.emplace_back(engine::UIFactory::NewNode("Box" + std::to_string(i), go->transform(), engine::UIPlace::Fill()));
    focus->UI_focusButton = engine::UIFactory::NewNode("FocusButton", go->transform(), engine::UIPlace::Fill());
    GameObject* outside = GameObject::Create("Outside", go->transform());
    focus->UI_outsidePanel = outside->AddComponent<engine::UIPanel>();
    for (int i = 0; i < 2; ++i)
        focus->UI_insdieFrames.emplace_back(engine::UIFactory::NewNode("Frame" + std::to_string(i), go->transform(), engine::UIPlace::Fill()));
    go->SetActive(true);
    // The first two numbers are the centre of the hole, not a corner: with a width of about 300 it
    // reaches from x = -50 to x = 250, and the boxes' positions must lie beyond those edges.
    focus->Focus(engine::Rect(100, 50, 300.4f, 120), true);
    EXPECT_EQ(focus->UI_outsidePanel->clipOffset, engine::Vector2(100, 50));
    EXPECT_EQ(focus->UI_outsidePanel->viewSize(), engine::Vector2(300.4f, 120));
    // The frames use the width rounded to whole units, 300.4 to 300, one frame 2 smaller and the
    // other 2 larger than the hole. The panel's view keeps the exact 300.4.
    EXPECT_EQ(focus->UI_insdieFrames[0]->sizeDelta(), engine::Vector2(298, 118));
    EXPECT_EQ(focus->UI_insdieFrames[1]->sizeDelta(), engine::Vector2(302, 122));
    EXPECT_FALSE(focus->UI_focusButton->gameObject()->activeSelf());
    EXPECT_LT(focus->boxColliders[0]->anchoredPosition().x, 100 - 150);
    EXPECT_GT(focus->boxColliders[1]->anchoredPosition().x, 100 + 150);
    focus->Focus(engine::Rect(100, 50, 300, 120), false);
    EXPECT_TRUE(focus->UI_focusButton->gameObject()->activeSelf());
    EXPECT_EQ(focus->UI_focusButton->sizeDelta(), engine::Vector2(300, 120));
    // With false, the focus button takes the place and size of the hole, and the first box is
    // moved far out to x = 3000.
    EXPECT_EQ(focus->boxColliders[0]->anchoredPosition().x, 3000);
}

TEST(LegacyScreens, TheRewardLineClonesItselfUnderItsRoot) {
    engine::testing::TestWorld world;
    GameObject* root = GameObject::Create("Root");
    GameObject* line = GameObject::Create("Line");
    auto* linker = line->AddComponent<UI_RaceRewardExplain_UILinker>();
    linker->root = root->transform();
    // The copy has to be a separate object: it hangs under the root at a local position worked out
    // from the argument, while the line it was made from has no parent here.
    UI_RaceRewardExplain_UILinker* clone = linker->New(-30);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, linker);
    EXPECT_EQ(clone->transform()->parent(), root->transform());
    EXPECT_EQ(clone->transform()->localPosition(), engine::Vector3(0, 177, 0));
}

TEST(LegacyScreens, ThePerformanceLabelWritesItsSixLines) {
    // Memory comes in bytes and is divided by 1048576, with a comma between thousands; times come
    // in seconds and are shown in milliseconds, 0.0166 as 16.60. The LL matters, because 3 *
    // 1048576 * 1000 is more than a 32-bit int can hold.
    EXPECT_EQ(UI_PerformanceMonitor::Report(3LL * 1048576 * 1000, 1048576LL * 12, 58, 60, 0.0166f, 0.0167f, 0.017f),
              "Total memory: 3,000MB\nUsed memory: 12MB\nFPS: 58/60\nUpdate: 16.60ms\n16.70ms\nCTime.deltaTime: 17.00ms");
}

}  // namespace
