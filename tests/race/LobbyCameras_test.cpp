// The lobby camera: presets and their easing, the orbit under touch (and the mouse as touch),
// its limits, the rendering by graphics level, and the podium camera's swing.
#include "race/LobbyCameraController.h"
#include "race/LobbyCameraEffect.h"
#include "race/TouchRotationZoom.h"

#include "data/GameSetting.h"
#include "foundation/CTime.h"
#include "foundation/ScreenTool.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

Touch Finger(int id, Vector2 at, TouchPhase phase) {
    Touch t;
    t.fingerId = id;
    t.position = at;
    t.phase = phase;
    return t;
}

// A lobby camera with its orbit, effect and controller on one object, aimed at a bike with a box
// around it. Tests drive it either through the controller's panels and world steps, or by handing
// touches straight to the orbit.
class LobbyCamera : public ::testing::Test {
protected:
    void SetUp() override {
        CTime::instance();
        // Touch positions in these tests are pixels of this resolution: (640, 360) is the middle
        // of the screen and (20, 20) a corner.
        engine::Screen::SetResolution(1280, 720, false);
        bike = GameObject::Create("Showroom bike");
        bike->SetLayer(8);
        // Gives the touch ray something to hit. The box is 2 wide around the bike, so seen from z
        // = -10 its near face is at z = -1.
        bike->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 2, 2));

        auto* orbitGo = GameObject::Create("Lobby Camera");
        // Kept inactive while the components are added and linked, because their start-up runs on
        // activation and would otherwise find empty references.
        orbitGo->SetActive(false);
        camera = orbitGo->AddComponent<engine::Camera>();
        orbit = orbitGo->AddComponent<AutoTouchRotationZoom>();
        orbit->activeTarget = bike->transform();
        effect = orbitGo->AddComponent<LobbyCameraEffect>();
        effect->backgroundCamera = camera;
        effect->autoTouchRotationZoom = orbit;
        auto* reflectGo = GameObject::Create("Reflect Camera");
        reflect = reflectGo->AddComponent<engine::Camera>();
        controller = orbitGo->AddComponent<LobbyCameraController>();
        controller->cameraEffect = effect;
        controller->mainCamera = camera;
        controller->reflectCamera = reflect;
        // The three masks share no bit, so the value found on a camera tells which view set it.
        controller->viewMotorMask = 0x0F;
        controller->viewRiderMask = 0xF0;
        controller->viewUpgradeMask = 0xF00;
        orbitGo->SetActive(true);
    }
    // The camera where a touch test casts from: 10 in front of the bike, looking at it.
    void FaceTheBike() {
        // Holds only until the orbit next moves the camera, so the touch tests do not step the
        // world after calling this.
        camera->transform()->SetPosition(Vector3(0, 0, -10));
        camera->transform()->SetRotation(engine::Quaternion::identity());
    }
    // Hands the touches to the orbit's controller without a frame passing, so no easing mixes into
    // the values a test reads.
    void Touches(std::vector<Touch> touches) { orbit->_touchController.Process(touches); }

    engine::testing::TestWorld tw;
    GameObject* bike = nullptr;
    engine::Camera* camera = nullptr;
    engine::Camera* reflect = nullptr;
    AutoTouchRotationZoom* orbit = nullptr;
    LobbyCameraEffect* effect = nullptr;
    LobbyCameraController* controller = nullptr;
};

}  // namespace

TEST_F(LobbyCamera, TheLobbyStartsOnTheMainMenuPresetAtOnce) {
    // No step has run since SetUp: the first preset is applied directly, while later ones are
    // eased in frame by frame.
    EXPECT_EQ(camera->cullingMask, 0x0F);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40);
    EXPECT_EQ(orbit->basePosition, Vector3(2.56f, 1, 2.46f));
    EXPECT_FLOAT_EQ(orbit->beginRotationAngle, -105);
    EXPECT_TRUE(orbit->autoRotation);
}

TEST_F(LobbyCamera, EachPanelSetsItsMaskAndPreset) {
    // Plain functions rather than member pointers: GCC's sanitizer build miscompiles a table of those.
    struct Case {
        void (*open)(LobbyCameraController&);
        int mask;
        float fov, angle;
    };
    // Garage and upgrade share a field of view and an angle and differ in the mask. Main lobby and
    // customize agree in all three columns, so they need the base position to be told apart.
    const Case cases[] = {
        {[](LobbyCameraController& l) { l.OpenMainLobby(); }, 0x0F, 40, -105},
        {[](LobbyCameraController& l) { l.OpenGarage(); }, 0x0F, 50, 247},
        {[](LobbyCameraController& l) { l.OpenUpgrade(); }, 0xF00, 50, 247},
        {[](LobbyCameraController& l) { l.OpenRacer(); }, 0xF0, 55, -73},
        {[](LobbyCameraController& l) { l.OpenCustomize(); }, 0x0F, 40, -105},
    };
    for (const Case& c : cases) {
        c.open(*controller);
        EXPECT_EQ(camera->cullingMask, c.mask);
        EXPECT_EQ(reflect->cullingMask, c.mask);
        // Reads the effect's target, which changes as soon as a panel opens; the camera's own
        // field of view follows over the next frames.
        EXPECT_FLOAT_EQ(effect->fieldOfView, c.fov);
        EXPECT_FLOAT_EQ(effect->beginRotationAngle, c.angle);
    }
    // The last case opened customize, so its base position must be the current target.
    EXPECT_EQ(effect->basePosition, controller->customizeData.basePosition);
    controller->TurnOffLobbyCamera();
    EXPECT_EQ(camera->cullingMask, 0);
    EXPECT_EQ(reflect->cullingMask, 0);
}

// The garage angle of 247 is the same direction as 247 - 360 = -113, only eight degrees from the
// starting -105. Easing on the raw numbers would swing the camera almost a full turn.
TEST_F(LobbyCamera, FromMainMenuToGarageTheAngleEasesTheShortWay) {
    controller->OpenGarage();
    // The extremes start outside the expected range, so the first frame replaces both. A turn the
    // long way would show as a highest angle above -105.
    float lowest = 0, highest = -1000;
    for (int i = 0; i < 240; ++i) {
        tw.Step(1);
        lowest = std::min(lowest, orbit->beginRotationAngle);
        highest = std::max(highest, orbit->beginRotationAngle);
    }
    EXPECT_NEAR(orbit->beginRotationAngle, -113, 0.01f);
    EXPECT_GE(lowest, -113.01f) << "eight degrees one way, not 352 the other";
    EXPECT_LE(highest, -105.0f);
    EXPECT_NEAR(camera->fieldOfView(), 50, 0.01f);
    EXPECT_NEAR(Vector3::Distance(orbit->basePosition, Vector3(2.7f, 0.8f, 1.5f)), 0, 1e-3f);
}

TEST_F(LobbyCamera, EasingMovesAPartOfTheWayEachFrame) {
    controller->OpenRacer();
    tw.Step(1);
    float dt = CTime::deltaTime();
    // With a frame time of 0 the expected value would be the starting 40, and the test would pass
    // without any easing.
    ASSERT_GT(dt, 0);
    // A single step moves the view by the share FOV_FOLLOW x dt of the 15 degrees between the main
    // menu's 40 and the racer's 55.
    float expected = 40 + (55 - 40) * LobbyCameraEffect::FOV_FOLLOW * dt;
    EXPECT_NEAR(camera->fieldOfView(), expected, 1e-3f);
}

TEST_F(LobbyCamera, DraggingTiltsBetweenItsLimitsAndTheTiltSpringsBack) {
    orbit->OnRotationTouch(Vector2::zero(), TouchPhase::Began);
    EXPECT_FALSE(orbit->autoRotation) << "a drag pauses the auto-rotation";
    // Each Moved vector is added to the rotation so far. The vertical part tilts and is held
    // between -90 and 8, so these large drags land exactly on the limits.
    orbit->OnRotationTouch(Vector2(0, 1000), TouchPhase::Moved);
    EXPECT_FLOAT_EQ(orbit->touchRotation.x, 8);
    orbit->OnRotationTouch(Vector2(0, -5000), TouchPhase::Moved);
    EXPECT_FLOAT_EQ(orbit->touchRotation.x, -90);
    // The horizontal part has no limit but wraps by full turns: 725 - 720 = 5, then 5 - 730 =
    // -725, which is -5 after adding 720.
    orbit->OnRotationTouch(Vector2(725, 0), TouchPhase::Moved);
    EXPECT_NEAR(orbit->touchRotation.y, 5, 1e-3f);
    orbit->OnRotationTouch(Vector2(-730, 0), TouchPhase::Moved);
    EXPECT_NEAR(orbit->touchRotation.y, -5, 1e-3f);
    orbit->OnRotationTouch(Vector2::zero(), TouchPhase::Ended);
    EXPECT_TRUE(orbit->autoRotation) << "the release restores the auto-rotation";
    // A drag of 30 would lift the tilt off its limit if it still counted, so a reading of -90
    // shows that the move was ignored.
    orbit->OnRotationTouch(Vector2(0, 30), TouchPhase::Moved);
    EXPECT_FLOAT_EQ(orbit->touchRotation.x, -90) << "no turning after the release";

    tw.StepSeconds(3);
    EXPECT_NEAR(orbit->touchRotation.x, 0, 0.01f) << "the tilt eases back";
    EXPECT_NEAR(orbit->touchRotation.y, -5, 1e-3f) << "the yaw stays";
}

TEST_F(LobbyCamera, ZoomStaysInItsLimits) {
    orbit->OnZoomTouch(5, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(orbit->touchZoomRatio, 1);
    // The ratio is held at both ends after each change: 5 stops at 1, and from there -9 stops at
    // -1.
    orbit->OnZoomTouch(-9, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(orbit->touchZoomRatio, -1);
}

TEST_F(LobbyCamera, ATouchOnTheBikeArmsTheGestureAndOneOnTheBackgroundDoesNothing) {
    FaceTheBike();
    // The ray through this corner passes well beside the box, so the gesture is not armed and the
    // orbit keeps turning.
    Touches({Finger(0, Vector2(20, 20), TouchPhase::Began)});
    EXPECT_FALSE(orbit->_on);
    EXPECT_TRUE(orbit->autoRotation) << "a touch on the background keeps the auto-rotation";
    // The finger has to be lifted to bring inputCount back to 0, so that the next touch is again a
    // first finger.
    Touches({Finger(0, Vector2(20, 20), TouchPhase::Ended)});
    EXPECT_EQ(orbit->_touchController.inputCount, 0);

    Touches({Finger(0, Vector2(640, 360), TouchPhase::Began)});
    EXPECT_TRUE(orbit->_on);
    EXPECT_FALSE(orbit->autoRotation);
    Touches({Finger(0, Vector2(640, 400), TouchPhase::Moved)});
    // Only the sign is checked, since the exact amount depends on the sensitivity and on the upper
    // tilt limit.
    EXPECT_GT(orbit->touchRotation.x, 0) << "dragging up tilts";
    Touches({Finger(0, Vector2(640, 400), TouchPhase::Ended)});
    EXPECT_FALSE(orbit->_on);
    EXPECT_TRUE(orbit->autoRotation);
}

TEST_F(LobbyCamera, PinchingZoomsOnlyOnceTheFirstFingerArmedTheGesture) {
    FaceTheBike();
    // The second finger lands on the bike, 60 pixels right of the middle, but the first is on the
    // background. Only the first finger can arm the gesture, so the 200-pixel move below does not
    // zoom.
    Touches({Finger(0, Vector2(20, 20), TouchPhase::Began), Finger(1, Vector2(700, 360), TouchPhase::Began)});
    Touches({Finger(1, Vector2(900, 360), TouchPhase::Moved)});
    EXPECT_FLOAT_EQ(orbit->touchZoomRatio, 0) << "a pinch that starts off the bike does nothing";
    Touches({Finger(0, Vector2(20, 20), TouchPhase::Ended), Finger(1, Vector2(900, 360), TouchPhase::Ended)});

    Touches({Finger(0, Vector2(640, 360), TouchPhase::Began)});
    Touches({Finger(1, Vector2(700, 360), TouchPhase::Began)});
    Touches({Finger(1, Vector2(760, 360), TouchPhase::Moved)});
    EXPECT_GT(orbit->touchZoomRatio, 0);
    // The second finger moves from 700 to 760, which takes the gap to the first from 60 to 120
    // pixels. That growth of 60 is turned into a share of the screen and then scaled by the
    // sensitivity.
    EXPECT_NEAR(orbit->touchZoomRatio, ScreenTool::ToRatio(Vector2(60, 0)).x * orbit->zoomSensitivity, 1e-3f);
}

TEST(LobbyCameraEffect, GraphicsLevelsSetTheFarClipPlane) {
    const std::pair<GameSetting::Graphics, float> cases[] = {{GameSetting::Graphics::VeryLow, 750},
                                                             {GameSetting::Graphics::Low, 750},
                                                             {GameSetting::Graphics::Medium, 1000},
                                                             {GameSetting::Graphics::High, 1500}};
    for (auto [graphics, farClip] : cases) {
        engine::testing::TestWorld tw;
        // Set before the object is activated, because the far plane and the blur are chosen at
        // start-up. A new world for each case makes that start-up run again.
        GameSetting::instance()->graphics = graphics;
        auto* go = GameObject::Create("Lobby");
        go->SetActive(false);
        auto* cam = go->AddComponent<engine::Camera>();
        auto* effect = go->AddComponent<LobbyCameraEffect>();
        auto* actor = GameObject::Create("Actor")->AddComponent<engine::Camera>();
        effect->actorCamera = actor;
        auto* blur = GameObject::Create("Blur")->AddComponent<engine::Behaviour>();
        effect->actorBackgroundBlur = blur;
        go->SetActive(true);
        EXPECT_FLOAT_EQ(cam->farClipPlane, farClip) << static_cast<int>(graphics);
        // Relies on the levels being declared from lowest to highest: the blur is on from Medium
        // upwards.
        EXPECT_EQ(effect->blurEnable(), graphics >= GameSetting::Graphics::Medium);
    }
}

TEST(LobbyCameraEffect, TheRacerAngleIsStoredWithinATurn) {
    LobbyCameraController controller;
    // The controller is a plain local here, on no object, so no start-up fills its presets and
    // they have to be set by hand.
    controller.SetPresets();
    LobbyCameraEffect effect;
    effect.SetLobbyCameraData(controller.racerData);
    EXPECT_FLOAT_EQ(effect.beginRotationAngle, -73);
    EXPECT_FLOAT_EQ(effect.fieldOfView, 55);
}

TEST(CameraPodium, TheViewSwingsBetweenItsYawLimits) {
    engine::testing::TestWorld tw;
    CTime::instance();
    auto* target = GameObject::Create("Podium");
    auto* go = GameObject::Create("Podium Camera");
    go->SetActive(false);
    auto* podium = go->AddComponent<CameraPodium>();
    podium->activeTarget = target->transform();
    podium->basePosition = Vector3(0, 1.5f, -6);
    podium->beginRotationAngle = 200;
    go->SetActive(true);
    float lowest = 1000, highest = -1000;
    // 7200 frames give the swing time to reach both ends. The extremes start at 1000 and -1000,
    // outside any yaw, so that the first frame replaces them.
    for (int i = 0; i < 60 * 120; ++i) {
        tw.Step(1);
        float yaw = go->transform()->localEulerAngles().y;
        lowest = std::min(lowest, yaw);
        highest = std::max(highest, yaw);
    }
    // A frame seldom lands exactly on a limit, hence the degree of tolerance. The check works both
    // ways: it fails on a swing that turns back too early and on one that runs past its limit.
    EXPECT_NEAR(lowest, CameraPodium::SWING_MIN_YAW, 1.0f);
    EXPECT_NEAR(highest, CameraPodium::SWING_MAX_YAW, 1.0f);
}
