// The lucky cards and the chests drawn in a real (hidden) window: a turned card shows its face
// beside the backs of the others, and the chests stand in a row with their buttons. Set
// MOTORACE_KEEP_SCREENSHOT to a folder to keep the pictures.
#include "RewardsFixture.h"
#include "support/HiddenWindow.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

#include <cstdlib>

namespace {

using namespace rewardtest;

void Keep(const std::string& name) {
    if (const char* keep = std::getenv("MOTORACE_KEEP_SCREENSHOT"))
        engine::RenderSystem::instance().SaveScreenshot(std::string(keep) + "/" + name);
}

TEST(RewardsWindow, ATurnedCardShowsItsFaceAndTheChestsStandInARow) {
    SKIP_WITHOUT_DISPLAY();
    engine::Screen::Reset();
    RewardsRig rig;
    std::unique_ptr<engine::Window> window = testsupport::OpenHiddenWindow(960, 540);
    ASSERT_NE(window, nullptr);
    engine::Screen::SetResolution(1280, 720, false);
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>()->backgroundColor = engine::Color(0.1f, 0.3f, 0.5f, 1);
    engine::testing::TempDir dir;

    rig.data->numLevelUnlock = RemoteConfigControl::LUCKY_CARD_START();
    LuckyCardPanel* cards = rig.OpenLuckyCards();
    ASSERT_TRUE(rig.Press("LuckyCardPanel/Cards/Card2/Buttons/Turn"));
    rig.ads.Tick(3.5f);
    auto shot = testsupport::Screenshot(dir.path() + "/cards.png");
    ASSERT_NE(shot, nullptr);
    Keep("lucky_cards.png");
    // The middle card's light face at its lower left, the left card's red back.
    const engine::Color face = testsupport::DesignPixel(*shot, {960 - 120, 540 - 10 - 170});
    EXPECT_GT(face.r, 0.8f);
    EXPECT_GT(face.g, 0.8f);
    const engine::Color back = testsupport::DesignPixel(*shot, {960 - 380 - 120, 540 - 10 - 170});
    EXPECT_GT(back.r, 0.4f);
    EXPECT_LT(back.g, 0.3f);
    cards->gameObject()->SetActive(false);

    rig.DecalStore(0, 3);
    rig.OpenLootBox();
    rig.ads.Tick(1);
    shot = testsupport::Screenshot(dir.path() + "/chests.png");
    ASSERT_NE(shot, nullptr);
    Keep("loot_box.png");
    // Each chest's wooden base above its green FREE button.
    for (float x : {960.0f - 420, 960.0f, 960.0f + 420}) {
        const engine::Color wood = testsupport::DesignPixel(*shot, {x, 540 + 40 - 110 + 40});
        EXPECT_GT(wood.r, wood.b + 0.2f) << x;
        const engine::Color button = testsupport::DesignPixel(*shot, {x, 540 - 210 + 50});
        EXPECT_GT(button.g, button.r) << x;
    }
}

}  // namespace
