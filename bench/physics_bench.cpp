// Cost of the probes a race runs every frame (wheel and look-ahead rays against a road mesh and
// many trackside colliders) and of one physics step with moving bodies.
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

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
