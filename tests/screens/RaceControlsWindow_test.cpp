// The race HUD's on-screen controls drawn in a real window (llvmpipe under Xvfb in CI): each
// control of the scheme shows its arrow or its label in white on its plate, not a blank box, and
// the controls stay clear of the speedometer and of each other. Skipped only without a display.
#include "data/GameSetting.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/InGameManager.h"
#include "race/LeaderboardController.h"
#include "screens/UI_InGame_Main.h"
#include "support/HiddenWindow.h"
#include "support/RaceFixture.h"
#include "vehicle/MotorbikeController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A control scheme and the buttons it should show. Each case loads a race with that scheme, opens
// a hidden window, draws a few frames and takes a screenshot. Button states and rectangles come
// from the HUD's objects, while the drawn labels are judged by the pixels inside those rectangles,
// so rectangles and screenshot must share one coordinate system. A second test compares one pixel
// before and after pausing to prove the drawing order.
struct SchemeControls {
    int scheme;
    std::vector<std::string> shown;
};

class RaceControlsWindow : public ::testing::TestWithParam<SchemeControls> {};

// Pixels of the shot inside a screen rectangle that are near white (the label's glyphs).
int WhitePixels(const Texture& shot, const Rect& r) {
    int count = 0;
    // Both edges are cut to whole pixels and the far one is left out: x 10.6 with width 20 covers
    // columns 10 to 29.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            // A rectangle may reach past the picture; those pixels are skipped so that GetPixel
            // gets coordinates inside it.
            if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
            const Color c = shot.GetPixel(x, y);
            // All three channels must be bright, which leaves out coloured plates and the darker
            // blended edges of the glyphs.
            if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++count;
        }
    return count;
}

// The comparisons are strict, so rectangles that merely touch don't overlap: one from 0 to 10 and
// one starting at 10 are clear of each other.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_P(RaceControlsWindow, EachControlDrawsItsLabel) {
    SKIP_WITHOUT_DISPLAY();
    const SchemeControls p = GetParam();
    racefixture::Options o;
    o.racers = 2;
    o.screens = true;
    racefixture::RaceFixture race(o);
    // The scheme is chosen before the race loads, so the HUD that comes up with the race already
    // finds it.
    GameSetting::instance()->controller = static_cast<GameSetting::Controller>(p.scheme);
    ASSERT_TRUE(race.Load());
    race.StartSignal();
    UI_InGame_Main* hud = UI_InGame_Main::Instance();
    ASSERT_NE(hud, nullptr);
    engine::testing::TempDir dir;
    std::unique_ptr<Window> window = testsupport::OpenHiddenWindow(960, 540);
    ASSERT_NE(window, nullptr);
    Screen::SetResolution(1280, 720, false);
    race.world().Step(3);  // before any crash can bring up its advert over the controls
    auto img = testsupport::Screenshot(dir.path() + "/controls.png");
    ASSERT_NE(img, nullptr);

    // The needle's parent is taken as the whole dial, since the needle's own rectangle would cover
    // just a part of it.
    const Rect dial = hud->speedHandle->parent()->GetComponent<RectTransform>()->screenRect();
    std::vector<Rect> plates;
    // The names are object names looked up in the HUD, so their spelling has to match the scene
    // exactly. They are made std::string so that the path can be joined with +.
    for (const std::string name : {"buttonLeft", "buttonRight", "buttonAcclerator", "buttonBrake"}) {
        Transform* button = hud->transform()->Find("Controller/" + name);
        ASSERT_NE(button, nullptr) << name;
        const bool wanted = std::find(p.shown.begin(), p.shown.end(), name) != p.shown.end();
        // Checked in both directions: a button outside the scheme must be hidden, not just missing
        // from the list. Hidden buttons are still expected to be found by name.
        EXPECT_EQ(button->gameObject()->activeInHierarchy(), wanted) << name;
        if (!wanted) continue;
        Transform* label = button->Find("Label");
        ASSERT_NE(label, nullptr) << name;
        EXPECT_FALSE(label->GetComponent<Text>()->text.empty()) << name;
        const Rect plate = button->GetComponent<RectTransform>()->screenRect();
        EXPECT_GT(WhitePixels(*img, plate), 150) << name << ": its label is drawn";
        EXPECT_FALSE(Overlap(plate, dial)) << name << " lies over the speedometer";
        // Comparing with the plates gathered so far tests each pair once; four buttons make 0 + 1
        // + 2 + 3 = 6 comparisons.
        for (const Rect& other : plates) EXPECT_FALSE(Overlap(plate, other)) << name << " lies over another control";
        plates.push_back(plate);
    }
    // The first tilt scheme's brake takes the steering side, mirroring the throttle.
    if (p.scheme == 3) {
        EXPECT_LT(hud->buttonBrake->GetComponent<RectTransform>()->screenCenter().x, img->width() / 2.0f);
    }
    // The setting is static and outlasts this race, so it is switched off for the tests that
    // follow.
    MotorbikeController::SupportAutoDriving(false);
}

// The empty list is a case of its own: scheme 1 must show none of the four buttons.
INSTANTIATE_TEST_SUITE_P(Schemes, RaceControlsWindow,
                         ::testing::Values(SchemeControls{0, {"buttonLeft", "buttonRight", "buttonAcclerator", "buttonBrake"}},
                                           SchemeControls{1, {}}, SchemeControls{3, {"buttonAcclerator", "buttonBrake"}},
                                           SchemeControls{4, {"buttonBrake"}}));

}  // namespace

namespace {

using namespace engine;

// Takes the same pixel of the player's row before and after the pause screen opens. If the
// standings were drawn above the dimming, the pixel would keep its brightness.
TEST(RaceStandingsWindow, ThePauseDimmingCoversTheStandings) {
    SKIP_WITHOUT_DISPLAY();
    racefixture::Options o;
    o.racers = 4;
    o.screens = true;
    racefixture::RaceFixture race(o);
    ASSERT_TRUE(race.Load());
    race.StartSignal();
    UI_InGame_Main* hud = UI_InGame_Main::Instance();
    ASSERT_NE(hud, nullptr);
    std::unique_ptr<Window> window = testsupport::OpenHiddenWindow(960, 540);
    ASSERT_NE(window, nullptr);
    Screen::SetResolution(1280, 720, false);
    race.world().StepSeconds(1);
    auto* standings = engine::As<LeaderboardController>(race.manager()->leaderboardController.get());
    ASSERT_NE(standings, nullptr);
    engine::testing::TempDir dir;
    auto before = testsupport::Screenshot(dir.path() + "/racing.png");
    ASSERT_NE(before, nullptr);
    // A point 100 pixels right of the tag's centre, still within the row. It is worked out once,
    // so both pictures are read at the same place.
    const Vector2 row = standings->playerTag->rt->screenCenter() + Vector2(100, 0);
    const Color lit = before->GetPixel(static_cast<int>(row.x), static_cast<int>(row.y));
    // Makes sure the pixel is bright to start with, as the ratio below would mean little on a dark
    // one. With 0.8 here, the paused blue must be under 0.48.
    ASSERT_GT(lit.b, 0.5f) << "the player's row in its blue";

    hud->OnBack();
    race.world().Step(3);
    auto paused = testsupport::Screenshot(dir.path() + "/paused.png");
    ASSERT_NE(paused, nullptr);
    const Color dim = paused->GetPixel(static_cast<int>(row.x), static_cast<int>(row.y));
    EXPECT_LT(dim.b, lit.b * 0.6f) << "the row lies under the pause screen's dimming";
    MotorbikeController::SupportAutoDriving(false);
}

}  // namespace
