#include "content/cameras/CameraRigs.h"

#include "engine/core/PerRun.h"

#include "race/CameraCullingDistances.h"
#include "race/CameraVFXController.h"
#include "race/EndOfRaceCameras.h"
#include "race/InGameCameraEffect.h"
#include "race/MotorbikeCamera.h"

#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShaker.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

using engine::AnimationCurve;
using engine::GameObject;
using engine::Keyframe;
using engine::Vector3;

namespace content {

namespace {

// A sway that swings once each way over the wave's phase, stronger from mid speed up.
void AuthorWave(MotorbikeCamera::CameraWave& wave, float amplitude) {
    wave.baseWaveGraph = AnimationCurve({Keyframe(0, 0), Keyframe(0.75f, 1), Keyframe(2.25f, -1), Keyframe(3, 0)});
    wave.amplitudeGraph = AnimationCurve({Keyframe(0, 0), Keyframe(0.3f, 0.1f), Keyframe(1, 1)});
    wave.frequency = 1.2f;
    wave.amplitude = amplitude;
}

GameObject* BuildEndGameCamera() {
    GameObject* root = GameObject::Create("EndGameCamera");
    GameObject* fixed = GameObject::Create("FixedCamera", root->transform());
    fixed->AddComponent<FixedCamera>();
    GameObject* cinematic = GameObject::Create("CinematicCamera", root->transform());
    auto* shot = cinematic->AddComponent<CinematicCamera>();
    GameObject* pivot = GameObject::Create("Pivot", cinematic->transform());
    shot->pivot = pivot->transform();
    return root;
}

GameObject* BuildWindEffect() {
    GameObject* go = GameObject::Create("fx_wind_speed");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.startLifetime = engine::MinMaxCurve(0.25f, 0.45f);
    ps->main.startSpeed = engine::MinMaxCurve(25, 40);
    ps->main.startSize = engine::MinMaxCurve(0.02f, 0.05f);
    ps->main.startColor = engine::Color(1, 1, 1, 0.5f);
    ps->main.maxParticles = 120;
    ps->emission.rateOverTime = 0;  // the camera hub sets it from the wind
    ps->shape.shapeType = engine::ParticleSystemShapeType::Box;
    ps->shape.scale = Vector3(6, 3.5f, 1);
    return go;
}

}  // namespace

void RegisterCameraTemplates() {
    // Registered templates last one engine run, so each run registers its own.
    static engine::PerRun<bool> done{false};
    if (done.get()) return;
    done = true;
    engine::Resources::RegisterTemplate(END_GAME_CAMERA_PATH, BuildEndGameCamera);
    engine::Resources::RegisterTemplate(WIND_EFFECT_PATH, BuildWindEffect);
}

void AuthorCameraSlots(MotorbikeCamera& camera) {
    // Slot 0, close up: low behind the rider's back, pulled back a little with speed.
    auto& close = camera.thirdPersonCamera1;
    close.basePositionOffset = Vector3(0, 1.35f, 0);
    close.depthGraph = AnimationCurve::Linear(0, -2.5f, 1, -3.0f);
    close.heightOffset = 0.45f;
    close.xAngle = 9;
    close.leanYAngle = 4;
    close.actionAngle = Vector3(0, 0, -8);
    close.fieldOfView = 62;
    AuthorWave(close.cameraWave, 0.6f);

    // Slots 1 and 2, medium and wide: higher and further back, further still at top speed.
    auto& medium = camera.thirdPersonCamera2;
    medium.basePositionOffset = Vector3(0, 1.7f, 0);
    medium.depthGraph = AnimationCurve::Linear(0, 0, 1, 1);
    medium.height = 0.9f;
    medium.heightRatio = 0.15f;
    medium.depth = -3.8f;
    medium.depthRatio = -0.8f;
    medium.leanYAngle = 6;
    medium.actionAngle = -10;
    medium.fieldOfView = 62;
    AuthorWave(medium.cameraWave, 0.5f);

    auto& wide = camera.thirdPersonCamera3;
    wide.basePositionOffset = Vector3(0, 1.9f, 0);
    wide.depthGraph = AnimationCurve::Linear(0, 0, 1, 1);
    wide.height = 1.5f;
    wide.heightRatio = 0.25f;
    wide.depth = -5.6f;
    wide.depthRatio = -1.2f;
    wide.leanYAngle = 6;
    wide.actionAngle = -8;
    wide.fieldOfView = 60;
    AuthorWave(wide.cameraWave, 0.4f);

    // Slot 3: high above and behind, looking down on the bike.
    auto& high = camera.thirdPersonFixCamera1;
    high.basePositionOffset = Vector3(0, 0.6f, 0);
    high.positionOffset = Vector3(0, 7, 0);
    high.translatePositionOffset = Vector3(0, 3.5f, -5);
    high.fieldOfView = 60;
    AuthorWave(high.cameraWave, 0.3f);

    // Slot 4: beside the bike, from its right.
    auto& side = camera.thirdPersonFixCamera2;
    side.basePositionOffset = Vector3(0, 0.8f, 0);
    side.translatePositionOffset1 = Vector3(3.2f, 1.2f, -2.2f);
    side.translatePositionOffset2 = Vector3(0, 0, 0);
    side.fieldOfView = 60;
    AuthorWave(side.cameraWave, 0.3f);
}

GameObject* BuildRaceCamera(engine::Transform* start) {
    RegisterCameraTemplates();
    GameObject* go = GameObject::Create(RACE_CAMERA_NAME);
    go->SetActive(false);
    go->SetTag("MainCamera");
    if (start) {
        go->transform()->SetPosition(start->position() - start->forward() * 6 + Vector3(0, 2.5f, 0));
        go->transform()->SetRotation(start->rotation());
    }
    auto* cam = go->AddComponent<engine::Camera>();
    cam->nearClipPlane = 0.3f;
    cam->SetFieldOfView(60);
    go->AddComponent<engine::CameraShaker>();
    auto* chase = go->AddComponent<MotorbikeCamera>();
    AuthorCameraSlots(*chase);
    chase->Refresh();
    auto* hub = go->AddComponent<InGameCameraEffect>();
    hub->camera = cam;
    hub->motorbikeCamera = chase;
    // Scenery on the default layer stops drawing past the fog.
    auto* culling = go->AddComponent<CameraCullingDistances>();
    culling->datas.push_back({1 << 0, 700});

    // The wind strength over the speed ratio: calm below half the top speed, full at the top.
    auto* vfx = GameObject::Create("CameraVFXController")->AddComponent<CameraVFXController>();
    vfx->keepAcrossScenes = false;
    vfx->windVfxCurve = AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 0), Keyframe(0.8f, 0.6f), Keyframe(1, 1)});
    go->SetActive(true);
    return go;
}

}  // namespace content
