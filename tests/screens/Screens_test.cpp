// The screen calls that the game's lower code makes.
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "foundation/CTime.h"
#include "screens/UI_InGame_Intro.h"
#include "screens/UI_InGame_Main.h"
#include "screens/UI_Initialize.h"
#include "screens/UI_Lobby.h"
#include "screens/UI_Shop.h"
#include "screens/UI_Wait.h"
#include "screens/ZoreLoadingScreen.h"

#include <gtest/gtest.h>

namespace {

// The enum values are pinned through casts to int, so swapping the two root channels fails here
// even though callers that use the names would still compile.
TEST(UI, StaticFlagsAndConstants) {
    EXPECT_EQ(static_cast<int>(UI::RootChannel::_2D), 0);
    EXPECT_EQ(static_cast<int>(UI::RootChannel::_3D), 1);
    EXPECT_EQ(UI::rootChannel.get(), UI::RootChannel::_2D);
    EXPECT_FALSE(UI_Initialize::skip);
    EXPECT_FALSE(UI_Lobby::ui_RaceLoad);
    EXPECT_FLOAT_EQ(UI_Shop::SHOW_CURVE_DIV, 10);
}

TEST(UI_InGame_Main, InstanceLivesWithTheHud) {
    engine::testing::TestWorld world;
    EXPECT_EQ(UI_InGame_Main::Instance(), nullptr);
    auto* go = engine::GameObject::Create("UI_InGame_Main");
    auto* hud = go->AddComponent<UI_InGame_Main>();
    EXPECT_EQ(UI_InGame_Main::Instance(), hud);
    world.Step();
    // Outside a race the finish is ignored and the brake hint only slows the clock.
    hud->OnFinish(nullptr, true, false);
    EXPECT_FALSE(hud->isClose);
    hud->ShowTutBrake();
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0.05f);
    // The brake hint leaves the shared time scale at 0.05, so it is put back to 1 before the world
    // steps again and before another test runs.
    CTime::SetTimeScale(1);
    engine::Object::Destroy(go);
    // The instance is checked after a step, not straight after Destroy, so the removal has a frame
    // in which to be carried out.
    world.Step();
    EXPECT_EQ(UI_InGame_Main::Instance(), nullptr);
}

}  // namespace
