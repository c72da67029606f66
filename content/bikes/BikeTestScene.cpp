#include "content/bikes/BikeTestScene.h"

#include "content/bikes/BikeTemplates.h"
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
#include "foundation/SceneObjectTool.h"
#include "vehicle/InputController.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/RiderController.h"

#include <cmath>

using engine::Color;
using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;

namespace {

constexpr int kRoadLayer = 11;
constexpr int kWallLayer = 10;
constexpr float kLoopRadius = 50, kStraight = 200, kRoadWidth = 12;
const Vector3 kStart(-kLoopRadius, 0, -kStraight / 2 + 20);

// Arrow keys as a driver, until the control schemes take over.
class ArrowKeyDriver : public InputController {
public:
    void Update() override {
        using engine::Input;
        const float pedal = Input::GetKey(KeyCode::UpArrow) ? 1.0f : (Input::GetKey(KeyCode::DownArrow) ? -1.0f : 0.0f);
        const float steer =
            Input::GetKey(KeyCode::RightArrow) ? 1.0f : (Input::GetKey(KeyCode::LeftArrow) ? -1.0f : 0.0f);
        if (pedal != _pedal || !_sent) onInput.Invoke(InputCode::AcceleratorBrake, pedal);
        if (steer != _steer || !_sent) onInput.Invoke(InputCode::Handle, steer);
        _pedal = pedal;
        _steer = steer;
        _sent = true;
    }

private:
    float _pedal = 0, _steer = 0;
    bool _sent = false;
};

// Puts the bike on the road once the scene's colliders exist and opens its controls.
class BikeTestDirector : public engine::Behaviour {
public:
    std::shared_ptr<LinkController> link;

    void Start() override {
        BikeTemplates::RegisterAll();
        auto* bike = SceneObjectTool::InstantiateResources<MotorbikeController>(
            BikeTemplates::TemplatePath(BikeTestScene::BIKE_NAME), false);
        if (!bike) {
            engine::Debug::LogError(std::string("BikeTest: no bike template for ") + BikeTestScene::BIKE_NAME);
            return;
        }
        auto* rider = GameObject::Create("Rider")->AddComponent<RiderController>();
        auto* driver = GameObject::Create("Arrow Key Driver")->AddComponent<ArrowKeyDriver>();
        link = LinkController::InitializePlay(bike, 0, kStart, Vector3::forward(), rider, driver, true);
        if (!bike->play) return;
        bike->SetNeutralRPMEnable(true);
        rider->accelerationBrakeHandleEnable = true;
        bike->accelerationBrakeHandleEnable = true;
        bike->SetNeutralRPMEnable(false);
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
    for (float side : {-1.0f, 1.0f})
        Block("Straight", Vector3(kRoadWidth, 0.02f, kStraight), Vector3(side * kLoopRadius, 0.005f, 0), Vector3::zero(),
              asphalt, -1);
    const int steps = 24;
    const float segment = 3.14159265f * kLoopRadius / steps + 0.4f;
    for (float end : {-1.0f, 1.0f})
        for (int i = 0; i <= steps; ++i) {
            const float a = 3.14159265f * i / steps;
            const Vector3 p(kLoopRadius * std::cos(a), 0.005f, end * (kStraight / 2 + kLoopRadius * std::sin(a)));
            const float yaw = end > 0 ? -a * 57.29578f : a * 57.29578f;
            Block("Bend", Vector3(kRoadWidth, 0.02f, segment), p, Vector3(0, yaw, 0), asphalt, -1);
        }

    // A ramp on the far straight and a wall across the run-off beyond the first bend.
    Block("Ramp", Vector3(6, 0.4f, 10), Vector3(kLoopRadius, 0.6f, 0), Vector3(-8, 0, 0),
          Lit(Color(0.55f, 0.5f, 0.45f), "Ramp"), kRoadLayer);
    Block("Wall", Vector3(30, 2, 1), Vector3(-kLoopRadius, 1, kStraight / 2 + kLoopRadius + 20), Vector3::zero(),
          Lit(Color(0.85f, 0.2f, 0.15f), "Wall"), kWallLayer);

    GameObject::Create("BikeTest")->AddComponent<BikeTestDirector>();
}

}  // namespace

void BikeTestScene::Register() {
    BikeTemplates::RegisterAll();
    engine::SceneManager::RegisterScene(SCENE_NAME, Build);
}
