// Render tuning: levels of detail by distance, per-layer culling distances, billboards, the lens
// flare anchor and the mirrored reflection camera.
#include "engine/core/Debug.h"
#include "race/Billboard.h"
#include "race/CameraCullingDistances.h"
#include "race/DistanceLOD.h"
#include "race/LensFlareHelper.h"
#include "race/ReflectCamera.h"

#include "engine/core/GameObject.h"
#include "engine/math/Geometry.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::GameObject;
using engine::Vector3;

namespace {

// Sets the static tuning values afresh for each test, because they outlive it: a bias of 2 or a
// begin level of 1 would otherwise carry over into the next. The target is cleared in TearDown,
// while the test world that holds the camera still stands.
class RenderTuning : public ::testing::Test {
protected:
    void SetUp() override {
        engine::QualitySettings::SetLodBias(1);
        DistanceLOD::beginLevel = 0;
        camera = GameObject::Create("Race Camera")->transform();
        DistanceLOD::target = camera;
    }
    void TearDown() override { DistanceLOD::target = nullptr; }

    // A model with three levels of one renderer each, at 20, 60 and 1000.
    DistanceLOD* Model() {
        auto* go = GameObject::Create("Model");
        // The model is kept inactive until its distances and renderers are in place, so that the
        // component wakes with complete levels. The quality bias is taken at that point, so a test
        // must set it before calling Model().
        go->SetActive(false);
        auto* lod = go->AddComponent<DistanceLOD>();
        lod->Initialize({20, 60, 1000});
        for (int i = 0; i < 3; ++i) {
            auto* part = GameObject::Create("LOD" + std::to_string(i), go->transform());
            renderers[i] = part->AddComponent<engine::MeshRenderer>();
            lod->Add(i, renderers[i]);
        }
        // An empty entry in level 0 makes every test that uses this model also check that null
        // renderers are tolerated.
        lod->Add(0, nullptr);
        go->SetActive(true);
        return lod;
    }
    std::vector<bool> Shown() const { return {renderers[0]->enabled(), renderers[1]->enabled(), renderers[2]->enabled()}; }
    // The model stands at the origin, so the camera's z is the distance. One step more than the
    // averaging window pushes out the samples from the previous place, leaving an average of the
    // new distance alone.
    void Settle(float distance) {
        camera->SetPosition(Vector3(0, 0, distance));
        tw.Step(DistanceLOD::AVERAGE_SAMPLES + 1);
    }

    engine::testing::TestWorld tw;
    engine::Transform* camera = nullptr;
    engine::MeshRenderer* renderers[3] = {};
};

}  // namespace

TEST_F(RenderTuning, DistancePicksTheLevelAndHidesTheOthers) {
    DistanceLOD* lod = Model();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false})) << "level 0 at creation";
    // 40 lies between the limits 20 and 60, which gives level 1. 2000 is past the last limit of
    // 1000, yet the model stays visible at its last level.
    Settle(40);
    EXPECT_EQ(lod->level(), 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    Settle(2000);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true})) << "beyond every level: the last";
    Settle(10);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(RenderTuning, ACopyOfAWokenModelTakesTheQualityBiasOnce) {
    engine::QualitySettings::SetLodBias(0.5f);
    DistanceLOD* lod = Model();
    EXPECT_FLOAT_EQ(lod->datas[0].distance, 10);
    auto* copy = engine::Object::Instantiate(lod->gameObject())->GetComponent<DistanceLOD>();
    ASSERT_NE(copy, nullptr);
    // The first waking has already halved 20 to 10 and 1000 to 500. If the copy applied the bias
    // again, it would hold 5 and 250.
    EXPECT_FLOAT_EQ(copy->datas[0].distance, 10);
    EXPECT_FLOAT_EQ(copy->datas[2].distance, 500);
}

TEST_F(RenderTuning, BeginLevelAndForcedHighestLevel) {
    DistanceLOD* lod = Model();
    // At a distance of 10 the model would show level 0, so level 1 can only come from the begin
    // level.
    DistanceLOD::beginLevel = 1;
    Settle(10);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    DistanceLOD::beginLevel = 0;
    // Forcing overrides distance the other way: at 2000 the last level would be due, but level 0
    // is shown.
    lod->SetForceLOD(true);
    Settle(2000);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(RenderTuning, TheAverageKeepsALevelFromFlickeringAtAThreshold) {
    Model();
    Settle(10);
    // A single sample of 21 among samples of 10 leaves the average below 20: with four samples,
    // for example, it is 12.75. The level therefore holds although the camera is past the limit.
    camera->SetPosition(Vector3(0, 0, 21));  // one frame past the threshold
    tw.Step(1);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(RenderTuning, WithoutATargetLevelZeroComesBack) {
    Model();
    Settle(40);
    DistanceLOD::target = nullptr;
    // One step is enough here, unlike in Settle(): without a target there is no distance to
    // average.
    tw.Step(1);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(RenderTuning, TheLodBiasScalesTheDistances) {
    engine::QualitySettings::SetLodBias(2);
    Model();
    // Without the bias, 100 would be past the second limit of 60 and the last level would show.
    Settle(100);  // 60 x 2 = 120
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
}

TEST(CameraCullingDistances, ToLayerTakesTheHighestBit) {
    // With several bits set the highest wins: 1024 | 4 | 1 gives 10. A negative mask has its top
    // bit set and gives 31, and zero, which has no bit at all, gives 31 too.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {1024, 10}, {1024 | 4 | 1, 10}, {0, 31}, {-8, 31}, {1 << 30, 30}};
    for (auto [mask, layer] : cases) EXPECT_EQ(CameraCullingDistances::ToLayer(mask), layer) << mask;
}

TEST(CameraCullingDistances, FarObjectsOfTheNamedLayersAreHiddenUntilTurnedOff) {
    engine::testing::TestWorld tw;
    auto* go = GameObject::Create("Race Camera");
    // The object stays inactive until the far plane and the distances are set, so that the culling
    // component finds them when it wakes.
    go->SetActive(false);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->farClipPlane = 3000;
    auto* culling = go->AddComponent<CameraCullingDistances>();
    culling->datas = {{1 << 0, 700}, {(1 << 16) | (1 << 17), 300}};
    go->SetActive(true);
    tw.Step(1);
    EXPECT_EQ(culling->camera.get(), cam);
    EXPECT_FLOAT_EQ(cam->layerCullDistances()[0], 700);
    EXPECT_FLOAT_EQ(cam->layerCullDistances()[17], 300);
    EXPECT_FLOAT_EQ(cam->layerCullDistances()[16], 0) << "a mask of several layers names its highest";

    auto box = [](float z) { return engine::Bounds(Vector3(0, 0, z), Vector3(2, 2, 2)); };
    // The same distances give different answers by layer: 500 is within layer 0's limit of 700 but
    // past layer 17's 300. Layer 11 has no limit, so 1000 is judged against the far plane of 3000.
    EXPECT_TRUE(cam->ShouldDraw(box(500), 0));
    EXPECT_FALSE(cam->ShouldDraw(box(1000), 0));
    EXPECT_FALSE(cam->ShouldDraw(box(500), 17));
    EXPECT_TRUE(cam->ShouldDraw(box(1000), 11)) << "layers without an entry draw to the far plane";

    engine::testing::LogCapture log;
    culling->TurnOff();
    EXPECT_FALSE(log.Contains("Turn Off")) << "a developer trace, off by default";
    engine::Debug::SetDebugLogging(true);
    culling->TurnOff();
    // The switch is global, so it is put back at once to keep later tests quiet.
    engine::Debug::SetDebugLogging(false);
    EXPECT_TRUE(log.Contains("Turn Off"));
    // The boxes that were hidden at 1000 are drawn again, which shows that turning off lifts the
    // limits themselves.
    EXPECT_TRUE(cam->ShouldDraw(box(1000), 0));
    EXPECT_TRUE(cam->ShouldDraw(box(1000), 17));
}

TEST(Billboard, TurnsAboutItsVerticalAxisOnly) {
    engine::testing::TestWorld tw;
    auto* cam = GameObject::Create("Main");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    // The camera is as far up as it is sideways, so a billboard that faced it fully would tilt by
    // 45 degrees. Only the turn of 90 about the vertical axis may appear.
    cam->transform()->SetPosition(Vector3(10, 10, 0));
    auto* tree = GameObject::Create("Tree")->AddComponent<Billboard>();
    tw.Step(1);
    Vector3 e = tree->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    EXPECT_NEAR(e.y, 90, 1e-2f) << "facing the camera on its right";
}

TEST(LensFlareHelper, FollowsItsTargetAtTheOffset) {
    engine::testing::TestWorld tw;
    auto* target = GameObject::Create("Camera")->transform();
    auto* flare = GameObject::Create("Lens Flare")->AddComponent<LensFlareHelper>();
    flare->target = target;
    flare->offset = Vector3(100, 50, -200);
    target->SetLocalPosition(Vector3(1, 2, 3));
    // Called directly, so the result does not depend on a frame step. Each axis is a plain sum: 1
    // + 100, 2 + 50 and 3 - 200.
    flare->FollowTarget();
    EXPECT_EQ(flare->transform()->localPosition(), Vector3(101, 52, -197));
    flare->target = nullptr;
    flare->FollowTarget();
    // With no target the flare stays where it last was instead of jumping to the origin or to the
    // bare offset.
    EXPECT_EQ(flare->transform()->localPosition(), Vector3(101, 52, -197));
}

TEST(ReflectCamera, MirrorsTheSourceInTheGroundPlane) {
    engine::testing::TestWorld tw;
    auto* source = GameObject::Create("Source")->transform();
    auto* destination = GameObject::Create("Mirror")->transform();
    auto* reflect = GameObject::Create("Reflect")->AddComponent<ReflectCamera>();
    reflect->sourceTransform = source;
    reflect->destinationTransform = destination;
    source->SetPosition(Vector3(4, 3, -2));
    source->SetEulerAngles(Vector3(10, 30, 0));  // looking 10 degrees down
    tw.Step(1);
    // The ground plane is y = 0, so only the height changes sign.
    EXPECT_NEAR(Vector3::Distance(destination->position(), Vector3(4, -3, -2)), 0, 1e-4f);
    float s10 = std::sin(10 * 3.14159265f / 180);
    EXPECT_NEAR(destination->forward().y, s10, 1e-4f) << "looking 10 degrees up";
    EXPECT_NEAR(source->forward().y, -s10, 1e-4f);
    // The source's up has a height of cos 10, about 0.985, which the mirror turns into -0.985. The
    // limit of -0.9 leaves room for that tilt.
    EXPECT_LT(destination->up().y, -0.9f) << "rolled half a turn";

    engine::testing::LogCapture log;
    reflect->sourceTransform = nullptr;
    tw.Step(1);
    EXPECT_TRUE(log.Contains("Source or destination transform is not assigned."));
}
