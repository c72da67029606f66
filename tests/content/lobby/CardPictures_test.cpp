// In a window, from a fresh store through the real buttons: the garage's bike tiles and the racer
// panel's helmet and suit cards show the items rendered from their own models (pictures a camera
// drew, in the item's own paint), as the upgrade panel's card does.
#include "support/BootedGame.h"
#include "support/HiddenWindow.h"

#include "content/bikes/BikeTemplates.h"
#include "content/lobby/CardStudio.h"
#include "content/rider/GearTemplates.h"
#include "data/GameData.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class CardPictures : public testsupport::BootedGame {
protected:
    void TearDown() override {
        engine::Screen::Reset();
        BootedGame::TearDown();
    }

    // The card image at `path`, checked to show a picture a camera drew.
    engine::Image* Card(const std::string& path) {
        engine::GameObject* go = ui.find(path);
        engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
        EXPECT_NE(image, nullptr) << path;
        if (!image) return nullptr;
        EXPECT_TRUE(image->sprite && image->sprite->texture() && image->sprite->texture()->isRenderTexture())
            << path << " shows a rendered picture";
        return image;
    }

    // How many pixels of the card on the screenshot stand out from its background (its corner).
    static int DrawnPixels(const engine::Texture& shot, engine::Image& card) {
        engine::UISystem::Refresh();
        const engine::Rect r = card.GetComponent<engine::RectTransform>()->screenRect();
        const engine::Color back = shot.GetPixel(static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1);
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
                const engine::Color c = shot.GetPixel(x, y);
                if (std::abs(c.r - back.r) + std::abs(c.g - back.g) + std::abs(c.b - back.b) > 0.15f) ++n;
            }
        return n;
    }

    // How many pixels of the card on the screenshot are of the paint's hue, as the light shades it.
    static int PaintedPixels(const engine::Texture& shot, engine::Image& card, engine::Color paint) {
        engine::UISystem::Refresh();
        const engine::Rect r = card.GetComponent<engine::RectTransform>()->screenRect();
        const float paintSum = paint.r + paint.g + paint.b;
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
                const engine::Color c = shot.GetPixel(x, y);
                const float sum = c.r + c.g + c.b;
                if (sum < 0.15f) continue;
                const float d = std::abs(c.r / sum - paint.r / paintSum) + std::abs(c.g / sum - paint.g / paintSum) +
                                std::abs(c.b / sum - paint.b / paintSum);
                if (d < 0.12f) ++n;
            }
        return n;
    }
};

TEST_F(CardPictures, TheGarageAndRacerCardsShowTheItemsModels) {
    SKIP_WITHOUT_DISPLAY();
    engine::Screen::Reset();
    std::unique_ptr<engine::Window> window = testsupport::OpenHiddenWindow(960, 540);
    ASSERT_NE(window, nullptr);
    engine::Screen::SetResolution(1280, 720, false);
    engine::testing::TempDir dir;
    Boot();
    if (HasFatalFailure()) return;
    GameData* data = GameData::instance();

    Press("LobbyPanel/Bottom/GARAGE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->garage); }, 5));
    world.StepSeconds(0.5f);
    std::shared_ptr<engine::Texture> shot = testsupport::Screenshot(dir.path() + "/garage.png");
    ASSERT_NE(shot, nullptr);
    // The first two bikes, the second one still locked under its shade.
    for (int tile = 0; tile < 2; ++tile) {
        engine::Image* card = Card(PathBelow("GaragePanel", "Tile " + std::to_string(tile)) + "/Icon");
        if (!card) continue;
        EXPECT_GT(DrawnPixels(*shot, *card), 400) << "tile " << tile << " shows a bike";
        if (tile > 0) continue;
        const BikeTemplates::Tuning* look = BikeTemplates::Find(data->motorbikeDatas[static_cast<std::size_t>(tile)].name);
        ASSERT_NE(look, nullptr);
        EXPECT_GT(PaintedPixels(*shot, *card, look->paint), 40) << "tile " << tile << " shows the bike in its paint";
    }

    Press(PathBelow("GaragePanel", "RIDER"));
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->racer); }, 5));
    // The first two cards of a tab, each drawn and in the item's colour.
    auto gear = [&](const char* kind, const std::vector<std::string>& colours, int drawn, int painted) {
        world.StepSeconds(0.5f);
        shot = testsupport::Screenshot(dir.path() + "/" + kind + ".png");
        ASSERT_NE(shot, nullptr);
        for (int i = 0; i < 2; ++i) {
            engine::Image* card = Card(PathBelow("RacerPanel", std::string(kind) + " " + std::to_string(i)) + "/Icon");
            if (!card) continue;
            const engine::Color paint = content::GearColor(colours[static_cast<std::size_t>(i)]);
            EXPECT_GT(DrawnPixels(*shot, *card), drawn) << kind << " " << i << " is drawn";
            EXPECT_GT(PaintedPixels(*shot, *card, paint), painted) << kind << " " << i << " shows its colour";
        }
    };
    std::vector<std::string> helmets, suits;
    for (const auto& h : data->helmetDatas) helmets.push_back(h.colorName);
    for (const auto& s : data->suitDatas) suits.push_back(s.colorName);
    gear("Helmet", helmets, 400, 40);
    Press("RacerPanel/Suits");
    gear("Suit", suits, 150, 15);
}

}  // namespace
