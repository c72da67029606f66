// The minimap's track pictures: drawn from the track's lines where the minimap camera projects
// them, so a racer's mark sits on the drawn road, for deep and for wide (turned) tracks.
#include "content/tracks/MinimapPictures.h"
#include "content/tracks/TrackScenes.h"
#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIFactory.h"
#include "race/SuperMinimap.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector2;
using engine::Vector3;

using Lines = std::vector<std::pair<Vector3, Vector3>>;

// An oval of `w` by `d` metres centred at `c`, its road 10 m wide, as lines across the road.
Lines Oval(Vector3 c, float w, float d) {
    Lines lines;
    for (int i = 0; i < 120; ++i) {
        const float a = static_cast<float>(i) / 120.0f * 6.2831853f;
        const Vector3 dir(std::cos(a), 0, std::sin(a));
        const Vector3 mid = c + Vector3(dir.x * (w / 2 - 5), 0, dir.z * (d / 2 - 5));
        lines.emplace_back(mid + dir * 5.0f, mid - dir * 5.0f);
    }
    return lines;
}

TEST(MinimapPictures, PicturePointsFollowTheMapCameraAndTurnForAWideTrack) {
    struct Case {
        Vector3 world;
        Vector2 deep, wide;  // fractions on a 100 x 200 and on a 200 x 100 track, both centred at (10, 0, -20)
    };
    // Spans: 240 m either way.
    const Case cases[] = {
        {{10, 0, -20}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {{70, 0, -20}, {0.75f, 0.5f}, {0.5f, 0.75f}},
        {{10, 0, 40}, {0.5f, 0.75f}, {0.25f, 0.5f}},
        {{-50, 5, -80}, {0.25f, 0.25f}, {0.75f, 0.25f}},
    };
    const engine::Bounds deep(Vector3(10, 0, -20), Vector3(100, 0, 200)), wide(Vector3(10, 0, -20), Vector3(200, 0, 100));
    for (const Case& c : cases) {
        const Vector2 d = MinimapPictures::PictureFraction(deep, c.world), w = MinimapPictures::PictureFraction(wide, c.world);
        EXPECT_NEAR(d.x, c.deep.x, 1e-5) << c.world.x << "," << c.world.z;
        EXPECT_NEAR(d.y, c.deep.y, 1e-5) << c.world.x << "," << c.world.z;
        EXPECT_NEAR(w.x, c.wide.x, 1e-5) << c.world.x << "," << c.world.z;
        EXPECT_NEAR(w.y, c.wide.y, 1e-5) << c.world.x << "," << c.world.z;
    }
}

TEST(MinimapPictures, TheRoadIsDrawnWhereAMarkOnItLands) {
    for (const bool wideTrack : {false, true}) {
        engine::testing::TestWorld world(0.02f);
        const Vector3 centre(40, 0, 25);
        const Lines lines = wideTrack ? Oval(centre, 300, 120) : Oval(centre, 120, 300);
        auto tex = MinimapPictures::Draw(lines, 128);
        ASSERT_EQ(tex->width(), 128);
        EXPECT_FLOAT_EQ(tex->GetPixel(64, 64).a, 0) << "the infield is clear";
        EXPECT_FLOAT_EQ(tex->GetPixel(1, 1).a, 0);

        // The HUD's minimap: the picture in a holder that the set-up may turn, the marks in the root.
        engine::Canvas* canvas = engine::UIFactory::NewCanvas("HUD");
        auto* root = engine::UIFactory::NewNode("Minimap", canvas->transform(), engine::UIPlace::At({0, 0}, {}, {200, 200}));
        auto* map = root->gameObject()->AddComponent<SuperMinimap>();
        map->minimapRoot = root;
        auto* cam = engine::GameObject::Create("MapCamera")->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->targetTexture = std::make_shared<engine::RenderTexture>(64, 64);
        map->mapCamera = cam;
        map->miniMapHolder = engine::UIFactory::NewNode("Holder", root->transform(), engine::UIPlace::Fill());
        map->player = engine::UIFactory::NewNode("Player", root->transform(), {{0, 0}, {0, 0}, {}, {10, 10}, {0.5f, 0.5f}});
        auto bike = engine::GameObject::Create("Player")->AddComponent<MotorbikeController>();
        bike->model = engine::GameObject::Create("Model")->AddComponent<MotorbikeModel>();
        bike->model->render = engine::GameObject::Create("render")->transform();
        LinkController link;
        link.motorbike = bike;
        map->SetupCamera(MinimapPictures::LineBounds(lines), &link, {});
        EXPECT_EQ(std::fabs(map->miniMapHolder->transform()->localEulerAngles().z - 270) < 1e-3, wideTrack);

        // A rider on the road at a few places round the lap.
        for (int i : {0, 17, 45, 80, 101}) {
            const Vector3 onRoad = (lines[static_cast<size_t>(i)].first + lines[static_cast<size_t>(i)].second) * 0.5f;
            bike->model->render->SetPosition(onRoad);
            world.Step(1);
            // The mark in the root, back into the holder's unturned frame, is a pixel of the picture.
            Vector2 mark = map->player->anchoredPosition() / 200.0f - Vector2(0.5f, 0.5f);
            if (wideTrack) mark = Vector2(-mark.y, mark.x);  // undo the holder's quarter turn
            const Vector2 pixel = (mark + Vector2(0.5f, 0.5f)) * 128.0f;
            const engine::Color at = tex->GetPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
            EXPECT_GT(at.a, 0.9f) << (wideTrack ? "wide" : "deep") << " line " << i;
            EXPECT_GT(at.r, 0.7f) << "the road's light band, not its edge";
        }
    }
}

TEST(MinimapPictures, EveryTrackHasItsPictureAndTheMinimapShowsIt) {
    engine::testing::TestWorld world;
    const auto& tracks = TrackScenes::TrackFiles();
    ASSERT_FALSE(tracks.empty());
    for (const auto& [name, file] : tracks) {
        auto sprite = MinimapPictures::Get(name);
        ASSERT_NE(sprite, nullptr) << name;
        ASSERT_NE(sprite->texture(), nullptr);
        EXPECT_EQ(sprite->texture()->width(), MinimapPictures::SIZE);
        EXPECT_EQ(MinimapPictures::Get(name), sprite) << "drawn once";
        int road = 0;
        const auto& px = sprite->texture()->pixels();
        for (size_t i = 3; i < px.size(); i += 4) road += px[i] > 200 ? 1 : 0;
        EXPECT_GT(road, 500) << name;
    }
    EXPECT_EQ(MinimapPictures::Get("No Such Track"), nullptr);

    // The minimap takes the race's picture by its map ID.
    MinimapPictures::Register();
    GamePlaying::instance()->raceData.mapID = 1;
    auto* map = engine::GameObject::Create("Minimap")->AddComponent<SuperMinimap>();
    map->miniMapGraphics = engine::UIFactory::NewImage("Map", map->transform(), engine::UIPlace::Fill());
    map->SetupCamera(engine::Bounds({}, {100, 1, 100}), nullptr, {});
    const std::string* name = GameData::instance()->GetMinimapByID(1);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(map->miniMapGraphics->sprite, MinimapPictures::Get(*name));
    EXPECT_TRUE(map->miniMapGraphics->enabled());
}

}  // namespace
