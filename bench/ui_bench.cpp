// Cost of the UI per frame: a 1280 x 720 screen of 500 widgets (250 tiles, 200 fixed labels on
// them, 50 labels whose numbers change every frame) laid out, batched and drawn. Through OpenGL
// in a hidden window (Mesa's llvmpipe in CI; the GPU is waited for, so the time is the whole
// frame's UI work), and headless for the layout and draw list alone. And the race's floating tags:
// world-space canvases projected through a moving camera each frame.
#include "BenchWindow.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIGLRenderer.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

std::vector<Text*> BuildScreen() {
    Canvas* canvas = UIFactory::NewCanvas("Bench", {1920, 1080}, 0.5f);
    std::vector<Text*> changing;
    // 25 columns by 10 rows of tiles, each with a label; every fourth label changes.
    for (int i = 0; i < 250; ++i) {
        int col = i % 25, row = i / 25;
        Vector2 at(40 + 75.0f * static_cast<float>(col), 1040 - 100.0f * static_cast<float>(row));
        Image* tile = UIFactory::NewImage(fmt::format("Tile{}", i), canvas->transform(), UIPlace::At({0, 0}, at, {70, 90}),
                                          Color(0.2f + 0.002f * static_cast<float>(i), 0.3f, 0.5f, 1));
        Text* label = UIFactory::NewText("Label", tile->transform(), UIPlace::Fill(4), fmt::format("#{}", i), 22);
        label->alignment = TextAnchor::MiddleCenter;
        if (i % 5 == 0) changing.push_back(label);
    }
    return changing;
}

void Change(std::vector<Text*>& labels, long long frame) {
    for (size_t i = 0; i < labels.size(); ++i) labels[i]->text = fmt::format("{}", (frame * 7 + static_cast<long long>(i) * 13) % 10000);
}

void BM_UIScreenOpenGL(benchmark::State& state) {
    engine::testing::TestWorld tw;
    auto window = OpenBenchWindow(state);
    if (!window) return;
    auto labels = BuildScreen();
    long long frame = 0;
    UIGLRenderer::Draw(1280, 720);  // glyphs into the atlas once
    UIGLRenderer::Finish();
    for (auto _ : state) {
        Change(labels, ++frame);
        UIGLRenderer::Draw(1280, 720);
        UIGLRenderer::Finish();
    }
    const UIDrawList& d = UISystem::lastDrawList();
    state.counters["graphics"] = d.graphicCount;
    state.counters["batches"] = static_cast<double>(d.batches.size());
    state.counters["ms_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    window.reset();
}
BENCHMARK(BM_UIScreenOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UIScreenLayoutOnly(benchmark::State& state) {
    engine::testing::TestWorld tw;
    Screen::Reset();
    Screen::SetResolution(1280, 720, false);
    auto labels = BuildScreen();
    long long frame = 0;
    UISystem::BuildDrawList();
    for (auto _ : state) {
        Change(labels, ++frame);
        benchmark::DoNotOptimize(UISystem::BuildDrawList().indices.data());
    }
    state.counters["graphics"] = UISystem::lastDrawList().graphicCount;
}
BENCHMARK(BM_UIScreenLayoutOnly)->Unit(benchmark::kMillisecond);

// `state.range(0)` name tags (a plate, a logo, a name and a place) standing along a road ahead of
// a camera that drives down it, laid out and batched headless.
void BM_UIWorldTags(benchmark::State& state) {
    engine::testing::TestWorld tw;
    Screen::Reset();
    Screen::SetResolution(1280, 720, false);
    auto* camGo = GameObject::Create("Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = GameObject::Create(fmt::format("Tag{}", i));
        go->transform()->SetPosition({static_cast<float>(i % 3 - 1) * 2.5f, 2, 8 + 4.0f * static_cast<float>(i)});
        go->transform()->SetLocalScale({0.008f, 0.008f, 0.008f});
        go->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
        EnsureRect(go)->SetSizeDelta({320, 110});
        Image* plate = UIFactory::NewImage("Plate", go->transform(), {{0, 0}, {1, 0}, {}, {0, 56}, {0.5f, 0}}, Color(0.1f, 0.1f, 0.12f, 0.75f));
        UIFactory::NewImage("Flag", plate->transform(), {{0, 0.5f}, {0, 0.5f}, {30, 0}, {44, 44}, {0.5f, 0.5f}});
        UIFactory::NewText("Name", plate->transform(), UIPlace::Fill(), fmt::format("Rider {}", i), 30);
        UIFactory::NewText("Place", go->transform(), UIPlace::At({0.5f, 1}, {0, -27}, {70, 54}), fmt::format("{}", i + 1), 40);
    }
    UISystem::BuildDrawList();
    long long frame = 0;
    for (auto _ : state) {
        camGo->transform()->SetPosition({0, 1.5f, static_cast<float>(++frame % 100) * 0.05f});
        benchmark::DoNotOptimize(UISystem::BuildDrawList().indices.data());
    }
    state.counters["graphics"] = UISystem::lastDrawList().graphicCount;
}
BENCHMARK(BM_UIWorldTags)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
