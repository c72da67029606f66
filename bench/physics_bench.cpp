// Cost of the probes a race runs every frame (wheel and look-ahead rays against a road mesh and
// many trackside colliders) and of one physics step with moving bodies.
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using engine::Vector3;

namespace {

// A road grid of n x n quads, 2 m each, and `props` boxes along it.
void BuildTrack(int n, int props) {
    auto mesh = std::make_shared<engine::Mesh>("road");
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) mesh->vertices.push_back({x * 2.0f, 0, z * 2.0f});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            std::uint32_t a = static_cast<std::uint32_t>(z * (n + 1) + x), b = a + static_cast<std::uint32_t>(n + 1);
            mesh->triangles().insert(mesh->triangles().end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    auto* road = engine::GameObject::Create("road");
    road->SetLayer(11);
    road->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
    for (int i = 0; i < props; ++i) {
        auto* p = engine::GameObject::Create("prop");
        p->SetLayer(10);
        p->transform()->SetPosition({(i % 50) * 4.0f, 1, (i / 50) * 4.0f + 1});
        p->AddComponent<engine::BoxCollider>();
    }
}

void BM_WheelRays(benchmark::State& state) {
    engine::testing::TestWorld tw;
    BuildTrack(100, static_cast<int>(state.range(0)));
    tw.Step();
    engine::RaycastHit hit;
    float x = 0;
    for (auto _ : state) {
        x = x > 190 ? 0 : x + 0.37f;
        benchmark::DoNotOptimize(engine::Physics::Raycast({x, 2, x}, {0, -1, 0}, hit, 10, 1 << 11));
    }
}
BENCHMARK(BM_WheelRays)->Arg(0)->Arg(200)->Arg(2000);

void BM_StepWithBodies(benchmark::State& state) {
    engine::testing::TestWorld tw(0.02f);
    BuildTrack(50, 200);
    for (int i = 0; i < state.range(0); ++i) {
        auto* b = engine::GameObject::Create("body");
        b->transform()->SetPosition({(i % 10) * 3.0f + 1, 0.5f, (i / 10) * 3.0f + 1});
        b->AddComponent<engine::BoxCollider>();
        b->AddComponent<engine::Rigidbody>();
    }
    tw.Step(5);
    for (auto _ : state) tw.Step();
}
BENCHMARK(BM_StepWithBodies)->Arg(10)->Arg(100);

}  // namespace

namespace {

// The world of a race: a closed circuit (a road mesh of 400 segments, four quads across), a wall
// box on each side of every segment, the finish trigger, and ten bikes: a kinematic body with a
// frame box and two wheel spheres, carrying a rider of 31 bones of which 11 hold a capsule on a
// kinematic ragdoll body, joined to their parent bone.
constexpr int kRaceBikes = 10;
constexpr int kSegments = 400;
constexpr float kCircuitRadius = 150;

Vector3 CircuitPoint(float angle, float across) {
    float r = kCircuitRadius + across;
    return {std::cos(angle) * r, 0, std::sin(angle) * r};
}

struct RaceWorld {
    std::vector<engine::Transform*> bikes;
    std::vector<std::vector<engine::Transform*>> bones;  // per bike, 31 each
};

RaceWorld BuildRace() {
    using namespace engine;
    RaceWorld race;
    auto mesh = std::make_shared<Mesh>("circuit");
    for (int s = 0; s <= kSegments; ++s) {
        float a = 6.2831853f * static_cast<float>(s) / kSegments;
        for (int k = 0; k <= 4; ++k) mesh->vertices.push_back(CircuitPoint(a, -6.0f + 3.0f * k));
    }
    for (int s = 0; s < kSegments; ++s)
        for (int k = 0; k < 4; ++k) {
            std::uint32_t a = static_cast<std::uint32_t>(s * 5 + k), b = a + 5;
            mesh->triangles().insert(mesh->triangles().end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    mesh->MarkChanged();
    auto* road = GameObject::Create("circuit");
    road->SetLayer(11);
    road->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    for (int s = 0; s < kSegments; ++s) {
        float a = 6.2831853f * (static_cast<float>(s) + 0.5f) / kSegments;
        for (float side : {-7.0f, 7.0f}) {
            auto* wall = GameObject::Create("limit");
            wall->SetLayer(10);
            wall->transform()->SetPosition(CircuitPoint(a, side) + Vector3(0, 0.5f, 0));
            wall->transform()->SetRotation(Quaternion::Euler({0, -a * Mathf::Rad2Deg, 0}));
            wall->AddComponent<BoxCollider>()->SetSize({0.5f, 1, 2.4f});
        }
    }
    auto* finish = GameObject::Create("finish");
    finish->SetLayer(20);
    finish->transform()->SetPosition(CircuitPoint(0, 0) + Vector3(0, 2, 0));
    auto* line = finish->AddComponent<BoxCollider>();
    line->SetSize({14, 4, 0.5f});
    line->SetIsTrigger(true);

    for (int i = 0; i < kRaceBikes; ++i) {
        auto* bike = GameObject::Create("bike " + std::to_string(i));
        bike->SetLayer(9);
        bike->transform()->SetPosition(CircuitPoint(0.05f * i, -4.0f + 0.8f * i) + Vector3(0, 0.4f, 0));
        bike->AddComponent<Rigidbody>()->SetIsKinematic(true);
        bike->AddComponent<BoxCollider>()->SetSize({0.4f, 0.6f, 1.6f});
        for (float z : {-0.7f, 0.7f}) {
            auto* wheel = GameObject::Create("wheel");
            wheel->SetLayer(9);
            wheel->transform()->SetParent(bike->transform(), false);
            wheel->transform()->SetLocalPosition({0, -0.05f, z});
            wheel->AddComponent<SphereCollider>()->SetRadius(0.33f);
        }
        // The rider: a spine of 7 bones, a head of 2, and four limbs of 5 (31 bones); every
        // limb's first three bones, the hips, the chest and the head carry a ragdoll body.
        std::vector<Transform*> bones;
        auto bone = [&](Transform* parent, Vector3 local, bool ragdoll) {
            auto* go = GameObject::Create("bone");
            go->SetLayer(8);
            go->transform()->SetParent(parent, false);
            go->transform()->SetLocalPosition(local);
            bones.push_back(go->transform());
            if (ragdoll) {
                auto* cap = go->AddComponent<CapsuleCollider>();
                cap->SetRadius(0.08f);
                cap->SetHeight(0.35f);
                auto* rb = go->AddComponent<Rigidbody>();
                rb->SetIsKinematic(true);
                Rigidbody* up = nullptr;
                for (Transform* t = parent; t && !up; t = t->parent()) up = t->GetComponent<Rigidbody>();
                if (up && up != bike->GetComponent<Rigidbody>()) go->AddComponent<CharacterJoint>()->SetConnectedBody(up);
            }
            return go->transform();
        };
        Transform* spine = bone(bike->transform(), {0, 0.5f, -0.2f}, true);
        Transform* chest = spine;
        for (int k = 1; k < 7; ++k) chest = bone(chest, {0, 0.08f, 0}, k == 4);
        Transform* head = bone(chest, {0, 0.1f, 0.02f}, true);
        bone(head, {0, 0.12f, 0}, false);
        for (int limb = 0; limb < 4; ++limb) {
            Transform* at = limb < 2 ? chest : spine;
            Vector3 step = limb < 2 ? Vector3(limb == 0 ? -0.12f : 0.12f, -0.05f, 0.12f)
                                    : Vector3(limb == 2 ? -0.1f : 0.1f, -0.15f, 0.05f);
            for (int k = 0; k < 5; ++k) at = bone(at, step, k < 3 && (k < 2 || limb < 2));
        }
        race.bikes.push_back(bike->transform());
        race.bones.push_back(std::move(bones));
    }
    return race;
}

// Where bike `i` is at `frame`: round the circuit, weaving across the road.
void PlaceBike(engine::Transform* bike, int i, long long frame) {
    float a = 0.05f * i + 0.002f * static_cast<float>(frame);
    bike->SetPositionAndRotation(CircuitPoint(a, -4.0f + 0.8f * i + std::sin(0.1f * frame) * 0.5f) + Vector3(0, 0.4f, 0),
                                 engine::Quaternion::Euler({0, -a * engine::Mathf::Rad2Deg, 0}));
}

constexpr int kGround = 1 << 11;

// One wheel ray down onto the road at changing places round the circuit, nothing moved between.
void BM_RaceRay(benchmark::State& state) {
    engine::testing::TestWorld tw(0.02f);
    BuildRace();
    tw.Step();
    engine::RaycastHit hit;
    int k = 0;
    long long hits = 0;
    for (auto _ : state) {
        k = (k + 37) % 3600;
        Vector3 p = CircuitPoint(6.2831853f * static_cast<float>(k) / 3600, static_cast<float>(k % 11) - 5.0f);
        hits += engine::Physics::Raycast(p + Vector3(0, 1, 0), {0, -1, 0}, hit, 2, kGround);
    }
    if (hits == 0) state.SkipWithError("the wheel rays missed the road");
}
BENCHMARK(BM_RaceRay);

// A race's fixed step: every bike moves and poses its rider's 31 bones, then casts 10 rays
// (wheels, look-ahead, walls), then the world runs the step.
void BM_RaceFixedStep(benchmark::State& state) {
    engine::testing::TestWorld tw(0.02f);
    RaceWorld race = BuildRace();
    tw.Step();
    engine::RaycastHit hit;
    long long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kRaceBikes; ++i) {
            engine::Transform* bike = race.bikes[static_cast<size_t>(i)];
            PlaceBike(bike, i, frame);
            float phase = 0.2f * static_cast<float>(frame) + static_cast<float>(i);
            for (size_t b = 0; b < race.bones[static_cast<size_t>(i)].size(); ++b)
                race.bones[static_cast<size_t>(i)][b]->SetLocalRotation(
                    engine::Quaternion::Euler({std::sin(phase + static_cast<float>(b)) * 10, 0, 0}));
            Vector3 p = bike->position();
            Vector3 f = bike->forward();
            for (int r = 0; r < 10; ++r) {
                Vector3 origin = p + f * (static_cast<float>(r % 5) * 0.5f - 1.0f) + Vector3(0, 0.5f, 0);
                if (r < 6)
                    engine::Physics::Raycast(origin, {0, -1, 0}, hit, 2, kGround);
                else
                    engine::Physics::Raycast(origin, r % 2 ? bike->right() : -bike->right(), hit, 10, 1 << 10);
            }
        }
        tw.Step();
    }
}
BENCHMARK(BM_RaceFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
