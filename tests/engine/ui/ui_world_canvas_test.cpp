// World-space canvases: a canvas standing in the 3D world is drawn where the camera sees it, at the
// size its distance gives it, under the screen canvases and nearer over farther, and not at all
// behind the camera or scaled to nothing. A cloned canvas draws like its original.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

constexpr float kUnit = 0.01f;  // world metres per canvas unit

struct WorldCanvas : ::testing::Test {
    engine::testing::TestWorld tw;
    Camera* cam = nullptr;
    void SetUp() override {
        Screen::Reset();
        Screen::SetResolution(1280, 720, false);
        auto* go = GameObject::Create("Camera");
        cam = go->AddComponent<Camera>();
    }
    void TearDown() override { Screen::Reset(); }

    // A 1 m square picture on a canvas at `position` in the world.
    Image* Board(const std::string& name, Vector3 position, Color color = Color::white()) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale({kUnit, kUnit, kUnit});
        auto* canvas = go->AddComponent<Canvas>();
        canvas->renderMode = Canvas::RenderMode::WorldSpace;
        canvas->worldCamera = cam;
        EnsureRect(go)->SetSizeDelta({100, 100});
        return UIFactory::NewImage("Picture", go->transform(), UIPlace::Fill(), color);
    }

    // Where the picture lands this frame; false when it is not drawn.
    static bool Drawn(const Graphic* g, Rect& box) {
        for (const UIItem& item : UISystem::Refresh().items)
            if (item.graphic == g) {
                const Vector2 a = item.xform.Apply({item.local.xMin(), item.local.yMin()});
                const Vector2 b = item.xform.Apply({item.local.xMax(), item.local.yMax()});
                box = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
                return true;
            }
        return false;
    }
    static int IndexOf(const Graphic* g) {
        const auto& items = UISystem::lastFrame().items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].graphic == g) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(WorldCanvas, DrawnWhereTheCameraSeesItAtTheSizeOfItsDistance) {
    // The board turns with the camera, so it is seen face on.
    struct Case {
        const char* what;
        Vector3 cameraAt, cameraEuler, boardAt;
        bool drawn;
    } cases[] = {
        {"straight ahead", {}, {}, {0, 0, 10}, true},
        {"ahead, up and left", {}, {}, {-3, 2, 20}, true},
        {"far away", {}, {}, {5, 1, 200}, true},
        {"a raised camera", {0, 3, 0}, {}, {1, 3, 15}, true},
        {"a turned camera", {2, 1, 0}, {0, 90, 0}, {12, 1, 1}, true},
        {"behind the camera", {}, {}, {0, 0, -10}, false},
        {"behind a turned camera", {2, 1, 0}, {0, 90, 0}, {-8, 1, 0}, false},
        {"nearer than the near plane", {}, {}, {0, 0, 0.1f}, false},
    };
    Image* picture = Board("Board", {});
    for (const Case& c : cases) {
        cam->transform()->SetPosition(c.cameraAt);
        cam->transform()->SetEulerAngles(c.cameraEuler);
        picture->transform()->parent()->SetPosition(c.boardAt);
        picture->transform()->parent()->SetEulerAngles(c.cameraEuler);
        Rect box;
        ASSERT_EQ(Drawn(picture, box), c.drawn) << c.what;
        if (!c.drawn) {
            EXPECT_EQ(UISystem::BuildDrawList().graphicCount, 0) << c.what;
            continue;
        }
        const Vector3 centre = cam->WorldToScreenPoint(c.boardAt);
        EXPECT_NEAR(box.center().x, centre.x, 0.5f) << c.what;
        EXPECT_NEAR(box.center().y, centre.y, 0.5f) << c.what;
        // One metre across at this distance.
        const Transform* cameraTr = cam->transform();
        const float wide = cam->WorldToScreenPoint(c.boardAt + cameraTr->right() * 0.5f).x -
                           cam->WorldToScreenPoint(c.boardAt - cameraTr->right() * 0.5f).x;
        EXPECT_NEAR(box.width, wide, wide * 0.02f + 0.05f) << c.what;
        EXPECT_NEAR(box.height, wide, wide * 0.02f + 0.05f) << c.what;
        EXPECT_EQ(UISystem::BuildDrawList().graphicCount, 1) << c.what;
    }
}

TEST_F(WorldCanvas, AStraightAheadMetreIsAsWideAsTheLensMakesIt) {
    Image* picture = Board("Board", {0, 0, 10});
    Rect box;
    ASSERT_TRUE(Drawn(picture, box));
    // 60 degrees of view over 720 pixels: 720 / (2 x 10 x tan 30) pixels a metre at 10 m.
    EXPECT_NEAR(box.width, 62.35f, 0.1f);
    EXPECT_NEAR(box.center().x, 640, 0.01f);
    EXPECT_NEAR(box.center().y, 360, 0.01f);
    EXPECT_NEAR(picture->rectTransform()->screenCenter().x, 640, 0.01f) << "queries agree with the drawing";
}

TEST_F(WorldCanvas, ScaledToNothingOrItsCameraGoneItIsNotDrawn) {
    Image* picture = Board("Board", {0, 0, 10});
    Transform* board = picture->transform()->parent();
    Rect box;
    board->SetLocalScale(Vector3::zero());
    EXPECT_FALSE(Drawn(picture, box));
    board->SetLocalScale({kUnit, kUnit, kUnit});
    EXPECT_TRUE(Drawn(picture, box));
    cam->gameObject()->SetActive(false);  // no main camera to fall back on either
    EXPECT_FALSE(Drawn(picture, box));
    // Without a camera of its own it is seen through the main camera.
    auto* mainGo = GameObject::Create("Main Camera");
    mainGo->SetTag("MainCamera");
    mainGo->AddComponent<Camera>();
    EXPECT_TRUE(Drawn(picture, box));
    EXPECT_NEAR(box.center().x, 640, 0.01f);
}

TEST_F(WorldCanvas, UnderTheScreenCanvasesAndNearerOverFarther) {
    Image* far = Board("Far", {0, 0, 30});
    Image* near = Board("Near", {0.2f, 0, 8});
    Canvas* hud = UIFactory::NewCanvas("HUD");
    hud->sortingOrder = -5;  // even a screen canvas sorted low stays above the world
    Image* overlay = UIFactory::NewImage("Overlay", hud->transform(), UIPlace::At({0.5f, 0.5f}, {}, {50, 50}));
    Rect box;
    ASSERT_TRUE(Drawn(far, box));
    EXPECT_LT(IndexOf(far), IndexOf(near));
    EXPECT_LT(IndexOf(near), IndexOf(overlay));
    // The camera moves past the near one and turns round: the order follows the distances.
    cam->transform()->SetPosition({0, 0, 40});
    cam->transform()->SetEulerAngles({0, 180, 0});
    ASSERT_TRUE(Drawn(far, box));
    EXPECT_LT(IndexOf(near), IndexOf(far));
    EXPECT_LT(IndexOf(far), IndexOf(overlay));
}

TEST_F(WorldCanvas, ACloneDrawsToo) {
    Image* picture = Board("Board", {0, 0, 10});
    GameObject* copy = Object::Instantiate(picture->transform()->parent()->gameObject());
    ASSERT_NE(copy, nullptr);
    copy->transform()->SetPosition({1, 0, 10});
    auto* copied = copy->GetComponentInChildren<Image>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, picture);
    Rect box;
    ASSERT_TRUE(Drawn(copied, box));
    EXPECT_NEAR(box.center().x, cam->WorldToScreenPoint({1, 0, 10}).x, 0.5f);
    EXPECT_EQ(copy->GetComponent<Canvas>()->worldCamera.get(), cam);
}

}  // namespace
