// The floating tags drawn in a real window (llvmpipe under Xvfb in CI): a race scene is shot with
// the computer riders' tags up and again, the same frame, with them hidden; the pixels that differ
// are the tags', so they must stand above their bikes and nothing else may change. Skipped only
// when no display can be opened at all.
#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/InGameCameraEffect.h"
#include "race/InGameManager.h"
#include "race/LeaderboardController.h"
#include "support/HiddenWindow.h"
#include "support/RaceFixture.h"
#include "vehicle/MotorbikeController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;

std::shared_ptr<Texture> Shot(const std::string& path) {
    if (!RenderSystem::instance().SaveScreenshot(path)) return nullptr;
    return Texture::Load(path);
}

float Difference(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

TEST(FloatingTagWindow, TheComputerRidersTagsAreDrawnAboveTheirBikes) {
    std::string why;
    if (!Window::DisplayAvailable(&why)) GTEST_SKIP() << "no display can be opened: " << why;
    racefixture::Options o;
    o.racers = 5;
    o.screens = true;
    racefixture::RaceFixture race(o);
    ASSERT_TRUE(race.Load());
    race.StartSignal();  // headless so far: the window joins for the last frames
    engine::testing::TempDir dir;
    std::unique_ptr<Window> window = testsupport::OpenHiddenWindow(960, 540);
    ASSERT_NE(window, nullptr);
    Screen::SetResolution(1280, 720, false);
    race.world().StepSeconds(1.5f);
    auto* standings = engine::As<LeaderboardController>(race.manager()->leaderboardController.get());
    ASSERT_NE(standings, nullptr);
    ASSERT_TRUE(InGameCameraEffect::instance);
    const Camera* camera = InGameCameraEffect::instance->camera.get();
    ASSERT_NE(camera, nullptr);

    // The tags in sight, with where each one's bike is on the screen.
    struct Seen {
        const NewBotInfoController* tag;
        Rect box;
        Vector3 bike;
    };
    std::vector<Seen> seen;
    const Rect screen(0, 0, 1280, 720);
    for (const auto& ref : standings->botInfoTags) {
        const NewBotInfoController* tag = ref.get();
        ASSERT_NE(tag, nullptr);
        if (!tag->inforRenderer->activeInHierarchy()) continue;
        const Rect box = EnsureRect(tag->inforRenderer.get())->screenRect();
        if (box.width <= 0 || !box.Overlaps(screen)) continue;
        seen.push_back({tag, box, camera->WorldToScreenPoint(tag->target->position())});
    }
    ASSERT_FALSE(seen.empty()) << "at the start the computer riders are ahead of the player";

    const auto shown = Shot(dir.path() + "/tags.png");
    ASSERT_NE(shown, nullptr);
    for (const auto& ref : standings->botInfoTags) ref->Hide();
    RenderSystem::instance().RenderFrame();  // the same moment again, without the tags
    const auto hidden = Shot(dir.path() + "/no-tags.png");
    ASSERT_NE(hidden, nullptr);
    ASSERT_EQ(shown->width(), hidden->width());

    std::vector<int> changed(seen.size(), 0);
    int strays = 0;
    for (int y = 0; y < shown->height(); ++y)
        for (int x = 0; x < shown->width(); ++x) {
            if (Difference(shown->GetPixel(x, y), hidden->GetPixel(x, y)) < 0.05f) continue;
            bool inTag = false;
            for (size_t i = 0; i < seen.size(); ++i) {
                const Rect& b = seen[i].box;
                if (x >= b.xMin() - 2 && x <= b.xMax() + 2 && y >= b.yMin() - 2 && y <= b.yMax() + 2) {
                    ++changed[i];
                    inTag = true;
                }
            }
            strays += inTag ? 0 : 1;
        }
    EXPECT_EQ(strays, 0) << "only the tags come and go";
    // Every tag stands above its bike; the HUD may cover some, but one at least shows whole (its
    // plate covers the lower half of the tag, the name on it and the place above it).
    int wellSeen = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        const std::string& name = s.tag->textName->text;
        EXPECT_GT(s.box.yMin(), s.bike.y) << name << "'s tag stands above the bike";
        EXPECT_LT(s.box.xMin(), s.bike.x) << name;
        EXPECT_GT(s.box.xMax(), s.bike.x) << name;
        const float w = std::min(s.box.xMax(), screen.xMax()) - std::max(s.box.xMin(), 0.0f);
        const float h = std::min(s.box.yMax(), screen.yMax()) - std::max(s.box.yMin(), 0.0f);
        wellSeen += static_cast<float>(changed[i]) > 0.25f * w * h ? 1 : 0;
    }
    EXPECT_GT(wellSeen, 0) << seen.size() << " tags in sight";
    MotorbikeController::SupportAutoDriving(false);
}

}  // namespace
