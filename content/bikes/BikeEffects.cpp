/*
 * Adds the effect objects to a bike model: a skid controller, two tail lamps, a backfire flash and
 * four dust emitters, built from primitive meshes and flat-coloured materials. Each part is
 * created under the model's render transform or its body, given its controller, and stored in the
 * model's fields. The skid and dust objects start inactive, while the unlit lamp and the flash
 * only have their renderers disabled. A separate registration supplies the template for the skid
 * manager.
 */
#include "content/bikes/BikeEffects.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Resources.h"
#include "vehicle/BackfireController.h"
#include "vehicle/BrakeLightController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/ParticleController.h"
#include "vehicle/TireSkidController.h"
#include "vehicle/TireSkidManager.h"

#include <memory>
#include <string>

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {
// Makes a new material on each call, so recolouring one part leaves the others as they are.
std::shared_ptr<engine::Material> Unlit(Color c, const std::string& name) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"), name);
    m->SetColor(c);
    return m;
}

engine::Renderer* Shape(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                        std::shared_ptr<engine::Material> material, Vector3 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
}

// Builds one emitter, left inactive until something switches it on. The same colour goes to the
// particles and to the material.
ParticleController* Dust(const std::string& name, engine::Transform* parent, Color color, float perMetre) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(Vector3(0, MotorbikeModel::ROAD_DUST_Y, 0));
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->main.startLifetime = engine::MinMaxCurve(0.4f, 0.9f);
    p->main.startSpeed = engine::MinMaxCurve(0.5f, 1.5f);
    p->main.startSize = engine::MinMaxCurve(0.3f, 0.7f);
    p->main.startColor = color;
    // Particles are simulated in world space, so dust already emitted stays behind on the road
    // instead of moving along with the bike.
    p->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    p->emission.rateOverTime = 0;
    // With the rate over time at zero, only movement emits dust, and a bike standing still raises
    // none. A perMetre of 4 gives a range of 2 to 4.
    p->emission.rateOverDistance = engine::MinMaxCurve(perMetre * 0.5f, perMetre);
    p->SetSharedMaterial(Unlit(color, name));
    auto* c = go->AddComponent<ParticleController>();
    c->particle = p;
    go->SetActive(false);
    return c;
}
}  // namespace

// model.render must be set beforehand, as the skid and dust objects are parented to it; the lamps
// and the flash go under body. A second call on the same model would replace the single fields but
// append another backfire.
void BikeEffects::AddTo(MotorbikeModel& model, engine::Transform* body, float wheelBase, float wheelRadius) {
    engine::Transform* render = model.render.get();
    GameObject* skid = GameObject::Create("Tire Skid", render);
    model.frontRearTireSkid = skid->AddComponent<FrontRearTireSkidController>();
    skid->SetActive(false);

    // Heights follow the wheel size: a radius of 0.3 puts the lamps at 0.8.
    const Vector3 tail(0, wheelRadius + 0.5f, -0.12f);
    // Both lamps sit at the same spot, so just one should be visible at a time. The renderer's
    // enabled state and _active are set from the same flag to start out in agreement; the dark
    // lamp begins as the visible one.
    auto lamp = [&](const char* name, Color c, bool lit) {
        engine::Renderer* r = Shape(name, body, engine::Primitives::Box(Vector3(0.12f, 0.05f, 0.03f)), Unlit(c, name), tail);
        r->SetEnabled(lit);
        auto* light = r->gameObject()->AddComponent<BrakeLightController>();
        light->_renderer = r;
        light->_active = lit;
        return light;
    };
    model.brakeLightOff = lamp("Brake Light Off", Color(0.35f, 0.04f, 0.04f), true);
    model.brakeLightOn = lamp("Brake Light On", Color(1, 0.1f, 0.08f), false);

    engine::Renderer* flash = Shape("Backfire", body, engine::Primitives::Sphere(0.06f), Unlit(Color(1, 0.6f, 0.15f), "Backfire"),
                                    Vector3(0.19f, wheelRadius + 0.03f, wheelBase * 0.16f - 0.3f));
    flash->SetEnabled(false);
    auto* backfire = flash->gameObject()->AddComponent<BackfireController>();
    backfire->_renderer = flash;
    model.backfires.push_back(backfire);

    model.roadSkidDust = Dust("Road Skid Dust", render, Color(0.85f, 0.85f, 0.85f, 0.5f), 4);
    model.roadNormalDirtDust = Dust("Road Normal Dirt Dust", render, Color(0.65f, 0.6f, 0.55f, 0.5f), 3);
    model.roadDirtDust = Dust("Road Dirt Dust", render, Color(0.6f, 0.48f, 0.32f, 0.6f), 5);
    model.roadGrassDust = Dust("Road Grass Dust", render, Color(0.35f, 0.5f, 0.2f, 0.6f), 4);
}

void BikeEffects::RegisterTireSkidManager() {
    // Keeps a template that is already registered, so this can be called again without replacing
    // it.
    if (engine::Resources::LoadTemplate(TireSkidManager::TEMPLATE_PATH)) return;
    engine::Resources::RegisterTemplate(TireSkidManager::TEMPLATE_PATH, [] {
        GameObject* go = GameObject::Create("TireSkidManager");
        go->AddComponent<engine::MeshFilter>();
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Unlit(Color(0.05f, 0.05f, 0.05f, 0.7f), "Tire Skid"));
        go->AddComponent<TireSkidManager>();
        return go;
    });
}
