// The end-of-race shots (trackside and cinematic), the follow camera, the developer free camera
// and the end-of-race rig template.
#include "ChaseRig.h"

#include "race/EndOfRaceCameras.h"
#include "race/FollowCameras.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Resources.h"
#include "engine/time/Random.h"

#include <cmath>

using engine::GameObject;
using engine::Vector3;

namespace {

// Puts the trackside shot on a camera with the bike at the origin, facing +z, so "ahead" in these
// tests means a larger z.
class TracksideCamera : public ::testing::Test {
protected:
    void SetUp() override {
        // The shot picks its height at random, so a fixed seed makes the repeated tries the same
        // on every run.
        engine::Random::InitState(7);
        bike = GameObject::Create("Bike render")->transform();
        auto* camGo = GameObject::Create("Race Camera");
        cam = camGo->AddComponent<engine::Camera>();
        shot = camGo->AddComponent<FixedCamera>();
        shot->target = bike;
        shot->cam = cam;
        shot->canTrackNow = true;
    }
    float Distance() const { return Vector3::Distance(shot->transform()->position(), bike->position()); }

    engine::testing::TestWorld tw;
    engine::Transform* bike = nullptr;
    engine::Camera* cam = nullptr;
    FixedCamera* shot = nullptr;
};

// The box is centred on the given point, 200 wide, 40 high and 1 thick, so its near face lies half
// a unit closer to the bike. The position is set after parenting.
GameObject* Wall(Vector3 at, bool trigger = false, engine::Transform* parent = nullptr) {
    auto* wall = GameObject::Create("Wall", parent);
    wall->transform()->SetPosition(at);
    auto* box = wall->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(200, 40, 1));
    box->SetIsTrigger(trigger);
    return wall;
}

}  // namespace

TEST_F(TracksideCamera, WithNothingAheadItWaitsAboutFortyFiveAheadLookingBack) {
    for (int i = 0; i < 20; ++i) {
        shot->ChangePosition();
        Vector3 p = shot->transform()->position();
        EXPECT_GT(p.z, 35.0f);
        // The shot starts at least 6 up and then moves 5 towards the bike. From 45 ahead and 6 up,
        // a distance of 45.4, this lowers it to about 5.3, hence the 1 of slack.
        EXPECT_GE(p.y, 6.0f - 1.0f);
        EXPECT_NEAR(Distance(), std::sqrt(45.0f * 45.0f + p.y * p.y) - 5, 1.2f);
        EXPECT_GT(Vector3::Dot(shot->transform()->forward(), (bike->position() - p).normalized()), 0.999f);
    }
}

TEST_F(TracksideCamera, AWallAheadPutsItAboveTheWallsHitPoint) {
    Wall(Vector3(0, 0, 20));
    for (int i = 0; i < 10; ++i) {
        shot->ChangePosition();
        Vector3 p = shot->transform()->position();
        // The near face is at 19.5 and the ray runs 3 up. From 6 up, the move of 5 towards the
        // bike ends at about z 14.7 and 4.5 up, inside these limits.
        EXPECT_LT(p.z, 19.6f) << "moved 5 from above the hit point towards the bike";
        EXPECT_GT(p.z, 13.0f);
        EXPECT_GT(p.y, 3.0f) << "3 to 4 above the hit, 3 above the bike";
    }
}

TEST_F(TracksideCamera, TheBikesOwnCollidersAndTriggersNeverBlockThePlacement) {
    // Both walls cross the path of the placement ray. Had either stopped it, the shot would end up
    // close to the bike and not beyond 35.
    Wall(Vector3(0, 3, 10), true);
    Wall(Vector3(0, 3, 5), false, bike);
    shot->ChangePosition();
    EXPECT_GT(shot->transform()->position().z, 35.0f);
}

TEST_F(TracksideCamera, APlaceInsideAHillIsNotKeptAndTheBikeStaysInView) {
    // A hill crest ahead that the placement ray, three metres up, passes under: the usual place
    // 45 ahead and 6 to 7.5 up lies inside it.
    auto* hill = GameObject::Create("Hill");
    // The box reaches from 4 to 24 in height and from 30 to 60 in z, so a ray 3 up misses it while
    // a camera 6 up would be inside.
    hill->transform()->SetPosition(Vector3(0, 14, 45));
    hill->AddComponent<engine::BoxCollider>()->SetSize(Vector3(400, 20, 30));
    for (int i = 0; i < 10; ++i) {
        shot->ChangePosition();
        EXPECT_FALSE(shot->ViewBlocked()) << "try " << i;
        engine::RaycastHit hit;
        // Checks the view with a separate line from just above the bike, so the test does not rest
        // on ViewBlocked alone.
        EXPECT_FALSE(engine::Physics::Linecast(bike->position() + Vector3::up(), shot->transform()->position(), hit));
        EXPECT_GT(Vector3::Dot(shot->transform()->forward(), (bike->position() - shot->transform()->position()).normalized()), 0.99f);
    }
}

TEST_F(TracksideCamera, AStandingBikeIsWatchedWithoutDriftAndTheFieldOfViewFollowsDistance) {
    shot->transform()->SetPosition(Vector3(0, 4, 30));
    tw.Step(3);
    EXPECT_EQ(shot->transform()->position(), Vector3(0, 4, 30)) << "no drift without speed";
    EXPECT_EQ(shot->targetPosition, bike->position());
    float d = Distance();
    // The view narrows from 60 to 20 degrees as the distance grows, and stays at 20 once distance
    // * 1.5 reaches 50. Here the distance is about 30.3, a share of 0.91, which gives about 23.7.
    EXPECT_NEAR(cam->fieldOfView(), 60 + std::min(d * 1.5f / 50, 1.0f) * (20 - 60), 1e-3f);

    shot->transform()->SetPosition(Vector3(0, 1, 3));
    tw.Step(1);
    d = Distance();
    // At a distance of about 3.16 the share is 0.095, under a tenth, so the blend starts from 70
    // and gives about 65.3.
    EXPECT_NEAR(cam->fieldOfView(), 70 + d * 1.5f / 50 * (20 - 70), 1e-3f) << "within a tenth of the range: from 70";
}

TEST_F(TracksideCamera, ABikeFartherThanTheRangeMakesItJumpAheadInTheSameFrame) {
    shot->ChangePosition();
    // The shot stands about 40 ahead of the old place, so this leaves it some 160 behind, well out
    // of range.
    bike->SetPosition(Vector3(0, 0, 200));
    tw.Step(1);
    EXPECT_LT(Distance(), shot->maxDistance);
    EXPECT_GT(shot->transform()->position().z, 200.0f);
}

TEST_F(TracksideCamera, NothingHappensUntilItMayTrack) {
    shot->canTrackNow = false;
    shot->transform()->SetPosition(Vector3(1, 2, 3));
    // The flag must stop a direct call as well as the frame updates that follow.
    shot->ChangePosition();
    tw.Step(2);
    EXPECT_EQ(shot->transform()->position(), Vector3(1, 2, 3));
}

TEST(CinematicCamera, SevenInFrontOfTheBikeLookingBackAtIt) {
    engine::testing::TestWorld tw;
    auto* bike = GameObject::Create("Bike render")->transform();
    bike->SetPosition(Vector3(5, 1, 5));
    bike->SetEulerAngles(Vector3(0, 90, 0));  // heading +x
    auto* go = GameObject::Create("Cinematic");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->SetFieldOfView(30);
    auto* shot = go->AddComponent<CinematicCamera>();
    shot->target = bike;
    shot->cam = cam;
    shot->canTrackNow = true;
    tw.Step(1);
    // Seven along the heading takes x from 5 to 12, and the height is the bike's 1 plus 1.2.
    EXPECT_NEAR(Vector3::Distance(go->transform()->position(), Vector3(12, 2.2f, 5)), 0, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(go->transform()->forward(), Vector3(-1, 0, 0)), 1, 1e-4f);
    // The field of view is eased: after one frame it has only left its starting 30, and two
    // seconds later it has reached the target.
    EXPECT_GT(cam->fieldOfView(), 30.0f);
    tw.StepSeconds(2);
    EXPECT_NEAR(cam->fieldOfView(), shot->targetFOV, 0.01f);
}

TEST(CameraFollowTarget, KeepsItsStartingOffsetAndTheTargetsHeading) {
    engine::testing::TestWorld tw;
    auto* target = GameObject::Create("Target")->transform();
    auto* follow = GameObject::Create("Follow")->AddComponent<CameraFollowTarget>();
    follow->transform()->SetPosition(Vector3(0, 3, -6));
    follow->target = target;
    tw.Step(1);
    // The offset is taken on the first frame, so the target may be moved only after that step.
    EXPECT_EQ(follow->offset, Vector3(0, 3, -6));
    target->SetPosition(Vector3(10, 0, 0));
    target->SetEulerAngles(Vector3(5, 40, 20));
    tw.StepSeconds(3);
    // The offset is not turned with the target: (10, 0, 0) plus (0, 3, -6) gives this point. Pitch
    // and yaw are copied, but the roll of 20 is dropped.
    EXPECT_NEAR(Vector3::Distance(follow->transform()->position(), Vector3(10, 3, -6)), 0, 1e-2f);
    Vector3 e = follow->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 5, 1e-2f);
    EXPECT_NEAR(e.y, 40, 1e-2f);
    EXPECT_NEAR(e.z, 0, 1e-2f);
}

TEST(CameraExtraController, IKJLFlyFiftyUnitsASecond) {
    engine::testing::TestWorld tw;
    auto* dev = GameObject::Create("Dev")->AddComponent<CameraExtraController>();
    engine::ScriptedInput::KeyDown(engine::KeyCode::I);
    tw.StepSeconds(1);
    engine::ScriptedInput::KeyUp(engine::KeyCode::I);
    tw.Step(1);
    // The tolerance of 1 covers about one frame of flight, 50 / 60 = 0.83, around the key's press
    // and release.
    EXPECT_NEAR(dev->transform()->position().z, 50, 1.0f);
    engine::ScriptedInput::KeyDown(engine::KeyCode::J);
    tw.StepSeconds(0.5f);
    engine::ScriptedInput::KeyUp(engine::KeyCode::J);
    tw.Step(1);
    EXPECT_NEAR(dev->transform()->position().x, -25, 1.0f);
}

TEST(EndGameCameraRig, TheTemplateHoldsBothShotsAndTheCinematicPivot) {
    engine::testing::TestWorld tw;
    // The template has to be registered before the path below can be instantiated.
    content::RegisterCameraTemplates();
    auto* rig = SceneObjectTool::InstantiateResources(content::END_GAME_CAMERA_PATH, false);
    ASSERT_NE(rig, nullptr);
    // Both constants must name the same template, or a load through the shot's own path would miss
    // this rig.
    EXPECT_EQ(std::string(content::END_GAME_CAMERA_PATH), FixedCamera::RESOURCE_PATH);
    auto* fixed = rig->GetComponentInChildren<FixedCamera>();
    auto* cinematic = rig->GetComponentInChildren<CinematicCamera>();
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(cinematic, nullptr);
    ASSERT_TRUE(cinematic->pivot);
    EXPECT_TRUE(cinematic->pivot->IsChildOf(cinematic->transform()));
    // Both shots start switched off, so neither moves the camera until it is given a bike and
    // allowed to track.
    EXPECT_FALSE(fixed->canTrackNow);
    EXPECT_FALSE(cinematic->canTrackNow);
}
