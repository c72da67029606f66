// Cost of reading and writing world poses in a deep hierarchy (a rider's bone chain is 15 deep).
#include "engine/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr int kDepth = 15;

std::vector<Transform*> Chain() {
    std::vector<Transform*> chain;
    Transform* parent = nullptr;
    for (int i = 0; i < kDepth + 1; ++i) {
        auto* go = GameObject::Create("bone " + std::to_string(i));
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition({0.1f, 0.2f, 0.05f});
        go->transform()->SetLocalRotation(Quaternion::Euler({5.0f * i, 3, 1}));
        go->transform()->SetLocalScale({1.01f, 1, 0.99f});
        parent = go->transform();
        chain.push_back(parent);
    }
    return chain;
}

// Position, rotation and matrix of the bone at depth 15, nothing moved between reads.
void BM_WorldPoseReadDepth15(benchmark::State& state) {
    engine::testing::TestWorld tw;
    auto chain = Chain();
    Transform* leaf = chain.back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf->position());
        benchmark::DoNotOptimize(leaf->rotation());
        benchmark::DoNotOptimize(leaf->localToWorldMatrix());
    }
}
BENCHMARK(BM_WorldPoseReadDepth15);

// The root moves, then the bone at depth 15 is read: what an animated rider costs per bone.
void BM_WorldPoseReadAfterRootMoveDepth15(benchmark::State& state) {
    engine::testing::TestWorld tw;
    auto chain = Chain();
    Transform* leaf = chain.back();
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        chain.front()->SetLocalPosition({x, 0, 0});
        benchmark::DoNotOptimize(leaf->position());
        benchmark::DoNotOptimize(leaf->rotation());
    }
}
BENCHMARK(BM_WorldPoseReadAfterRootMoveDepth15);

// Every bone of the chain turned, then every bone read (an animator's pass over one chain).
void BM_PoseWholeChainDepth15(benchmark::State& state) {
    engine::testing::TestWorld tw;
    auto chain = Chain();
    float a = 0;
    for (auto _ : state) {
        a += 0.5f;
        for (Transform* t : chain) t->SetLocalRotation(Quaternion::Euler({a, 0, 0}));
        for (Transform* t : chain) benchmark::DoNotOptimize(t->position());
    }
}
BENCHMARK(BM_PoseWholeChainDepth15);

}  // namespace
