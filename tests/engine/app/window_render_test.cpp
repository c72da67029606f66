// The OpenGL renderer in a real window (Mesa's llvmpipe under Xvfb in CI): a known scene is
// rendered to PNG and its pixels checked where the camera's projection puts things. Skipped only
// when no display can be opened at all.
#include "engine/Engine.h"
#include "engine/devtools/DemoScenes.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

struct Image {
    int w = 0, h = 0;
    std::shared_ptr<Texture> tex;
    // Screen pixel (y up) to colour; textures keep row 0 at the bottom as the screen does.
    Color At(Vector3 screen) const {
        return tex ? tex->GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y)) : Color::clear();
    }
};

class WindowRender : public testsupport::HiddenWindowTest {
protected:
    WindowRender() : HiddenWindowTest(640, 360) {}
    void SetUp() override {
        RenderSettings::Reset();
        HiddenWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_FALSE(RenderSystem::instance().isNull());
    }
    Image Shoot() {
        Image img;
        img.tex = HiddenWindowTest::Shoot("shot.png");
        if (img.tex) {
            img.w = img.tex->width();
            img.h = img.tex->height();
        }
        return img;
    }
};

TEST_F(WindowRender, KnownSceneLandsWhereTheProjectionPutsIt) {
    // The screen's resolution, not the window's, sets the image: drawn off screen and scaled.
    Screen::SetResolution(1280, 720, false);
    DemoScenes::Register();
    SceneManager::LoadScene("RenderTest");
    tw.Step(2);
    window->Present();
    Image img = Shoot();
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);

    // The red box.
    Color box = img.At(cam->WorldToScreenPoint(DemoScenes::kBoxPosition));
    EXPECT_GT(box.r, 0.7f);
    EXPECT_LT(box.g, 0.25f);
    EXPECT_LT(box.b, 0.25f);
    // Just beside the box there is road, not box.
    Vector3 beside = cam->WorldToScreenPoint(DemoScenes::kBoxPosition + Vector3(-3, -1, 0));
    EXPECT_LT(img.At(beside).r - img.At(beside).g, 0.1f);

    // Near road: its own grey (the fog starts at 20 m).
    Vector3 nearRoad(0, 0, -4);
    Color road = img.At(cam->WorldToScreenPoint(nearRoad));
    EXPECT_NEAR(road.r, 0.7f, 0.04f);
    EXPECT_NEAR(road.g, 0.7f, 0.04f);
    EXPECT_NEAR(road.b, 0.7f, 0.04f);

    // Far road: darkened toward the fog colour by the fog's share at that distance.
    // Near the horizon one pixel spans metres of road, so the expected fog is that of the road
    // point seen through the middle of the sampled pixel.
    Vector3 px = cam->WorldToScreenPoint(Vector3(-2, 0, 250));
    px = Vector3(std::floor(px.x) + 0.5f, std::floor(px.y) + 0.5f, 0);
    float enter = 0;
    ASSERT_TRUE(Plane(Vector3::up(), Vector3::zero()).Raycast(cam->ScreenPointToRay(px), enter));
    Vector3 farRoad = cam->ScreenPointToRay(px).GetPoint(enter);
    ASSERT_LT(std::fabs(farRoad.x), DemoScenes::kRoadWidth / 2);
    Color far = img.At(px);
    float f = RenderSettings::FogFactor(Vector3::Distance(cam->transform()->position(), farRoad));
    float expected = 0.7f * (1 - f) + RenderSettings::fogColor.get().r * f;
    EXPECT_NEAR(far.r, expected, 0.06f);
    EXPECT_LT(far.r, road.r - 0.3f);

    // Grass beside the road, sky above the horizon.
    Color grass = img.At(cam->WorldToScreenPoint(Vector3(12, 0, 0)));
    EXPECT_GT(grass.g, grass.r + 0.2f);
    EXPECT_GT(grass.g, grass.b + 0.2f);
    Color sky = img.At(cam->ViewportToScreenPoint(Vector3(0.5f, 0.95f, 0)));
    EXPECT_GT(sky.b, 0.7f);
    EXPECT_GT(sky.b, sky.r + 0.2f);
}

TEST_F(WindowRender, ViewportsLightingAndParticles) {
    Screen::SetResolution(320, 240, false);
    auto* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->rect = Rect(0, 0, 0.5f, 1);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0.5f, 1);
    auto* sun = GameObject::Create("sun")->AddComponent<Light>();
    RenderSettings::ambientLight = Color(0.1f, 0.1f, 0.1f);
    Primitives::CreatePrimitive(PrimitiveType::Cube, "box")->transform()->SetPosition({0, 0, 6});
    const Vector3 face(0, 0, 5.5f);  // the middle of the face toward the camera
    struct Case {
        Vector3 sunEuler;
        float red;
    } cases[] = {
        {{0, 0, 0}, 1.0f},     // light travels +z, straight onto the face: ambient + sun, clamped
        {{0, 90, 0}, 0.1f},    // light travels +x, along the face: ambient only
        {{0, 60, 0}, 0.6f},    // 60 degrees off: ambient + cos 60
    };
    for (auto& c : cases) {
        sun->transform()->SetRotation(Quaternion::Euler(c.sunEuler));
        tw.Step();
        Image img = Shoot();
        ASSERT_EQ(img.w, 320);
        ASSERT_EQ(img.h, 240);
        EXPECT_NEAR(img.At(cam->WorldToScreenPoint(face)).r, c.red, 0.04f) << c.sunEuler.y;
        Color bg = img.At(cam->ViewportToScreenPoint(Vector3(0.5f, 0.95f, 0)));
        EXPECT_NEAR(bg.b, 0.5f, 0.03f);
        EXPECT_LT(bg.r, 0.05f);
        // Outside the camera's rectangle nothing is drawn.
        Color outside = img.At(Vector3(300, 120, 0));
        EXPECT_LT(outside.r + outside.g + outside.b, 0.05f);
    }

    // Additive white particles brighten the background where they are.
    auto* fx = GameObject::Create("fx");
    fx->transform()->SetPosition({0, 1.5f, 6});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 0;
    ps->main.startSpeed = 0;
    ps->main.startSize = 0.8f;
    ps->main.startLifetime = 10;
    ps->shape.enabled = false;
    ps->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Particles/Additive"), "Glow"));
    ps->Emit(1);
    tw.Step();
    Image img = Shoot();
    Color glow = img.At(cam->WorldToScreenPoint({0, 1.5f, 6}));
    EXPECT_GT(glow.r, 0.4f);
    EXPECT_GT(glow.b, 0.9f);
}

}  // namespace

namespace {

TEST_F(WindowRender, ACameraDrawsIntoATextureThatAMaterialShows) {
    Screen::SetResolution(320, 240, false);
    // A top-down map camera sees only layer 8, where a red box stands.
    auto* mapGo = GameObject::Create("map");
    mapGo->transform()->SetPosition({100, 50, 0});
    mapGo->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    auto* map = mapGo->AddComponent<Camera>();
    map->orthographic = true;
    map->orthographicSize = 2;
    map->cullingMask = 1 << 8;
    map->clearFlags = CameraClearFlags::SolidColor;
    map->backgroundColor = Color(0, 1, 0, 1);
    map->targetTexture = std::make_shared<RenderTexture>(64, 64);
    GameObject* box = Primitives::CreatePrimitive(PrimitiveType::Cube, "marker");
    box->SetLayer(8);
    box->transform()->SetPosition({100, 0, 0});
    auto red = std::make_shared<Material>(Shader::Find("Unlit/Color"), "Red");
    red->SetColor(Color::red());
    box->GetComponent<MeshRenderer>()->SetSharedMaterial(red);

    // The main camera sees a quad showing the map's texture.
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->cullingMask = ~(1 << 8);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    GameObject* quad = Primitives::CreatePrimitive(PrimitiveType::Quad, "screen");
    quad->transform()->SetPosition({0, 0, 3});
    quad->transform()->SetLocalScale({2, 2, 1});
    auto shows = std::make_shared<Material>(Shader::Find("Unlit/Texture"), "Shows map");
    shows->SetMainTexture(map->targetTexture);
    quad->GetComponent<MeshRenderer>()->SetSharedMaterial(shows);
    tw.Step(2);  // the texture is drawn before the screen's cameras in every frame
    Image img = Shoot();
    Color middle = img.At(cam->WorldToScreenPoint({0, 0, 3}));
    EXPECT_GT(middle.r, 0.8f);
    EXPECT_LT(middle.g, 0.2f);
    Color edge = img.At(cam->WorldToScreenPoint({0.9f, 0.9f, 3}));  // map background around the box
    EXPECT_GT(edge.g, 0.8f);
    EXPECT_LT(edge.r, 0.2f);
    Color outside = img.At(cam->ViewportToScreenPoint(Vector3(0.02f, 0.02f, 0)));
    EXPECT_LT(outside.r + outside.g + outside.b, 0.05f);
}

}  // namespace

namespace {

// A dynamic mesh rewritten in place: only the marked vertices go up again, and what is drawn is
// the mesh as it now stands, through in-place edits, whole changes and edits after those.
TEST_F(WindowRender, DynamicMeshRewrittenInPlaceDrawsItsNewVertices) {
    Screen::SetResolution(320, 240, false);
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    auto mesh = std::make_shared<Mesh>("marks");
    mesh->dynamic = true;
    // Quads side by side at z = 5, facing the camera (clockwise as seen from it).
    auto quad = [&](int i, float x, Color c) {
        size_t base = static_cast<size_t>(i) * 4;
        if (mesh->vertices.size() < base + 4) {
            mesh->vertices.resize(base + 4);
            mesh->colors.resize(base + 4);
        }
        const Vector3 corners[4] = {{x - 0.4f, -0.4f, 5}, {x - 0.4f, 0.4f, 5}, {x + 0.4f, 0.4f, 5}, {x + 0.4f, -0.4f, 5}};
        for (size_t k = 0; k < 4; ++k) {
            mesh->vertices[base + k] = corners[k];
            mesh->colors[base + k] = c;
        }
    };
    auto indices = [&](int quads) {
        mesh->triangles().clear();
        for (int i = 0; i < quads; ++i) {
            auto b = static_cast<std::uint32_t>(i * 4);
            mesh->triangles().insert(mesh->triangles().end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
    };
    quad(0, -1, Color::red());
    quad(1, 1, Color::green());
    indices(2);
    mesh->MarkChanged();
    auto* go = GameObject::Create("marks");
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Color")));

    auto at = [&](const Image& img, float x) { return img.At(cam->WorldToScreenPoint({x, 0, 5})); };
    tw.Step();
    Image img = Shoot();
    EXPECT_GT(at(img, -1).r, 0.9f);
    EXPECT_GT(at(img, 1).g, 0.9f);

    // The second quad turns blue in place.
    quad(1, 1, Color::blue());
    mesh->MarkVerticesChanged(4, 4);
    tw.Step();
    img = Shoot();
    EXPECT_GT(at(img, -1).r, 0.9f);
    EXPECT_GT(at(img, 1).b, 0.9f);
    EXPECT_LT(at(img, 1).g, 0.1f);

    // Two edits before the next frame: the first quad moves to the middle, the second turns white.
    quad(0, 0, Color::red());
    mesh->MarkVerticesChanged(0, 4);
    quad(1, 1, Color::white());
    mesh->MarkVerticesChanged(4, 4);
    tw.Step();
    img = Shoot();
    EXPECT_LT(at(img, -1).r, 0.1f);
    EXPECT_GT(at(img, 0).r, 0.9f);
    EXPECT_GT(at(img, 1).g, 0.9f);
    EXPECT_GT(at(img, 1).b, 0.9f);

    // A third quad (a whole change), then an in-place edit of it.
    quad(2, -1, Color::green());
    indices(3);
    mesh->MarkChanged();
    tw.Step();
    img = Shoot();
    EXPECT_GT(at(img, -1).g, 0.9f);
    quad(2, -1, Color::blue());
    mesh->MarkVerticesChanged(8, 4);
    tw.Step();
    img = Shoot();
    EXPECT_GT(at(img, -1).b, 0.9f);
    EXPECT_GT(at(img, 0).r, 0.9f);
}

}  // namespace

namespace {

// A scene whose picture is known: a red box before a blue background, with a render texture pass
// drawn too, so the screen's framebuffer is bound back after another one.
void BoxBeforeBlue() {
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 1, 1);
    cam->transform()->SetPosition({0, 0, -5});
    auto target = std::make_shared<RenderTexture>(32, 32);
    auto* side = GameObject::Create("side cam")->AddComponent<Camera>();
    side->targetTexture = target;
    side->clearFlags = CameraClearFlags::SolidColor;
    auto* box = Primitives::CreatePrimitive(PrimitiveType::Cube);
    auto red = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    red->SetColor(Color::red());
    box->GetComponent<MeshRenderer>()->SetSharedMaterial(red);
}

}  // namespace

// The window's own size, the default when the game asks for no resolution: the image goes straight
// into the window, and reads the same as an off-screen one until the window shows it.
TEST_F(WindowRender, AnImageOfTheWindowsSizeReadsTheSameAsAnOffScreenOne) {
    BoxBeforeBlue();
    auto sample = [](const Image& img) {
        return std::vector<Color>{img.At({320, 180, 0}), img.At({20, 20, 0}), img.At({620, 340, 0})};
    };
    // Off screen first: a resolution of another size than the window's.
    Screen::SetResolution(1280, 720, false);
    tw.Step();
    Image scaled = Shoot();
    ASSERT_EQ(scaled.w, 1280);
    // Then the window's size.
    Screen::ClearResolution();
    tw.Step();
    Image direct = Shoot();
    ASSERT_EQ(direct.w, 640);
    ASSERT_EQ(direct.h, 360);
    EXPECT_GT(direct.At({320, 180, 0}).r, 0.9f) << "the box in the middle";
    EXPECT_GT(direct.At({20, 20, 0}).b, 0.9f) << "the background at the corner";
    const std::vector<Color> expected{scaled.At({640, 360, 0}), scaled.At({40, 40, 0}), scaled.At({1240, 680, 0})};
    const std::vector<Color> got = sample(direct);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].r, expected[i].r, 0.02f) << i;
        EXPECT_NEAR(got[i].b, expected[i].b, 0.02f) << i;
    }
    // What the window shows is that image.
    ASSERT_TRUE(RenderSystem::instance().SaveWindowScreenshot(dir.path() + "/window.png"));
    auto shown = Texture::Load(dir.path() + "/window.png");
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(shown->GetPixel(320, 180).r, 0.9f);
    EXPECT_GT(shown->GetPixel(20, 20).b, 0.9f);

    // Once shown, the window's image is the driver's: the read is refused and says why.
    window->Present();
    engine::testing::LogCapture log;
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(RenderSystem::instance().backend().ReadPixels(px, w, h));
    EXPECT_TRUE(log.Contains("read it before the present"));
    // The next frame can be read again.
    tw.Step();
    EXPECT_TRUE(RenderSystem::instance().backend().ReadPixels(px, w, h));
    EXPECT_EQ(w, 640);
}

// Small parts sharing a material go to the driver as one draw, and look as they would alone: each
// where its own transform puts it, lit by its own turned normals.
TEST_F(WindowRender, PartsSharingAMaterialDrawAsOneAndLookAsAlone) {
    Screen::SetResolution(320, 180, false);
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    auto* sun = GameObject::Create("sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->transform()->SetRotation(Quaternion::Euler(30, 60, 0));
    auto shared = std::make_shared<Material>(Shader::Find("Standard"));
    shared->SetColor(Color(0.9f, 0.5f, 0.2f));
    auto part = [&](Vector3 at, Vector3 euler, Vector3 scale, std::shared_ptr<Material> m) {
        auto* go = Primitives::CreatePrimitive(PrimitiveType::Cube);
        go->transform()->SetPositionAndRotation(at, Quaternion::Euler(euler.x, euler.y, euler.z));
        go->transform()->SetLocalScale(scale);
        go->GetComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
        return go;
    };
    // Three parts of one material (one of them mirrored), and below the first and the mirrored
    // one the same parts with materials of their own, drawn alone.
    part({-2.5f, 0.8f, 10}, {20, 35, 0}, {1, 1, 1}, shared);
    part({0, 0.8f, 10}, {0, 0, 0}, {1.2f, 0.6f, 1}, shared);
    part({2.5f, 0.8f, 10}, {20, 35, 0}, {-1, 1, 1}, shared);
    auto lone = std::make_shared<Material>(Shader::Find("Standard"));
    lone->SetColor(shared->color());
    part({-2.5f, -1.2f, 10}, {20, 35, 0}, {1, 1, 1}, lone);
    auto loneMirrored = std::make_shared<Material>(Shader::Find("Standard"));
    loneMirrored->SetColor(shared->color());
    part({2.5f, -1.2f, 10}, {20, 35, 0}, {-1, 1, 1}, loneMirrored);
    tw.Step();
    auto* gl = dynamic_cast<GLRenderBackend*>(&RenderSystem::instance().backend());
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(RenderSystem::instance().lastFrame().drawCallCount(), 5);
    EXPECT_EQ(gl->lastDrawCount(), 3) << "the three sharing a material in one draw";
    Image img = Shoot();
    auto at = [&](Vector3 world) { return img.At(cam->WorldToScreenPoint(world)); };
    const Color batched = at({-2.5f, 0.8f, 9.5f}), alone = at({-2.5f, -1.2f, 9.5f});
    EXPECT_GT(batched.r, 0.2f) << "the batched part is drawn where it stands";
    EXPECT_NEAR(batched.r, alone.r, 0.02f) << "and lit as the same part drawn alone";
    EXPECT_NEAR(batched.g, alone.g, 0.02f);
    EXPECT_NEAR(batched.b, alone.b, 0.02f);
    EXPECT_GT(at({0, 0.8f, 9.5f}).r, 0.2f);
    const Color mirrored = at({2.5f, 0.8f, 9.5f}), mirroredAlone = at({2.5f, -1.2f, 9.5f});
    EXPECT_GT(mirrored.r, 0.1f) << "the mirrored part";
    EXPECT_NEAR(mirrored.r, mirroredAlone.r, 0.02f);
    EXPECT_NEAR(mirrored.g, mirroredAlone.g, 0.02f);
    EXPECT_LT(at({0, 3, 10}).r, 0.05f) << "nothing where no part is";
}
