// What the null renderer records: which renderers each camera draws, in which order, with which
// materials; particles, levels of detail and quality settings.
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Fixture for recorded frames: a TestWorld, one camera tagged MainCamera at the origin, and
// recording on until TearDown. The usual flow is to place objects, call tw.Step() to produce a
// frame, then read lastFrame() or Pass().
class RenderRecording : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSystem::instance().SetRecording(true);
        // Screen, quality and render settings are static and outlive a test. Tests below change
        // the LOD bias, quality level or fog without putting them back, so every test has to start
        // from a reset.
        Screen::Reset();
        QualitySettings::Reset();
        RenderSettings::Reset();
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        cam->farClipPlane = 500;
    }
    void TearDown() override { RenderSystem::instance().SetRecording(false); }
    MeshRenderer* Box(const char* name, Vector3 pos) {
        GameObject* g = Primitives::CreatePrimitive(PrimitiveType::Cube, name);
        g->transform()->SetPosition(pos);
        return g->GetComponent<MeshRenderer>();
    }
    // Looks up the fixture camera's pass in the last recorded frame. A missing pass fails the test
    // but does not crash it: the caller gets a static empty pass. Tests that index draws should
    // therefore check the size first.
    const CameraPass& Pass() {
        const CameraPass* p = RenderSystem::instance().lastFrame().PassOf(cam);
        EXPECT_NE(p, nullptr);
        static CameraPass empty;
        return p ? *p : empty;
    }
    // Being a member, the world exists before SetUp runs, so the objects created there already
    // have a world to live in.
    engine::testing::TestWorld tw;
    Camera* cam = nullptr;
};

// Four boxes, three of them left out for different reasons: outside the view, renderer disabled,
// object inactive.
TEST_F(RenderRecording, OnlyVisibleEnabledRenderersAreDrawn) {
    auto* ahead = Box("ahead", {0, 0, 10});
    auto* behind = Box("behind", {0, 0, -10});
    auto* off = Box("disabled", {1, 0, 10});
    auto* hidden = Box("inactive", {-1, 0, 10});
    off->SetEnabled(false);
    hidden->gameObject()->SetActive(false);
    tw.Step();
    const FrameRecord& f = RenderSystem::instance().lastFrame();
    EXPECT_TRUE(RenderSystem::instance().isNull());
    EXPECT_EQ(f.CountDraws(ahead), 1);
    EXPECT_EQ(f.CountDraws(behind), 0);
    EXPECT_EQ(f.CountDraws(off), 0);
    EXPECT_EQ(f.CountDraws(hidden), 0);
    // A cube has 6 faces of 2 triangles, so 12 means exactly one box reached the frame.
    EXPECT_EQ(f.triangleCount(), 12);
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());
    // Just "behind" counts as culled. The disabled and the inactive box drop out earlier and must
    // not raise this number.
    EXPECT_EQ(Pass().culled, 1);
    // isVisible() follows the latest frame: the box that was drawn moves behind the camera and
    // loses its flag after one more step.
    ahead->transform()->SetPosition({0, 0, -30});
    tw.Step();
    EXPECT_FALSE(ahead->isVisible());
}

TEST_F(RenderRecording, ADestroyedRendererIsNoLongerDrawn) {
    auto* r = Box("gone", {0, 0, 10});
    tw.Step();
    EXPECT_EQ(RenderSystem::instance().lastFrame().drawCallCount(), 1);
    Object::Destroy(r->gameObject());
    tw.Step(2);
    EXPECT_EQ(RenderSystem::instance().lastFrame().drawCallCount(), 0);
}

// Solids go nearest first, so that the depth test can reject hidden pixels; blended surfaces go
// farthest first, because they need what lies behind them already drawn. Within each group the
// boxes are created in the reverse of the expected order, so plain creation order cannot pass.
TEST_F(RenderRecording, OpaqueFrontToBackThenTransparentBackToFront) {
    auto glass = std::make_shared<Material>(Shader::Find("Unlit/Transparent"), "Glass");
    auto* farSolid = Box("far solid", {0, 0, 30});
    auto* nearSolid = Box("near solid", {0, 0, 5});
    auto* nearGlass = Box("near glass", {0, 0, 8});
    auto* farGlass = Box("far glass", {0, 0, 20});
    nearGlass->SetSharedMaterial(glass);
    farGlass->SetSharedMaterial(glass);
    tw.Step();
    const auto& d = Pass().draws;
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].renderer, nearSolid);
    EXPECT_EQ(d[1].renderer, farSolid);
    EXPECT_EQ(d[2].renderer, farGlass);
    EXPECT_EQ(d[3].renderer, nearGlass);
    EXPECT_EQ(d[3].queue, RenderQueue::Transparent);
}

TEST_F(RenderRecording, SubmeshesDrawWithTheirSlotsMaterials) {
    auto* r = Box("two slots", {0, 0, 10});
    Mesh* m = r->mesh();
    auto& tris = m->triangles();
    // The cube has 36 indices for 12 triangles. The last 18 must be copied out before resize(18)
    // discards them, which leaves 6 triangles for each submesh.
    std::vector<std::uint32_t> second(tris.begin() + 18, tris.end());
    tris.resize(18);
    // The second submesh must exist before submeshes[1] is assigned.
    m->SetSubMeshCount(2);
    m->submeshes[1] = second;
    // The arrays were written directly, so the mesh has to be told that they changed.
    m->MarkChanged();
    auto a = std::make_shared<Material>(nullptr, "A"), b = std::make_shared<Material>(nullptr, "B");
    r->SetSharedMaterials({a, b});
    tw.Step();
    const auto& d = Pass().draws;
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].material, a.get());
    EXPECT_EQ(d[0].submesh, 0);
    EXPECT_EQ(d[1].material, b.get());
    EXPECT_EQ(d[1].submesh, 1);
}

// Three cameras test two ordering rules. The map camera has the highest depth, 50, yet comes first
// because it renders into a texture; the two screen cameras then follow by rising depth. The masks
// of the screen cameras are exact complements, so no box can appear in both of their passes.
TEST_F(RenderRecording, EachCameraDrawsItsOwnLayersInDepthOrderAndTexturesFirst) {
    auto* ui = GameObject::Create("UI Camera")->AddComponent<Camera>();
    ui->depth = 10;
    ui->cullingMask = 1 << 5;
    ui->clearFlags = CameraClearFlags::Depth;
    auto* map = GameObject::Create("Map Camera")->AddComponent<Camera>();
    map->depth = 50;
    map->targetTexture = std::make_shared<RenderTexture>(256, 256);
    // Each bit of the mask is one layer. This clears bit 5 and keeps the others, so the main
    // camera skips exactly what the UI camera shows.
    cam->cullingMask = ~(1 << 5);
    auto* world = Box("world", {0, 0, 10});
    auto* hud = Box("hud", {0, 0, 10});
    // Both boxes stand at the same place, so the layer alone decides which screen camera draws
    // which box.
    hud->gameObject()->SetLayer(5);
    tw.Step();
    const FrameRecord& f = RenderSystem::instance().lastFrame();
    ASSERT_EQ(f.passes.size(), 3u);
    EXPECT_EQ(f.passes[0].camera, map);
    EXPECT_EQ(f.passes[0].target, map->targetTexture.get());
    EXPECT_EQ(f.passes[1].camera, cam);
    EXPECT_EQ(f.passes[2].camera, ui);
    EXPECT_EQ(f.passes[1].draws.size(), 1u);
    EXPECT_EQ(f.passes[1].draws[0].renderer, world);
    ASSERT_EQ(f.passes[2].draws.size(), 1u);
    EXPECT_EQ(f.passes[2].draws[0].renderer, hud);
    // Clearing depth alone keeps the colours of the pass before, so the HUD lands on top of the
    // world.
    EXPECT_EQ(f.passes[2].clearFlags, CameraClearFlags::Depth);
}

TEST_F(RenderRecording, TheFrameCarriesTheSunAmbientAndFog) {
    auto* sun = GameObject::Create("sun")->AddComponent<Light>();
    // A light shines along its forward axis. Pitching it by 90 degrees turns +z into straight
    // down, hence the (0, -1, 0) below.
    sun->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    sun->intensity = 0.5f;
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color::red();
    tw.Step();
    const FrameRecord& f = RenderSystem::instance().lastFrame();
    EXPECT_EQ(f.sunDirection, Vector3(0, -1, 0));
    // The recorded colour is already multiplied by the intensity: white times 0.5, alpha included.
    EXPECT_EQ(f.sunColor, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(f.fog);
    EXPECT_EQ(f.fogColor, Color::red());
    // The size comes from the Screen::Reset() in SetUp.
    EXPECT_EQ(f.width, 1920);
    EXPECT_EQ(f.height, 1080);
}

// Runs without the fixture, so it resets the settings itself. A factor of 0 means no fog and 1
// means fog alone.
TEST(FogFactor, ModesAndDistances) {
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::FogFactor(100), 0.0f);  // fog off
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 20;
    RenderSettings::fogEndDistance = 120;
    // Linear fog runs from 20 to 120, so distance 70 gives (70 - 20) / 100 = 0.5, while 10 and 500
    // lie outside and clamp to 0 and 1. The exponential modes use density times distance: 0.01 *
    // 100 = 1, and squared at distance 50 it is 0.5 * 0.5 = 0.25.
    struct Case {
        FogMode mode;
        float distance, factor;
    } cases[] = {
        {FogMode::Linear, 10, 0},  {FogMode::Linear, 70, 0.5f}, {FogMode::Linear, 500, 1},
        {FogMode::Exponential, 0, 0}, {FogMode::Exponential, 100, 1 - std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 100, 1 - std::exp(-1.0f)}, {FogMode::ExponentialSquared, 50, 1 - std::exp(-0.25f)},
    };
    // Read by the exponential cases; the linear ones depend on the start and end distances alone.
    RenderSettings::fogDensity = 0.01f;
    for (auto& c : cases) {
        RenderSettings::fogMode = c.mode;
        EXPECT_NEAR(RenderSettings::FogFactor(c.distance), c.factor, 1e-5f) << static_cast<int>(c.mode) << " " << c.distance;
    }
}

// The first call of material() gives the renderer its own copy, and later calls return that same
// copy. Writing through it must leave the material shared with other renderers untouched.
TEST_F(RenderRecording, MaterialIsAPrivateCopyAndSharedMaterialIsNot) {
    auto* a = Box("a", {0, 0, 10});
    auto* b = Box("b", {1, 0, 10});
    auto shared = a->sharedMaterial();
    EXPECT_EQ(shared, b->sharedMaterial());
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own, a->material());  // made once
    EXPECT_EQ(own->name(), "Default-Material (Instance)");
    own->SetFloat("_Alpha", 0.25f);
    EXPECT_FLOAT_EQ(a->material()->GetFloat("_Alpha"), 0.25f);
    // The other box still reads the default of 1, so the 0.25 went into the copy.
    EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat("_Alpha"), 1.0f);
    tw.Step();
    // Both boxes have the same z, so either may come first. What matters is that one draw uses the
    // private copy.
    EXPECT_EQ(Pass().draws[0].material == own.get() || Pass().draws[1].material == own.get(), true);
}

// A property exists when the shader declares it or when it has been set on the material. "_Alpha"
// starts with the shader's default, while "_Brightness" appears after SetFloat.
TEST(MaterialTest, PropertiesByNameWithDefaults) {
    Material m(Shader::Find("Legacy Shaders/Diffuse"));
    EXPECT_EQ(m.shader()->name, "Legacy Shaders/Diffuse");
    EXPECT_TRUE(m.HasProperty("_Alpha"));
    EXPECT_FALSE(m.HasProperty("_Brightness"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Alpha"), 1);
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(m.color(), Color::white());
    m.SetFloat("_Brightness", 2);
    m.SetColor("_TintColor", Color::blue());
    m.SetMainTextureOffset({0.5f, 0});
    EXPECT_TRUE(m.HasProperty("_Brightness"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Brightness"), 2);
    EXPECT_EQ(m.GetColor("_TintColor"), Color::blue());
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
    // A clone carries over the values that were set, and the changes to its shader below are made
    // to the clone.
    auto copy = m.Clone();
    EXPECT_FLOAT_EQ(copy->GetFloat("_Brightness"), 2);
    EXPECT_EQ(copy->renderQueue(), RenderQueue::Geometry);
    // The queue was never set by hand here, so it follows the shader: Geometry for the diffuse
    // one, Transparent after the switch.
    copy->SetShader(Shader::Find("Particles/Additive"));
    EXPECT_EQ(copy->renderQueue(), RenderQueue::Transparent);
    engine::testing::LogCapture log;
    // An unknown shader leaves the material with the one it had, and the missing name goes to the
    // log.
    copy->SetShader(Shader::Find("No Such Shader"));
    EXPECT_EQ(copy->shader()->name, "Particles/Additive");
    EXPECT_TRUE(log.Contains("No Such Shader"));
}

TEST(TextureTest, PixelsAndDecoding) {
    Texture t(4, 2);
    t.SetPixel(1, 1, Color(1, 0, 0, 1));
    EXPECT_EQ(t.GetPixel(1, 1), Color(1, 0, 0, 1));
    // Coordinates past the edge clamp to the last column and row: in a 4 by 2 texture (9, 9) reads
    // (3, 1).
    EXPECT_EQ(t.GetPixel(9, 9), t.GetPixel(3, 1));  // clamped
    // Apply() must raise the version, which lets a holder of older pixels notice the change.
    auto v = t.version();
    t.Apply();
    EXPECT_GT(t.version(), v);
    engine::testing::LogCapture log;
    // Bytes that are no image give null instead of a texture, and the name passed along appears in
    // the message.
    EXPECT_EQ(Texture::Decode({1, 2, 3}, "junk"), nullptr);
    EXPECT_TRUE(log.Contains("cannot decode junk"));
    engine::testing::TempDir dir;
    // Width 4, height 2 and 4 bytes per pixel in RGBA order. All zeros is transparent black, so
    // one red pixel stands out.
    std::vector<std::uint8_t> px(4 * 2 * 4, 0);
    px[0] = 255;  // bottom-left red
    px[3] = 255;
    ASSERT_TRUE(RenderSystem::WritePng(dir.path() + "/t.png", 4, 2, px));
    auto back = Texture::Load(dir.path() + "/t.png");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 4);
    // The red pixel must come back in row 0 and the one above it must be clear, so a file written
    // or read upside down would fail here.
    EXPECT_EQ(back->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(back->GetPixel(0, 1), Color(0, 0, 0, 0));
}

// The null renderer records draws but has no pixels to save. A frame is stepped first, so the
// failure cannot be put down to nothing having been rendered yet.
TEST_F(RenderRecording, HeadlessScreenshotFailsWithAReason) {
    tw.Step();
    engine::testing::LogCapture log;
    engine::testing::TempDir dir;
    EXPECT_FALSE(RenderSystem::instance().SaveScreenshot(dir.path() + "/x.png"));
    EXPECT_TRUE(log.Contains("has no image"));
}

// ---- primitives

class PrimitiveShapes : public ::testing::TestWithParam<PrimitiveType> {};

// The cross product of two edges gives each triangle's facing from its winding, and it must point
// away from the shape. For solids centred on the origin the triangle's centroid serves as the
// outward direction.
TEST_P(PrimitiveShapes, FacesPointOutwardAndBoundsMatchTheSize) {
    auto mesh = Primitives::Create(GetParam());
    ASSERT_GT(mesh->triangleCount(), 0);
    EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
    EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
    Vector3 size = mesh->bounds().size();
    for (size_t i = 0; i + 2 < mesh->triangles().size(); i += 3) {
        auto& v = mesh->vertices;
        auto& t = mesh->triangles();
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        Vector3 centroid = (a + b + c) / 3;
        Vector3 outward = centroid;
        // Flat shapes pass through the origin, where the centroid lies in the surface and its dot
        // product with the normal is 0. They need a fixed facing instead: up for the plane, back
        // for the quad.
        if (GetParam() == PrimitiveType::Plane) outward = Vector3::up();
        if (GetParam() == PrimitiveType::Quad) outward = Vector3::back();
        // Side faces of round columns are compared with the direction away from the y axis. Faces
        // within 0.99 of vertical keep the centroid, because at a flat end the sideways direction
        // is perpendicular to the normal and would give 0.
        if (GetParam() == PrimitiveType::Capsule || GetParam() == PrimitiveType::Cylinder)
            if (std::fabs(n.normalized().y) < 0.99f) outward = Vector3(centroid.x, 0, centroid.z);
        // ASSERT ends the test at the first bad triangle and names it, rather than reporting one
        // after another.
        ASSERT_GT(Vector3::Dot(n, outward), 0) << "triangle " << i / 3;
        // The stored normal agrees with the winding.
        ASSERT_GT(Vector3::Dot(mesh->normals[t[i]], n), 0) << "triangle " << i / 3;
    }
    switch (GetParam()) {
        case PrimitiveType::Cube: EXPECT_EQ(size, Vector3(1, 1, 1)); break;
        case PrimitiveType::Sphere: EXPECT_NEAR(size.y, 1, 1e-4f); break;
        case PrimitiveType::Cylinder:
        // Height 2 and diameter 1. A tolerance is used because points on a curve come from rounded
        // arithmetic; the box and the flat shapes compare exactly.
        case PrimitiveType::Capsule: EXPECT_NEAR(size.y, 2, 1e-4f); EXPECT_NEAR(size.x, 1, 1e-4f); break;
        case PrimitiveType::Plane: EXPECT_EQ(size, Vector3(10, 0, 10)); break;
        case PrimitiveType::Quad: EXPECT_EQ(size, Vector3(1, 1, 0)); break;
    }
}

// Runs the checks once per listed type. A new shape has to be added here, and given an expected
// size in the switch above, to be covered.
INSTANTIATE_TEST_SUITE_P(All, PrimitiveShapes,
                         ::testing::Values(PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                           PrimitiveType::Capsule, PrimitiveType::Plane, PrimitiveType::Quad));

// Bikes and riders are built from the same shapes over and over: one mesh per shape and size,
// for as long as something holds it.
TEST(PrimitiveMeshes, TheSameShapeAndSizeShareOneMeshWhileItIsHeld) {
    // This variable is the holder that keeps the cached mesh alive through the comparisons. A
    // different length, segment count or kind of shape must each give another mesh.
    std::shared_ptr<Mesh> capsule = Primitives::Capsule(0.1f, 0.5f, 12, 4);
    EXPECT_EQ(Primitives::Capsule(0.1f, 0.5f, 12, 4), capsule);
    EXPECT_NE(Primitives::Capsule(0.1f, 0.6f, 12, 4), capsule);
    EXPECT_NE(Primitives::Capsule(0.1f, 0.5f, 16, 4), capsule);
    EXPECT_NE(Primitives::Cylinder(0.1f, 0.5f, 12), capsule);
    // Nothing stores these meshes, but both temporaries live until the end of the statement, so
    // the second call still finds the first one's mesh.
    EXPECT_EQ(Primitives::Box(Vector3(1, 2, 3)), Primitives::Box(Vector3(1, 2, 3)));
    // The same three sizes in another order are another box.
    EXPECT_NE(Primitives::Box(Vector3(1, 2, 3)), Primitives::Box(Vector3(3, 2, 1)));
    EXPECT_EQ(Primitives::Create(PrimitiveType::Sphere), Primitives::Sphere());
    // No spare capacity is kept beside the arrays.
    EXPECT_EQ(capsule->vertices.capacity(), capsule->vertices.size());
    EXPECT_EQ(capsule->triangles().capacity(), capsule->triangles().size());

    // A weak pointer watches the mesh without owning it. Once capsule lets go, it expires unless
    // something else, such as the cache, still owns the mesh.
    std::weak_ptr<Mesh> gone = capsule;
    capsule.reset();
    EXPECT_TRUE(gone.expired());  // the cache does not keep it alive
    // Asking again after the mesh has died must build a new one, not hand back the dead entry.
    std::shared_ptr<Mesh> again = Primitives::Capsule(0.1f, 0.5f, 12, 4);
    EXPECT_GT(again->triangleCount(), 0);
}

// The vertex arrays are public, so the mesh cannot see a push_back. Bounds are kept until
// MarkChanged() and recomputed after it.
TEST(MeshBounds, FollowTheArraysAfterMarkChanged) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 2, 3}};
    m.MarkChanged();
    EXPECT_EQ(m.UpdatedBounds().size(), Vector3(1, 2, 3));
    m.vertices.push_back({-1, 0, 0});
    EXPECT_EQ(m.UpdatedBounds().size(), Vector3(1, 2, 3));  // not marked yet
    m.MarkChanged();
    // x now runs from -1 to 1, which makes the width 2.
    EXPECT_EQ(m.UpdatedBounds().size(), Vector3(2, 2, 3));
}

// ---- particles

class Particles : public RenderRecording {
protected:
    // Makes an emitter in the camera's view that does nothing by itself: no rate, no start speed,
    // and a lifetime of 10 seconds that outlasts the runs below. Each test then switches on just
    // what it measures.
    ParticleSystem* Make() {
        auto* go = GameObject::Create("fx");
        go->transform()->SetPosition({0, 0, 10});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 10;
        ps->main.startSpeed = 0;
        ps->emission.rateOverTime = 0;
        return ps;
    }
};

TEST_F(Particles, RateOverTimeEmitsThatManyPerSecond) {
    auto* ps = Make();
    ps->emission.rateOverTime = 30;
    tw.StepSeconds(1.0f);
    // The tolerance of 1 allows for a particle that falls due right at the last frame.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    EXPECT_TRUE(ps->isPlaying());
    // The whole system is one draw call, however many particles it holds.
    ASSERT_EQ(Pass().draws.size(), 1u);
    EXPECT_EQ(Pass().draws[0].particles, ps);
}

TEST_F(Particles, RateOverDistanceFollowsTheEmittersTravel) {
    auto* ps = Make();
    // Equal lower and upper bounds leave no room for chance, so the count below can be exact.
    ps->emission.rateOverDistance = MinMaxCurve(2, 2);
    tw.Step(10);
    EXPECT_EQ(ps->particleCount(), 0);  // standing still
    // Every turn moves the emitter 0.5 m and steps a frame, worth one particle at this rate.
    for (int i = 0; i < 10; ++i) {
        ps->transform()->SetPosition(ps->transform()->position() + Vector3(0.5f, 0, 0));
        tw.Step();
    }
    EXPECT_EQ(ps->particleCount(), 10);  // 5 m at 2 per metre
}

// The particle lives 2 seconds, so after 1 second it is halfway: red to blue gives 0.5 of each,
// and size 1 to 3 gives 2. Another 1.1 seconds takes it past its end.
TEST_F(Particles, ColourAndSizeOverLifetime) {
    auto* ps = Make();
    ps->main.startLifetime = 2;
    ps->main.startColor = Color(1, 1, 1, 1);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient::Fade(Color(1, 0, 0, 1), Color(0, 0, 1, 0));
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 3);
    ps->Emit(1);
    tw.StepSeconds(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    // Refers into the system's own particle list, so it is used before the next step removes the
    // particle.
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.age, 1.0f, 0.02f);
    Color c = ps->ParticleColor(p);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.b, 0.5f, 0.02f);
    EXPECT_NEAR(ps->ParticleSize(p), 2.0f, 0.05f);
    tw.StepSeconds(1.1f);
    EXPECT_EQ(ps->particleCount(), 0);  // lived out
}

// A particle simulated in world space stays where it was born when its emitter moves, so x must
// not follow the jump to 5.
TEST_F(Particles, GravityAndWorldSpaceLeaveTheEmitterBehind) {
    auto* ps = Make();
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main.gravityModifier = 1;
    ps->Emit(1);
    Vector3 start = ps->WorldPosition(ps->particles()[0]);
    ps->transform()->SetPosition({5, 0, 10});
    tw.StepSeconds(1.0f);
    Vector3 now = ps->WorldPosition(ps->particles()[0]);
    EXPECT_NEAR(now.x, start.x, 1e-4f);
    // With no start speed the fall in 1 second is 0.5 * 9.81 = 4.9 m. The wide tolerance covers
    // the error of adding up the motion frame by frame.
    EXPECT_NEAR(now.y, start.y - 0.5f * 9.81f, 0.3f);
}

// Without looping, emission ends after the 0.5 second duration: 10 per second gives about 5
// particles. They live 10 seconds, so they are still there when isEmitting() is already false.
TEST_F(Particles, StopAndOneShotDuration) {
    auto* ps = Make();
    ps->emission.rateOverTime = 10;
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    tw.StepSeconds(1.0f);
    EXPECT_NEAR(ps->particleCount(), 5, 1);
    EXPECT_FALSE(ps->isEmitting());
    // Passing true also removes the living particles instead of letting them live out.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

// Deactivating the object throws away its particles and its clock. The count is first shown to be
// above 5, so at most 1 after reactivation proves a fresh start and not a slow emitter.
TEST_F(Particles, SwitchedOffAndOnAgainStartsOver) {
    auto* ps = Make();
    ps->emission.rateOverTime = 10;
    tw.StepSeconds(1.0f);
    ASSERT_GT(ps->particleCount(), 5);
    ps->gameObject()->SetActive(false);
    tw.Step(3);
    ps->gameObject()->SetActive(true);
    tw.Step();
    EXPECT_LE(ps->particleCount(), 1);
    EXPECT_LT(ps->time(), 0.05f);
}

TEST_F(Particles, TheQualityLevelCapsTheCount) {
    auto* ps = Make();
    ps->main.maxParticles = 100;
    QualitySettings::SetQualityLevel(6);  // half the particles
    // Asks for far more than fits. The limit is 100 * 0.5 = 50, and the surplus is dropped.
    ps->Emit(500);
    EXPECT_EQ(ps->particleCount(), 50);
}

// ---- levels of detail and quality

TEST_F(RenderRecording, LODGroupShowsOneLevelByScreenHeight) {
    auto* root = GameObject::Create("lod");
    auto* hi = Box("hi", {0, 0, 0});
    auto* lo = Box("lo", {0, 0, 0});
    // Both boxes hang under the group's root, so moving the root moves both levels together.
    hi->transform()->SetParent(root->transform());
    lo->transform()->SetParent(root->transform());
    auto* group = root->AddComponent<LODGroup>();
    group->size = 1;
    // The first level shows down to a height of 0.1, so to 0.866 / 0.1 = 8.66 units; the second
    // down to 0.02, so to 43.3. Hence 8.6 still gives level 0, 9 and 40 give level 1, and 44 gives
    // -1, meaning nothing is drawn.
    group->SetLODs({LOD{0.1f, {hi}}, LOD{0.02f, {lo}}});
    // Screen height at distance d (fov 60): 1 / (2 d tan 30) = 0.866 / d.
    struct Case {
        float distance;
        int level;
    } cases[] = {{5, 0}, {8.6f, 0}, {9, 1}, {40, 1}, {44, -1}};
    for (auto& c : cases) {
        root->transform()->SetPosition({0, 0, c.distance});
        EXPECT_EQ(group->ActiveLOD(*cam), c.level) << c.distance;
        // ActiveLOD() only answers a question; the step checks that the drawn renderers agree with
        // it.
        tw.Step();
        const FrameRecord& f = RenderSystem::instance().lastFrame();
        EXPECT_EQ(f.CountDraws(hi), c.level == 0 ? 1 : 0) << c.distance;
        EXPECT_EQ(f.CountDraws(lo), c.level == 1 ? 1 : 0) << c.distance;
    }
    QualitySettings::SetLodBias(2);  // twice the distance for every level
    // The height here is 0.866 / 17 = 0.051. Doubled by the bias it is 0.102, just above the 0.1
    // of the first level.
    root->transform()->SetPosition({0, 0, 17});
    EXPECT_EQ(group->ActiveLOD(*cam), 0);
    // A forced level wins over the distance: at 1 unit the height would otherwise pick level 0.
    group->ForceLOD(1);
    root->transform()->SetPosition({0, 0, 1});
    EXPECT_EQ(group->ActiveLOD(*cam), 1);
}

TEST(QualityTest, LevelsSetTheLodBiasAndBadLevelsAreClamped) {
    QualitySettings::Reset();
    // Levels count from 0, so 8 is the last of the nine and also the one Reset() selects.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 8);
    EXPECT_EQ(QualitySettings::names().size(), 9u);
    EXPECT_EQ(QualitySettings::names()[6], "VeryLow");
    QualitySettings::SetQualityLevel(6);
    EXPECT_FLOAT_EQ(QualitySettings::lodBias(), 0.5f);
    QualitySettings::SetQualityLevel(7);
    EXPECT_FLOAT_EQ(QualitySettings::lodBias(), 0.75f);
    engine::testing::LogCapture log;
    // The level before this was 7, so reading 8 afterwards shows that 42 was clamped to the
    // highest level and not merely ignored.
    QualitySettings::SetQualityLevel(42);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 8);
    EXPECT_TRUE(log.Contains("no level 42"));
    QualitySettings::SetVSyncCount(0);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
}

// A clone gets a renderer of its own, but it points to the same material and mesh as the original
// rather than to copies.
TEST_F(RenderRecording, ClonedObjectsKeepTheirRenderingComponents) {
    auto* r = Box("orig", {0, 0, 10});
    auto mat = std::make_shared<Material>(nullptr, "M");
    r->SetSharedMaterial(mat);
    GameObject* copy = Object::Instantiate(r->gameObject());
    auto* cr = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->sharedMaterial(), mat);
    EXPECT_EQ(cr->mesh(), r->mesh());
    tw.Step();
    // The cloned renderer must also be known to the render system, not just exist as a component.
    EXPECT_EQ(RenderSystem::instance().lastFrame().CountDraws(cr), 1);
}

}  // namespace

namespace {

// A round primitive only a few pixels high draws its coarser stand-in; up close, or once its mesh
// was edited, its own mesh; a higher quality's LOD bias keeps the detail further out.
TEST_F(RenderRecording, AFarRoundPartDrawsItsCoarserStandIn) {
    // Both balls have the same radius and segment counts, so distance is the one thing that can
    // make their draws differ.
    auto ball = [](const char* name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Sphere(0.15f, 16, 10));
        return go->AddComponent<MeshRenderer>();
    };
    MeshRenderer* nearBall = ball("near", {0, 0, 5});
    MeshRenderer* farBall = ball("far", {0, 0, 60});
    // Finds the mesh a renderer was drawn with, or null if it was not drawn. It asks for the pass
    // on every call, so it follows the latest step.
    auto drawnMesh = [&](const Renderer* r) -> const Mesh* {
        for (const DrawCall& d : Pass().draws)
            if (d.renderer == r) return d.mesh;
        return nullptr;
    };
    tw.Step();
    const Mesh* own = farBall->GetComponent<MeshFilter>()->sharedMesh().get();
    // Checked with ASSERT because the lines below dereference the result.
    ASSERT_NE(drawnMesh(farBall), nullptr);
    EXPECT_EQ(drawnMesh(nearBall), nearBall->GetComponent<MeshFilter>()->sharedMesh().get());
    EXPECT_NE(drawnMesh(farBall), own);
    EXPECT_LT(drawnMesh(farBall)->triangleCount(), own->triangleCount() / 2);
    EXPECT_NEAR(drawnMesh(farBall)->bounds().extents.magnitude(), own->bounds().extents.magnitude(), 0.01f);

    // The far ball at a quality that keeps detail four times as far.
    QualitySettings::SetLodBias(4);
    tw.Step();
    EXPECT_EQ(drawnMesh(farBall), own);
    QualitySettings::SetLodBias(1);

    // An edited mesh has no stand-in any more: it might no longer be a ball.
    Mesh* edited = farBall->GetComponent<MeshFilter>()->sharedMesh().get();
    edited->vertices[0] = Vector3(0, 1, 0);
    // Without this call the direct write to the vertices would go unnoticed.
    edited->MarkChanged();
    tw.Step();
    EXPECT_EQ(drawnMesh(farBall), edited);
}

}  // namespace
