// The floating tags of the race's own standings template, as the race camera sees them: each stands
// above its bike wherever the camera projects the bike, and is neither seen nor drawn behind the
// camera, too close in front of it, or facing it.
#include "content/screens/RaceScreenTemplates.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "foundation/SceneObjectTool.h"
#include "race/InGameCameraEffect.h"
#include "race/LeaderboardController.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vector2;
using engine::Vector3;

// A bike built from two separate scene objects, the controller and its model, with a render child
// under the model. The tests pose the bike through that child alone, and the tag is expected to
// follow it. Nothing here gives the bike physics or a rider.
MotorbikeController* MakeBike(const std::string& name) {
    auto* bike = engine::GameObject::Create(name)->AddComponent<MotorbikeController>();
    auto* model = engine::GameObject::Create(name + " model")->AddComponent<MotorbikeModel>();
    model->render = engine::GameObject::Create("render", model->transform())->transform();
    bike->model = model;
    return bike;
}

// Whether the graphic is drawn this frame, and its screen box.
bool Drawn(const engine::Graphic* g, engine::Rect& box) {
    // The box is written only when the graphic is in the refreshed list, even if its alpha is 0,
    // so callers read it only after a true result. A graphic left out of the list and one listed
    // with zero alpha both count as not drawn.
    for (const engine::UIItem& item : engine::UISystem::Refresh().items)
        if (item.graphic == g) {
            box = item.rect->screenRect();
            return item.alpha > 0;
        }
    return false;
}

class FloatingTagView : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen settings are global, so they are reset before and after each test. The fixed
        // 1280 by 720 size then governs every projection compared below.
        engine::Screen::Reset();
        engine::Screen::SetResolution(1280, 720, false);
        // Registration comes before the instantiation below, which asks for the standings by
        // template path.
        content::RegisterRaceScreenTemplates();
        ASSERT_NE(GameData::instance(), nullptr);
        auto* camGo = engine::GameObject::Create("3D Camera (InGame)");
        camera = camGo->AddComponent<engine::Camera>();
        camGo->AddComponent<InGameCameraEffect>();
        board = SceneObjectTool::InstantiateResources<LeaderboardController>(LeaderboardController::TEMPLATE_PATH, false);
        ASSERT_NE(board, nullptr);
        bot = MakeBike("Bot");
        auto link = std::make_shared<LinkController>();
        link->motorbike = bot;
        // The player's bike is passed apart from the linked riders. One link yields one tag, so
        // the front tag is Bot's.
        board->CreateLeaderboard(MakeBike("Player"), {link});
        ASSERT_EQ(board->botInfoTags.size(), 1u);
        tag = board->botInfoTags.front().get();
        tag->smoothing = 1000;  // sits on its bike
        world.Step(2);
    }
    void TearDown() override { engine::Screen::Reset(); }

    engine::Transform* Render() const { return bot->model->render.get(); }

    // As a member, the world exists before SetUp creates the first object in it. At 0.02 s a step,
    // the 1.2 s waited for each case below is 60 steps.
    engine::testing::TestWorld world{0.02f};
    engine::Camera* camera = nullptr;
    LeaderboardController* board = nullptr;
    MotorbikeController* bot = nullptr;
    NewBotInfoController* tag = nullptr;
};

// Two conditions must hold before a tag is drawn: its own renderer is active, which depends on the
// camera's view, and the board has been opened for the race. The first part of the test meets only
// one of them.
TEST_F(FloatingTagView, HiddenUntilTheRaceStartsThenOverItsBike) {
    Render()->SetPosition({0, 0, 15});
    world.StepSeconds(1.5f);
    engine::Rect box;
    EXPECT_TRUE(tag->inforRenderer->activeSelf()) << "ahead of the camera";
    EXPECT_FALSE(Drawn(tag->textName.get(), box)) << "but the tags wait for the start";
    board->Collaspe();
    world.Step(1);
    ASSERT_TRUE(Drawn(tag->textName.get(), box));
    EXPECT_EQ(tag->textName->text, board->racers[0]->nameText->text);
    const Vector3 bike = camera->WorldToScreenPoint(Render()->position());
    // Screen y grows upwards, so a box whose lowest edge exceeds the bike's y lies wholly above
    // it. The x limits are looser: the box may begin up to 40 pixels right of the bike but must
    // end beyond it.
    EXPECT_GT(box.yMin(), bike.y) << "above the bike";
    EXPECT_LT(box.xMin(), bike.x + 40);
    EXPECT_GT(box.xMax(), bike.x);
}

// The cases run in order on one tag, so each also tests the change from the previous one. Four
// hidden cases in a row come before the last, which proves that a hidden tag returns.
TEST_F(FloatingTagView, FollowsTheProjectedBikeAndHidesBehindOrTooNearTheCamera) {
    board->Collaspe();
    struct Case {
        const char* what;
        Vector3 cameraAt;
        float cameraYaw;
        Vector3 bikeAt;
        float bikeYaw;
        bool seen;
    } cases[] = {
        {"straight ahead", {}, 0, {0, 0, 15}, 0, true},
        {"ahead on the left", {}, 0, {-4, 0, 25}, 0, true},
        {"far ahead on the right, turning", {}, 0, {6, 1, 45}, 30, true},
        {"the camera turned after it", {0, 2, 0}, 90, {20, 0, 3}, 90, true},
        {"behind the camera", {}, 0, {0, 0, -10}, 0, false},
        {"beside the camera", {}, 0, {5, 0, 0.5f}, 0, false},
        {"just in front of the camera", {}, 0, {0, 0, 3.5f}, 0, false},
        {"coming towards the camera", {}, 0, {0, 0, 15}, 180, false},
        {"ahead again", {}, 0, {1, 0, 12}, 0, true},
    };
    // The turned camera at yaw 90 looks along x, so a bike at (20, 0, 3) is 20 ahead and 3 to its
    // left. A bike yaw equal to the camera's shows the tag's back-to-front reading correctly,
    // while a difference of 180 hides it.
    for (const Case& c : cases) {
        camera->transform()->SetPosition(c.cameraAt);
        camera->transform()->SetEulerAngles({0, c.cameraYaw, 0});
        Render()->SetPosition(c.bikeAt);
        Render()->SetEulerAngles({0, c.bikeYaw, 0});
        world.StepSeconds(1.2f);  // past the second a hidden tag waits
        engine::Rect box;
        const bool drawn = Drawn(tag->textName.get(), box);
        EXPECT_EQ(tag->inforRenderer->activeSelf(), c.seen) << c.what;
        // This stops the test on a mismatch, because the checks further down need a box that Drawn
        // has filled.
        ASSERT_EQ(drawn, c.seen) << c.what;
        if (!c.seen) continue;
        // The tag's foot stands straight above the bike, wherever the camera puts the bike.
        const float height = tag->inforRenderer->transform()->localPosition().y;
        ASSERT_GT(height, 1.5f) << "over the rider's head";
        // The height is added along the world's up axis, so the bike's yaw cannot shift the
        // expected foot sideways. The one-pixel tolerance below works because SetUp raised the
        // smoothing.
        const Vector3 foot = camera->WorldToScreenPoint(Render()->position() + Vector3(0, height, 0));
        const Vector2 drawnFoot = engine::EnsureRect(tag->inforRenderer.get())->screenXform().origin;
        EXPECT_NEAR(drawnFoot.x, foot.x, 1) << c.what;
        EXPECT_NEAR(drawnFoot.y, foot.y, 1) << c.what;
        EXPECT_GT(box.yMin(), foot.y - 1) << c.what << ": the name stands on the foot";
        // The name shrinks with distance: a canvas unit is as tall as the canvas's scale in metres there.
        const float metre = camera->WorldToScreenPoint(Render()->position() + camera->transform()->up()).y -
                            camera->WorldToScreenPoint(Render()->position()).y;
        // Pixels per metre at the bike times metres per canvas unit gives pixels per unit. If a
        // metre spans 40 pixels and the scale is 0.02, a unit is 0.8 pixels tall.
        const float unit = metre * tag->inforRenderer->transform()->lossyScale().y;
        EXPECT_NEAR(tag->textName->rectTransform()->screenXform().scaleY(), unit, unit * 0.1f) << c.what;
    }
}

}  // namespace
