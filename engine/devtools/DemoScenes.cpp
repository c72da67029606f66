/*
 * Builds two scenes entirely in code and hands their builder functions to SceneManager under the
 * names used to load them. Each builder resets the static RenderSettings, sets its fog, then
 * places a sun, ground, road, objects and a camera through the small helpers at the top. The
 * helpers create game objects and return raw pointers that the builders use just for placing them.
 * The track builder also generates its own road mesh, and hangs the dust emitter and camera on the
 * position of the first bike.
 */
#include "engine/devtools/DemoScenes.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// The sun does not shade this material, so a surface shows exactly the given colour until fog is
// mixed in.
std::shared_ptr<Material> Unlit(Color c, const char* name) {
    auto m = std::make_shared<Material>(Shader::Find("Unlit/Color"), name);
    m->SetColor(c);
    return m;
}

// Makes a new material on each call, so changing the colour of one bike part later leaves the
// other bikes alone.
std::shared_ptr<Material> Lit(Color c, const char* name) {
    auto m = std::make_shared<Material>(Shader::Default(), name);
    m->SetColor(c);
    return m;
}

// Mesh and material are taken by value and moved into the components. A caller that still needs
// its pointer passes a copy, as BuildTrackTest does with its road. A null parent leaves the object
// without one.
GameObject* MeshObject(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
    return go;
}

GameObject* MainCamera(Vector3 pos, Quaternion rot, float farClip) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPositionAndRotation(pos, rot);
    auto* cam = go->AddComponent<Camera>();
    cam->farClipPlane = farClip;
    cam->SetFieldOfView(60);
    return go;
}

void Sun() {
    GameObject* go = GameObject::Create("Directional Light");
    // A directional light depends on its rotation alone, so the position is left unset. The pitch
    // of 50 degrees tilts the light downwards.
    go->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    auto* l = go->AddComponent<Light>();
    l->color = Color(1, 0.96f, 0.9f);
    l->intensity = 1;
}

void BuildRenderTest(Scene) {
    // The settings are static and outlive a scene, so they are reset before the fog is set;
    // resetting later would wipe the values below.
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = Color(0.08f, 0.08f, 0.1f);
    RenderSettings::fogStartDistance = 20;
    RenderSettings::fogEndDistance = 400;
    // The far plane at 1000 lies beyond the fog end at 400, so whatever it cuts off is already
    // pure fog colour.
    MainCamera(DemoScenes::kCameraPosition, Quaternion::Euler(DemoScenes::kCameraPitch, 0, 0), 1000);
    Sun();
    GameObject* ground = MeshObject("Ground", Primitives::Plane(2000, 2000, 1, 1), Unlit(Color(0.2f, 0.55f, 0.2f), "Grass"));
    // Lowered by 2 cm because the road lies at height 0; two planes at the same height would
    // flicker against each other.
    ground->transform()->SetPosition(Vector3(0, -0.02f, 0));
    GameObject* road = MeshObject("Road", Primitives::Plane(DemoScenes::kRoadWidth, DemoScenes::kRoadLength, 1, 60),
                                  Unlit(Color(0.7f, 0.7f, 0.7f), "Asphalt"));
    // The position is the middle of the plane, hence the half length: -10 + 600 / 2 = 290, which
    // makes the road run from z = -10 to 590.
    road->transform()->SetPosition(Vector3(0, 0, DemoScenes::kCameraPosition.z + DemoScenes::kRoadLength / 2));
    GameObject* box = MeshObject("Box", Primitives::Box(Vector3(2, 2, 2)), Unlit(Color(0.9f, 0.1f, 0.1f), "Red"));
    // At x = 2 the 2 m box covers x from 1 to 3, inside the right half of the 8 m road, and its
    // centre height of 1 rests it on the surface.
    box->transform()->SetPosition(DemoScenes::kBoxPosition);
}

// A bike-sized object: body, rider block and two wheels (four renderers).
GameObject* Bike(int i, Vector3 pos, Quaternion rot) {
    static const Color colors[] = {{0.9f, 0.2f, 0.1f}, {0.1f, 0.4f, 0.9f}, {0.95f, 0.8f, 0.1f}, {0.2f, 0.8f, 0.3f},
                                   {0.8f, 0.2f, 0.8f}};
    GameObject* root = GameObject::Create("Bike " + std::to_string(i));
    root->transform()->SetPositionAndRotation(pos, rot);
    // The five colours repeat, so bike 5 looks like bike 0. The index must not be negative.
    auto body = Lit(colors[i % 5], "Body");
    MeshObject("Body", Primitives::Box(Vector3(0.35f, 0.5f, 1.4f)), body, root->transform())
        ->transform()->SetLocalPosition(Vector3(0, 0.7f, 0));
    MeshObject("Rider", Primitives::Capsule(0.22f, 1.0f), Lit(Color(0.15f, 0.15f, 0.18f), "Suit"), root->transform())
        ->transform()->SetLocalPosition(Vector3(0, 1.25f, -0.1f));
    for (float z : {0.7f, -0.7f}) {
        GameObject* w = MeshObject("Wheel", Primitives::Cylinder(0.32f, 0.12f, 20), Lit(Color(0.08f, 0.08f, 0.08f), "Tyre"),
                                   root->transform());
        // The height equals the wheel radius of 0.32, so the wheel touches the ground at the
        // height of the root.
        w->transform()->SetLocalPosition(Vector3(0, 0.32f, z));
        // Turns the cylinder's upright axis sideways, so that the wheel stands on its rim.
        w->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    }
    return root;
}

void BuildTrackTest(Scene) {
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = Color(0.6f, 0.7f, 0.8f);
    RenderSettings::fogStartDistance = 50;
    RenderSettings::fogEndDistance = 600;
    RenderSettings::ambientLight = Color(0.35f, 0.35f, 0.4f);
    Sun();
    MeshObject("Ground", Primitives::Plane(3000, 3000, 1, 1), Lit(Color(0.25f, 0.5f, 0.2f), "Grass"))
        ->transform()->SetPosition(Vector3(0, -0.02f, 0));

    // An oval of two straights joined by half circles, 12 m wide.
    auto road = std::make_shared<Mesh>("Road");
    const float radius = 80, straight = 300, width = 12;
    const int arcSteps = 48, straightSteps = 30;
    // The second vector is the unit direction to the right of travel. The loop is driven so that
    // this points outwards everywhere, which keeps the inner and outer edges on the same sides all
    // the way round.
    std::vector<std::pair<Vector3, Vector3>> centre;  // point, right
    // Each part stops one step short of its end, because the next part starts there; a repeated
    // point would give a segment of no length. Here z goes from -150 to 140 in steps of 10, and
    // the arc supplies 150.
    for (int s = 0; s < straightSteps; ++s)
        centre.push_back({Vector3(radius, 0, -straight / 2 + straight * s / straightSteps), Vector3::right()});
    for (int s = 0; s < arcSteps; ++s) {
        float a = Mathf::PI * s / arcSteps;
        centre.push_back({Vector3(radius * std::cos(a), 0, straight / 2 + radius * std::sin(a)),
                          Vector3(std::cos(a), 0, std::sin(a))});
    }
    for (int s = 0; s < straightSteps; ++s)
        centre.push_back({Vector3(-radius, 0, straight / 2 - straight * s / straightSteps), Vector3::left()});
    for (int s = 0; s < arcSteps; ++s) {
        // The second half circle starts at half a turn: s = 0 gives (-80, 0, -150) and s = 24
        // gives the far end at (0, 0, -230).
        float a = Mathf::PI + Mathf::PI * s / arcSteps;
        centre.push_back({Vector3(radius * std::cos(a), 0, -straight / 2 + radius * std::sin(a)),
                          Vector3(std::cos(a), 0, std::sin(a))});
    }
    for (size_t i = 0; i < centre.size(); ++i) {
        auto [p, r] = centre[i];
        // Two vertices per centre point, inner edge first: vertex 2i is inner and 2i + 1 outer. On
        // the first straight they lie at x = 74 and x = 86. The index loop below relies on this
        // order.
        road->vertices.push_back(p - r * (width / 2));
        road->vertices.push_back(p + r * (width / 2));
        road->uv.push_back(Vector2(0, static_cast<float>(i)));
        road->uv.push_back(Vector2(1, static_cast<float>(i)));
        road->colors.push_back(Color::white());
        road->colors.push_back(Color::white());
    }
    auto n = static_cast<std::uint32_t>(centre.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        // The modulo closes the oval. With 30 + 48 + 30 + 48 = 156 points, i = 155 gives a = 310
        // and b = 0, joining the last pair to the first.
        std::uint32_t a = 2 * i, b = 2 * ((i + 1) % n);
        // Two triangles per segment, both wound the same way so that the whole road faces upwards.
        for (std::uint32_t idx : {a, b, a + 1, a + 1, b, b + 1}) road->triangles().push_back(idx);
    }
    // Normals and bounds are worked out from the vertices and triangles, so both calls must follow
    // the loops that fill them.
    road->RecalculateNormals();
    road->RecalculateBounds();
    MeshObject("Road", road, Lit(Color(0.45f, 0.45f, 0.48f), "Asphalt"));

    Vector3 first;
    for (int i = 0; i < 10; ++i) {
        // Even bikes ride at x = 77.5 and odd ones at 82.5, within the edges at 74 and 86. Their z
        // runs from -40 to 14, so all ten stay on the first straight and need no turning.
        Vector3 pos(radius + (i % 2 ? 2.5f : -2.5f), 0, -40 + 6.0f * static_cast<float>(i));
        if (i == 0) first = pos;
        Bike(i, pos, Quaternion::identity());
    }
    GameObject* dust = GameObject::Create("Dust");
    dust->transform()->SetPosition(first + Vector3(0, 0.2f, -0.8f));
    // Faces backwards and 20 degrees up, away from the bike's rear wheel.
    dust->transform()->SetRotation(Quaternion::Euler(-20, 180, 0));
    auto* ps = dust->AddComponent<ParticleSystem>();
    ps->main.startLifetime = MinMaxCurve(0.6f, 1.2f);
    ps->main.startSpeed = MinMaxCurve(1, 3);
    ps->main.startSize = MinMaxCurve(0.3f, 0.8f);
    ps->main.startColor = Color(0.7f, 0.6f, 0.45f, 0.6f);
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // With lifetimes of at most 1.2 s, 40 particles a second keep no more than about 48 alive.
    ps->emission.rateOverTime = 40;
    ps->colorOverLifetime.enabled = true;
    // Both ends are white, so just the opacity changes and the start colour keeps its hue.
    ps->colorOverLifetime.color = Gradient::Fade(Color::white(), Color(1, 1, 1, 0));
    ps->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Particles/Alpha Blended"), "Dust"));

    // Placed 7 m behind and 2.5 m above the first bike, at (77.5, 2.5, -47). It has no parent, so
    // its place is fixed here.
    MainCamera(first + Vector3(0, 2.5f, -7), Quaternion::Euler(10, 0, 0), 3000);
}

}  // namespace

void DemoScenes::Register() {
    SceneManager::RegisterScene("RenderTest", BuildRenderTest);
    SceneManager::RegisterScene("TrackTest", BuildTrackTest);
}

}  // namespace engine
