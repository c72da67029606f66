/*
 * Registers a small riding ground and runs it. Build lays out the light, camera, ground, loop,
 * ramp and wall, and leaves one BikeTestDirector behind. Its Start creates the bike, rider and
 * input driver, joins them through a LinkController and hangs a chase behaviour on the main
 * camera. From then on its Update watches the keys: a new control scheme is written to the shared
 * GameSetting first, and then the driver and the on-screen buttons are made anew from it.
 */
#include "content/bikes/BikeTestScene.h"

#include "content/bikes/BikeTemplates.h"
#include "content/controls/ControlTemplates.h"
#include "data/GameEnvironment.h"
#include "data/GameSetting.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "foundation/SceneObjectTool.h"
#include "vehicle/InputController.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"
#include "vehicle/UserInputController.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;

namespace {

// These have to fit the masks that BuildBike gives the bike: 11 is among its ground layers, 10 is
// in its forward and limit masks.
constexpr int kRoadLayer = 11;
constexpr int kWallLayer = 10;
constexpr float kLoopRadius = 50, kStraight = 200, kRoadWidth = 12;
// Comes to (-50, 0, -80): the middle of the left straight, 20 m after its beginning. Facing +z,
// the bike has 180 m to the first bend.
const Vector3 kStart(-kLoopRadius, 0, -kStraight / 2 + 20);

// Keys 1 to 5 pick the control scheme and M mirrors it, so every scheme can be ridden here.
const char* SchemeName(int scheme) {
    // Indexed by the number of the GameSetting controller value, so the order must match that
    // type. A number outside 0 to 4 gets the first text instead of reading past the array.
    static const char* names[] = {"Buttons (arrows, W A S D, gamepad)",
                                  "Touch 1 (drag with the mouse: steer on one side, throttle up and down on the other)",
                                  "Touch 2 (drag to steer; hold the mouse on the other side to brake)",
                                  "Tilt 1 (left and right or the stick tilt; up and down press the pedals)",
                                  "Tilt 2 (left and right or the stick tilt; down brakes)"};
    return scheme >= 0 && scheme <= 4 ? names[scheme] : names[0];
}

// The scene's camera rides behind the bike, turning with it, a little above.
class BikeTestChase : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float distance = 7, height = 2.8f, smoothing = 6;

    // Runs after the Update calls of the frame, so the camera follows where the bike is now.
    // Without a target it stays where it is.
    void LateUpdate() override {
        engine::Transform* t = target.get();
        if (!t) return;
        // Only the heading counts, so the camera does not dip or rise when the bike pitches. If
        // the bike points almost straight up or down, hardly any heading is left (length below
        // 0.01), and the world's forward direction stands in rather than normalizing a near-zero
        // vector.
        Vector3 flat = t->forward();
        flat.y = 0;
        if (flat.sqrMagnitude() < 1e-4f) flat = Vector3::forward();
        const Vector3 wanted = t->position() - flat.normalized() * distance + Vector3::up() * height;
        // The share of the remaining way covered in this frame: 6 / 60 = 0.1 at 60 frames per
        // second. The cap at 1 matters for frames longer than a sixth of a second, which would
        // otherwise carry the camera past its goal.
        const float k = std::min(1.0f, smoothing * engine::Time::deltaTime());
        transform()->SetPosition(Vector3::Lerp(transform()->position(), wanted, k));
        transform()->LookAt(t->position() + Vector3::up() * 1.0f);
    }
};

// Puts the bike on the road once the scene's colliders exist, opens its controls and hands it to
// the player's control scheme.
class BikeTestDirector : public engine::Behaviour {
public:
    // Empty until Start has joined bike, rider and driver; Update does nothing while it is.
    std::shared_ptr<LinkController> link;
    engine::Ref<GameObject> buttons;
    engine::Ref<engine::Text> schemeLabel;

    void Start() override {
        // Repeats what Register did; bike templates that are already present are left alone.
        BikeTemplates::RegisterAll();
        content::RegisterControlTemplates();
        GameSetting* setting = GameSetting::instance();
        // Settings and the manager come before the bike and driver, because a driver takes its
        // scheme from the settings as it is created. Both guards keep what is already there.
        if (!setting->loaded()) setting->Load();
        if (!VeskManager::Instance) GameObject::Create("VeskManager")->AddComponent<VeskManager>();
        auto* bike = SceneObjectTool::InstantiateResources<MotorbikeController>(
            BikeTemplates::TemplatePath(BikeTestScene::BIKE_NAME), false);
        if (!bike) {
            engine::Debug::LogError(std::string("BikeTest: no bike template for ") + BikeTestScene::BIKE_NAME);
            return;
        }
        auto* rider = GameObject::Create("Rider")->AddComponent<RiderController>();
        link = LinkController::InitializePlay(bike, 0, kStart, Vector3::forward(), rider, NewDriver(), true);
        if (!bike->play) return;
        bike->SetNeutralRPMEnable(true);
        rider->accelerationBrakeHandleEnable = true;
        bike->accelerationBrakeHandleEnable = true;
        bike->SetNeutralRPMEnable(false);
        if (engine::Camera* camera = engine::Camera::main()) {
            auto* chase = camera->gameObject()->AddComponent<BikeTestChase>();
            // Follows the visible part of the model if there is one, otherwise the bike itself.
            chase->target = bike->model && bike->model->render ? bike->model->render.get() : bike->transform();
        }
        BuildControls();
    }

    // Works out the wanted scheme and mirroring first and compares them with the settings, so
    // saving and rebuilding happen only on a real change. Pressing the key of the current scheme
    // has no effect.
    void Update() override {
        if (!link) return;
        GameSetting* setting = GameSetting::instance();
        int scheme = static_cast<int>(setting->controller);
        bool mirrored = setting->controllerReverse;
        // Relies on the codes for keys 1 to 5 being consecutive: key 3 is Alpha1 + 2 and picks
        // scheme 2. If two go down in the same frame, the higher one wins.
        for (int i = 0; i < 5; ++i)
            if (engine::Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i))) scheme = i;
        if (engine::Input::GetKeyDown(KeyCode::M)) mirrored = !mirrored;
        if (scheme == static_cast<int>(setting->controller) && mirrored == setting->controllerReverse) return;
        // Has to be stored before the calls below, since the new driver and the label both read
        // it. This is the game's own setting, so the choice is not limited to this scene.
        setting->controller = static_cast<GameSetting::Controller>(scheme);
        setting->controllerReverse = mirrored;
        setting->Save();
        // A scheme is configured when its driver is created: a fresh driver takes over.
        link->InitializeInput(0, NewDriver());
        BuildControls();
    }

private:
    // Falls back to a bare driver when the template is absent, after logging it, so callers get a
    // driver either way.
    static InputController* NewDriver() {
        const std::string& path = GameEnvironment::instance()->motorbike.userInputControllerPath;
        if (auto* driver = SceneObjectTool::InstantiateResources<UserInputController>(path, false)) return driver;
        engine::Debug::LogError("BikeTest: no driver template at " + path);
        return GameObject::Create("UserInputController")->AddComponent<UserInputController>();
    }

    void BuildControls() {
        // The label is a child of the button root, so removing the old root takes it along. On the
        // first call there is nothing to remove.
        if (GameObject* old = buttons.get()) SceneObjectTool::Destroy(old);
        GameObject* root = content::BuildRaceButtons();
        buttons = root;
        const GameSetting* setting = GameSetting::instance();
        std::string text = std::string("Controls: ") + SchemeName(static_cast<int>(setting->controller)) +
                           (setting->controllerReverse ? ", mirrored" : "") + "   keys 1-5 scheme, M mirror";
        engine::Text* label = engine::UIFactory::NewText("Scheme", root->transform(),
                                                         engine::UIPlace::At({0, 1}, {960, -40}, {1880, 50}), text, 26);
        // The label is 1880 wide; as a raycast target it would catch the touches and drags meant
        // for steering.
        label->raycastTarget = false;
        schemeLabel = label;
    }
};

std::shared_ptr<engine::Material> Lit(Color c, const char* name) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Default(), name);
    m->SetColor(c);
    return m;
}

GameObject* Block(const char* name, Vector3 size, Vector3 position, Vector3 euler, std::shared_ptr<engine::Material> mat,
                  int layer) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Box(size));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(mat));
    // A layer of -1 makes a block that is only seen: it gets no collider. With a layer, the
    // collider has the same size as the mesh.
    if (layer >= 0) {
        go->SetLayer(layer);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
    return go;
}

void Build(engine::Scene) {
    engine::RenderSettings::Reset();
    engine::RenderSettings::ambientLight = Color(0.4f, 0.4f, 0.45f);
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetRotation(engine::Quaternion::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPositionAndRotation(kStart + Vector3(4, 3, -8), engine::Quaternion::Euler(12, -20, 0));
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->farClipPlane = 1500;

    // One flat ground collider on the ordinary road layer carries the loop and its surroundings.
    Block("Ground", Vector3(700, 1, 700), Vector3(0, -0.5f, 0), Vector3::zero(), Lit(Color(0.3f, 0.55f, 0.25f), "Grass"),
          kRoadLayer);

    // The loop: two straights joined by half circles, drawn just above the ground.
    auto asphalt = Lit(Color(0.42f, 0.42f, 0.45f), "Asphalt");
    // The slabs have no collider, so the bike rides on the ground box, whose top is at y = 0. They
    // are 0.02 thick around y = 0.005 and so show 0.015 above it.
    for (float side : {-1.0f, 1.0f})
        Block("Straight", Vector3(kRoadWidth, 0.02f, kStraight), Vector3(side * kLoopRadius, 0.005f, 0), Vector3::zero(),
              asphalt, -1);
    const int steps = 24;
    // The half circle of 157 m split into 24 steps gives 6.54 m each; the extra 0.4 makes
    // neighbours overlap along the centre line, where the turn between them would open cracks.
    const float segment = 3.14159265f * kLoopRadius / steps + 0.4f;
    for (float end : {-1.0f, 1.0f})
        for (int i = 0; i <= steps; ++i) {
            // Runs from 0 to pi inclusive, 25 slabs, so the first and last sit on the ends of the
            // straights at x = 50 and x = -50.
            const float a = 3.14159265f * i / steps;
            const Vector3 p(kLoopRadius * std::cos(a), 0.005f, end * (kStraight / 2 + kLoopRadius * std::sin(a)));
            // Turns the slab along the curve. Halfway round the far end a is 90 degrees, p is (0,
            // 150) in x and z, and the yaw of -90 lays the slab along x. The near end is the
            // mirror image, hence the opposite sign.
            const float yaw = end > 0 ? -a * 57.29578f : a * 57.29578f;
            Block("Bend", Vector3(kRoadWidth, 0.02f, segment), p, Vector3(0, yaw, 0), asphalt, -1);
        }

    // A ramp on the far straight and a wall across the run-off beyond the first bend.
    Block("Ramp", Vector3(6, 0.4f, 10), Vector3(kLoopRadius, 0.6f, 0), Vector3(-8, 0, 0),
          Lit(Color(0.55f, 0.5f, 0.45f), "Ramp"), kRoadLayer);
    // At x = -50 and z = 170 it stands in line with the starting straight, 20 m past the top of
    // the bend, so a bike that goes straight on hits it.
    Block("Wall", Vector3(30, 2, 1), Vector3(-kLoopRadius, 1, kStraight / 2 + kLoopRadius + 20), Vector3::zero(),
          Lit(Color(0.85f, 0.2f, 0.15f), "Wall"), kWallLayer);

    GameObject::Create("BikeTest")->AddComponent<BikeTestDirector>();
}

}  // namespace

// Hands over Build as a function; the objects of the scene are made when it runs, not here.
void BikeTestScene::Register() {
    BikeTemplates::RegisterAll();
    content::RegisterControlTemplates();
    engine::SceneManager::RegisterScene(SCENE_NAME, Build);
}
