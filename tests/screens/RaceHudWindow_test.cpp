// The race HUD drawn in a real window (llvmpipe under Xvfb in CI): a screenshot with the wrong-way
// warning up, its pixels checked where the warning and the speedometer are laid out; and the HUD
// over a race scene, its minimap and standings checked. Skipped only when no display can be opened.
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "race/InGameManager.h"
#include "race/LeaderboardController.h"
#include "race/SuperMinimap.h"
#include "screens/UI_InGame_Main.h"
#include "support/HiddenWindow.h"
#include "support/RaceFixture.h"
#include "vehicle/MotorbikeController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;

TEST(RaceHudWindow, ScreenshotShowsTheWarningAndTheGauge) {
    SKIP_WITHOUT_DISPLAY();
    engine::testing::TestWorld tw;
    engine::testing::TempDir dir;
    Screen::Reset();
    std::unique_ptr<Window> window = testsupport::OpenHiddenWindow(960, 540);
    ASSERT_NE(window, nullptr);
    testsupport::ShowScreensOverGreenScene();

    UI_InGame_Main* hud = UI::Show<UI_InGame_Main>();
    ASSERT_NE(hud, nullptr);
    hud->UI_Default_wrongWay->SetActive(true);
    tw.Step(3);
    auto img = testsupport::Screenshot(dir.path() + "/hud.png");
    ASSERT_NE(img, nullptr);
    auto at = [&](Vector2 design) { return testsupport::DesignPixel(*img, design); };
    // The red warning plate beside its text, above the middle.
    Color warning = at({960 - 230, 540 + 300});
    EXPECT_GT(warning.r, 0.6f);
    EXPECT_LT(warning.g, 0.3f);
    // The speedometer's dark dial darkens the scene on the right.
    Color dial = at({1630 + 60, 430 + 60});  // inside the round face, clear of the ring, the needle and the text
    EXPECT_LT(dial.g, 0.45f);
    // Where no widget is, the scene shows.
    Color scene = at({960, 700});
    EXPECT_NEAR(scene.g, 0.5f, 0.05f);
}

}  // namespace

namespace {

using namespace engine;

TEST(RaceHudWindow, InARaceSceneTheMinimapAndTheStandingsAreDrawn) {
    SKIP_WITHOUT_DISPLAY();
    racefixture::Options o;
    o.racers = 4;
    o.screens = true;
    racefixture::RaceFixture race(o);
    ASSERT_TRUE(race.Load());
    race.StartSignal();  // headless so far: the window joins for the last frames
    UI_InGame_Main* hud = UI_InGame_Main::Instance();
    ASSERT_NE(hud, nullptr);
    engine::testing::TempDir dir;
    std::unique_ptr<Window> window = testsupport::OpenHiddenWindow(960, 540);
    ASSERT_NE(window, nullptr);
    Screen::SetResolution(1280, 720, false);
    race.world().StepSeconds(2);  // the minimap has faded in
    auto img = testsupport::Screenshot(dir.path() + "/race-hud.png");
    ASSERT_NE(img, nullptr);
    auto at = [&](Vector2 screen) { return img->GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y)); };

    // The player's arrow on the minimap, inside the map's square, over the track picture.
    const Vector2 mark = hud->superMinimap->player->screenCenter();
    const Vector2 mapCentre = hud->superMinimap->minimapRoot->screenCenter();
    EXPECT_LT(std::fabs(mark.x - mapCentre.x), 100) << "300 design units a side, 200 pixels here";
    EXPECT_LT(std::fabs(mark.y - mapCentre.y), 100);
    const Color arrow = at(mark);
    EXPECT_GT(arrow.b, 0.8f);
    EXPECT_GT(arrow.g, 0.6f);
    EXPECT_LT(arrow.r, 0.4f);
    // The player's row in the standings, in its blue.
    auto* standings = engine::As<LeaderboardController>(race.manager()->leaderboardController.get());
    ASSERT_NE(standings, nullptr);
    const Vector2 row = standings->playerTag->rt->screenCenter() + Vector2(100, 0);  // beside the name
    const Color rowColour = at(row);
    EXPECT_GT(rowColour.b, 0.5f);
    EXPECT_LT(rowColour.r, 0.3f);
    MotorbikeController::SupportAutoDriving(false);
}

}  // namespace
