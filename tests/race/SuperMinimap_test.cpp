// The minimap: the map camera framed on the track, racers' marks at their projected places.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "race/SuperMinimap.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

namespace {

using engine::UIPlace;
using engine::Vector3;

// Builds a minimap by hand, lets the world step and compares where the marks land with places
// worked out from the track's bounds. MakeRacer supplies racers whose position and yaw sit on the
// model's render transform, and Minimap wires camera, texture, holder and marks into one
// SuperMinimap. A test then calls SetupCamera with bounds and racers, steps the world and reads
// anchored positions. Each test makes its TestWorld before the Minimap and the racers, and holds
// the racers' shared pointers itself, since SetupCamera gets the player as a raw pointer.
std::shared_ptr<LinkController> MakeRacer(const std::string& name, Vector3 position, float yaw = 0) {
    auto* bike = engine::GameObject::Create(name)->AddComponent<MotorbikeController>();
    auto* modelGo = engine::GameObject::Create(name + " model");
    auto* model = modelGo->AddComponent<MotorbikeModel>();
    model->render = engine::GameObject::Create("render", modelGo->transform())->transform();
    model->render->SetPosition(position);
    model->render->SetEulerAngles({0, yaw, 0});
    bike->model = model;
    auto link = std::make_shared<LinkController>();
    link->motorbike = bike;
    return link;
}

// The HUD's minimap: a 200 x 200 root measured from its bottom-left corner, a square map texture.
struct Minimap {
    SuperMinimap* map = nullptr;
    Minimap() {
        engine::Canvas* canvas = engine::UIFactory::NewCanvas("HUD");
        auto* root = engine::UIFactory::NewNode("Minimap", canvas->transform(), UIPlace::At({0, 0}, {}, {200, 200}));
        map = root->gameObject()->AddComponent<SuperMinimap>();
        map->minimapRoot = root;
        auto* camGo = engine::GameObject::Create("MapCamera");
        map->mapCamera = camGo->AddComponent<engine::Camera>();
        map->mapCamera->orthographic = true;
        // A square texture gives the map the same metres per unit across and up, so the tests can
        // use one scale for x and z.
        map->mapCamera->targetTexture = std::make_shared<engine::RenderTexture>(256, 256, "Minimap");
        map->cameraTr = camGo->transform();
        map->miniMapGraphics = engine::UIFactory::NewImage("Map", root->transform(), UIPlace::Fill());
        map->miniMapHolder = map->miniMapGraphics->GetComponent<engine::RectTransform>();
        // Anchored to the bottom-left corner with a centred pivot, so a mark's anchoredPosition
        // reads directly as units from the root's corner, 0 to 200 on either axis.
        const UIPlace corner{{0, 0}, {0, 0}, {}, {10, 10}, {0.5f, 0.5f}};
        map->player = engine::UIFactory::NewNode("Player", root->transform(), corner);
        map->botContainer = engine::UIFactory::NewNode("Bots", root->transform(), UIPlace::Fill());
        map->botIconTemplate = engine::UIFactory::NewNode("BotIcon", root->transform(), corner);
        map->botIconTemplate->gameObject()->SetActive(false);
        map->finishLine = engine::UIFactory::NewNode("Finish", root->transform(), corner);
        // No projected point in these tests lands here, so a finish mark still at (7, 7) has not
        // been moved.
        map->finishLine->SetAnchoredPosition({7, 7});
    }
};

// The orthographic size is half the longer ground side plus a fifth: 300 gives 150 * 1.2 = 180 and
// 50 gives 25 * 1.2 = 30. Only a track longer in x than in z turns the holder, so the square one
// stays upright.
TEST(SuperMinimap, FramesTheTrackAndTurnsTheHolderForAWideTrack) {
    struct Case {
        Vector3 size;
        float orthographicSize;
        bool turned;
    };
    for (const Case c : {Case{{300, 10, 200}, 180, true}, Case{{200, 10, 300}, 180, false}, Case{{50, 0, 50}, 30, false}}) {
        engine::testing::TestWorld world(0.02f);
        Minimap m;
        // No player and no bots: the framing has to work from the bounds alone.
        m.map->SetupCamera(engine::Bounds({10, 0, -20}, c.size), nullptr, {});
        EXPECT_FLOAT_EQ(m.map->mapCamera->orthographicSize, c.orthographicSize);
        EXPECT_NEAR(m.map->miniMapHolder->transform()->localEulerAngles().z, c.turned ? 270 : 0, 1e-3);
        const Vector3 camPos = m.map->cameraTr->position();
        EXPECT_NEAR(camPos.x, 10, 1e-4);
        EXPECT_NEAR(camPos.y, 50, 1e-4);
        EXPECT_NEAR(camPos.z, -20, 1e-4);
        EXPECT_NEAR(m.map->cameraTr->forward().y, -1, 1e-4);
    }
}

TEST(SuperMinimap, MarksSitAtTheirProjectedPlaces) {
    // A 100 x 100 track centred at the origin: orthographic size 60, so the root's 200 units span 120 m.
    struct Case {
        Vector3 world;
        float x, y;  // anchored position in the root
    };
    // Each place is 100 + metres * 200 / 120: x = -30 gives 100 - 50 = 50, and z = -60 gives 0.
    // World z becomes the map's y, and the heights 3 and -5 shift nothing. Points at 60 lie 10 m
    // outside the bounds, on the very edge of the frame.
    const Case cases[] = {
        {{0, 0, 0}, 100, 100},
        {{60, 0, 0}, 200, 100},
        {{-30, 3, 0}, 50, 100},
        {{0, 0, 60}, 100, 200},
        {{30, -5, -60}, 150, 0},
    };
    for (const Case& c : cases) {
        engine::testing::TestWorld world(0.02f);
        Minimap m;
        auto user = MakeRacer("Player", c.world, 30);
        // The bot shares the player's position, so both kinds of mark are held to the same
        // expected place.
        auto bot = MakeRacer("Bot", c.world);
        m.map->SetupCamera(engine::Bounds({0, 0, 0}, {100, 1, 100}), user.get(), {bot});
        world.Step(1);
        EXPECT_NEAR(m.map->player->anchoredPosition().x, c.x, 1e-2) << c.world.x << "," << c.world.z;
        EXPECT_NEAR(m.map->player->anchoredPosition().y, c.y, 1e-2) << c.world.x << "," << c.world.z;
        // Yaw and the mark's z rotation run in opposite senses, so 30 becomes -30, which reads
        // back as 330.
        EXPECT_NEAR(m.map->player->transform()->localEulerAngles().z, 330, 1e-2);
        ASSERT_EQ(m.map->bots.size(), 1u);
        EXPECT_NEAR(m.map->bots[0].second->anchoredPosition().x, c.x, 1e-2);
        EXPECT_NEAR(m.map->bots[0].second->anchoredPosition().y, c.y, 1e-2);
    }
}

TEST(SuperMinimap, AnEliminatedRacersDotHidesWhileTheOthersKeepMoving) {
    engine::testing::TestWorld world(0.02f);
    Minimap m;
    auto user = MakeRacer("Player", {});
    auto a = MakeRacer("A", {0, 0, 0});
    auto b = MakeRacer("B", {0, 0, 0});
    m.map->SetupCamera(engine::Bounds({0, 0, 0}, {100, 1, 100}), user.get(), {a, b});
    world.Step(1);
    // The dot must hide inside this call, as no step runs before the check.
    a->motorbike->model->onEliminated.Invoke();
    EXPECT_FALSE(m.map->bots[0].second->gameObject()->activeSelf());
    m.map->RemoveBot(nullptr);  // ignored
    a->motorbike->model->render->SetPosition({60, 0, 0});
    b->motorbike->model->render->SetPosition({60, 0, 0});
    world.Step(1);
    // Both models moved to x = 60, which projects to 200. The hidden dot keeps its last place,
    // 100, and its entry stays in the list, so the other racer is still at index 1.
    EXPECT_NEAR(m.map->bots[0].second->anchoredPosition().x, 100, 1e-2);
    EXPECT_NEAR(m.map->bots[1].second->anchoredPosition().x, 200, 1e-2);
}

TEST(SuperMinimap, TheFinishMarkFollowsTheTaggedLineOrKeepsItsPlace) {
    for (const bool tagged : {true, false}) {
        engine::testing::TestWorld world(0.02f);
        Minimap m;
        if (tagged) {
            auto* line = engine::GameObject::Create("Finish");
            line->SetTag("Finish Line");
            // x = -60 projects to 100 - 100 = 0, the left edge, and z = 0 to 100. The yaw of 45
            // reads back as 315.
            line->transform()->SetPosition({-60, 0, 0});
            line->transform()->SetEulerAngles({0, 45, 0});
        }
        m.map->SetupCamera(engine::Bounds({0, 0, 0}, {100, 1, 100}), nullptr, {});
        // After two steps the mark must still be at its old place, tagged or not; after four it
        // must have moved if there is a line.
        world.Step(2);
        EXPECT_NEAR(m.map->finishLine->anchoredPosition().x, 7, 1e-3);  // three ends of frame first
        world.Step(2);
        EXPECT_NEAR(m.map->finishLine->anchoredPosition().x, tagged ? 0 : 7, 1e-2);
        EXPECT_NEAR(m.map->finishLine->anchoredPosition().y, tagged ? 100 : 7, 1e-2);
        if (tagged) {
            EXPECT_NEAR(m.map->finishLine->transform()->localEulerAngles().z, 315, 1e-2);
        }
    }
}

TEST(SuperMinimap, DoesNothingUntilSetUpOrWithoutATexture) {
    engine::testing::TestWorld world(0.02f);
    Minimap m;
    m.map->player->SetAnchoredPosition({3, 4});
    world.Step(2);
    EXPECT_NEAR(m.map->player->anchoredPosition().x, 3, 1e-4);
    // At x = 60 a working map would put the mark at 200, so staying at 3 shows that nothing is
    // updated without the texture.
    auto user = MakeRacer("Player", {60, 0, 0});
    m.map->mapCamera->targetTexture = nullptr;
    m.map->SetupCamera(engine::Bounds({0, 0, 0}, {100, 1, 100}), user.get(), {});
    world.Step(2);
    EXPECT_NEAR(m.map->player->anchoredPosition().x, 3, 1e-4);
}

}  // namespace
