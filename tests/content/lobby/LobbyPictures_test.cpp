// What a new player sees in the lobby is drawn, not stood in for: the upgrade panel's bike card
// is the bike rendered from its own model, the stars and the coin are pictures of a star and of a
// coin, the first-run hint's hand a hand; and the mode panel's teaser buttons keep their look once
// pressed.
#include "support/BootedGame.h"

#include "content/lobby/CardStudio.h"
#include "content/ui/Icons.h"
#include "data/GameData.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "lobby/MotorbikeGarageItem.h"
#include "lobby/ui_upgrade_panel.h"
#include "vehicle/MotorbikeController.h"

#include <gtest/gtest.h>

namespace {

class LobbyPictures : public testsupport::BootedGame {
protected:
    engine::Image* ImageAt(const std::string& path) {
        engine::GameObject* go = ui.find(path);
        return go ? go->GetComponent<engine::Image>() : nullptr;
    }
};

TEST_F(LobbyPictures, TheUpgradeCardShowsTheBikeAndTheIconsArePictures) {
    Boot();
    if (HasFatalFailure()) return;
    engine::Image* coin = ImageAt("UI_Top/Coin/CoinIcon");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->sprite, content::CoinIcon());

    Press("LobbyPanel/Bottom/UPGRADE");
    // The frame the card first shows, the studio draws its picture.
    engine::Image* card = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            card = ImageAt("UpgradePanel/Body/Card/Motor Card");
            return card && card->sprite && card->sprite->texture() && card->sprite->texture()->isRenderTexture();
        },
        5))
        << "the card shows a picture rendered from the model, not a name";
    EXPECT_EQ(card->sprite, CardStudio::Picture(CardSubject::Bike, GameData::instance()->selectPurchaseMotorbike()->ID, 512, 384));
    // A camera of the studio draws into it, and sees a bike of the selected model on its own layer.
    engine::Camera* studio = nullptr;
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c->targetTexture == card->sprite->texture()) studio = c;
    ASSERT_NE(studio, nullptr);
    EXPECT_EQ(studio->cullingMask, 1 << CardStudio::CARD_LAYER);
    int shown = 0;
    for (MotorbikeController* bike : engine::FindObjectsOfType<MotorbikeController>())
        if (bike->gameObject()->layer() == CardStudio::CARD_LAYER) ++shown;
    EXPECT_EQ(shown, 1);
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c != studio && !c->targetTexture) {
            EXPECT_EQ(c->cullingMask & (1 << CardStudio::CARD_LAYER), 0) << c->gameObject()->name();
        }
    // Once drawn, the studio takes its bike and camera down; the card keeps its picture.
    world.StepSeconds(0.5f);
    for (MotorbikeController* bike : engine::FindObjectsOfType<MotorbikeController>())
        EXPECT_NE(bike->gameObject()->layer(), CardStudio::CARD_LAYER);
    for (engine::Camera* c : engine::Camera::allCameras()) EXPECT_EQ(c->targetTexture, nullptr) << c->gameObject()->name();
    EXPECT_EQ(card->sprite, CardStudio::Picture(CardSubject::Bike, GameData::instance()->selectPurchaseMotorbike()->ID, 512, 384));

    engine::Image* star = ImageAt("UpgradePanel/Body/Card/Star 0");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->sprite, content::StarIcon());
    engine::Image* hand = ImageAt("UpgradePanel/Body/Upgrade Hint/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->sprite, content::HandIcon());
}

TEST_F(LobbyPictures, TheGaragesLockedTilesShowAPadlock) {
    Boot();
    if (HasFatalFailure()) return;
    Press("LobbyPanel/Bottom/GARAGE");
    world.StepSeconds(0.5f);
    int locked = 0;
    for (MotorbikeGarageItem* tile : engine::FindObjectsOfType<MotorbikeGarageItem>()) {
        if (!tile->lockGO || !tile->lockGO->activeInHierarchy()) continue;
        ++locked;
        ASSERT_TRUE(tile->lockIcon);
        EXPECT_EQ(tile->lockIcon->sprite, content::PadlockIcon());
        for (engine::Text* text : tile->lockGO->GetComponentsInChildren<engine::Text>())
            EXPECT_NE(text->text, "L") << "a letter stands in for the padlock";
    }
    EXPECT_GT(locked, 0) << "a fresh player owns only the first bike";
}

TEST_F(LobbyPictures, TheTeaserButtonsKeepTheirLookAfterAPress) {
    Boot();
    if (HasFatalFailure()) return;
    Press("LobbyPanel/Bottom/RACE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->mode); }, 5));
    world.StepSeconds(0.5f);
    for (const char* path : {"CampaignMode/TimeAttackBtn", "CampaignMode/ComingSoonBtn"}) {
        engine::Image* image = ImageAt(path);
        ASSERT_NE(image, nullptr) << path;
        const engine::Color before = image->transitionTint;
        Press(path);
        world.StepSeconds(0.5f);
        EXPECT_FALSE(ui.find(path)->GetComponent<engine::Button>()->interactable) << path << " is used once";
        const engine::Color after = image->transitionTint;
        EXPECT_NEAR(after.r, before.r, 1e-3f) << path;
        EXPECT_NEAR(after.a, before.a, 1e-3f) << path;
    }
}

}  // namespace
