/*
 * Runs the race camera. Initialize builds the pivot and the target, binds the bike and starts a
 * mode; from then on LateUpdate lets the running mode place the pivot, DynamicCamera adjusts the
 * field of view and the flare follows last. The modes read pivot, target, bike, rider and time
 * step from class-wide statics, so two live cameras would share them. Each mode's step puts the
 * pivot back on the focus point before adding its offsets, which keeps one frame's offsets from
 * piling onto the next.
 */
#include "race/MotorbikeCamera.h"

#include "race/CameraSettings.h"
#include "race/CameraVFXController.h"
#include "race/LensFlareHelper.h"

#include "foundation/CTime.h"
#include "foundation/QuaternionTool.h"
#include "foundation/SingleTool.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"
#include "vehicle/RagdollController.h"
#include "vehicle/RiderModel.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShaker.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

using engine::Quaternion;
using engine::Space;
using engine::Transform;
using engine::Vector3;

namespace {

float Lerp(float a, float b, float t) { return engine::Mathf::Lerp(a, b, t); }

// Speed over top speed; a bike without a top speed reads as standing.
float Ratio(float value, float top) { return top > 0 ? value / top : 0.0f; }

MotorbikeController* Bike() { return MotorbikeCamera::_motorbike.get(); }

float BikeSpeed() {
    MotorbikeController* bike = Bike();
    return bike ? bike->speed.now : 0.0f;
}

float BikeLeanRatio() {
    MotorbikeController* bike = Bike();
    return bike ? bike->lean.nowRatio : 0.0f;
}

Vector3 FocusPosition() {
    Transform* focus = MotorbikeCamera::FocusPoint();
    return focus ? focus->position() : Vector3::zero();
}

Quaternion TargetRotation() {
    Transform* target = MotorbikeCamera::_target.get();
    return target ? target->rotation() : Quaternion::identity();
}

// Pitch of the pivot in -180..180.
float PivotPitch(Transform* pivot) { return SingleTool::To180Angle(pivot->eulerAngles().x); }

}  // namespace

// ---- camera wave --------------------------------------------------------------------------------

void MotorbikeCamera::CameraWave::Initialize() {
    _amplitudeRatioUpdateTimeRandomBox = floatRandomBox(0.1f, 1.0f, 50);
}

// The sway is a product of wave, speed curve, amplitude and a fading ratio, so a zero in one of
// them silences it. When the timer fires, the ratio returns to 1 and a new random interval is
// drawn; otherwise it decays, from 1 to 0.99 in a step of 0.02. A speed of 150 reads
// amplitudeGraph at 150 / 300 = 0.5.
float MotorbikeCamera::CameraWave::Get(float deltaTime, float speed) {
    if (_amplitudeRatioUpdateTimeCount.Update(deltaTime)) {
        _amplitudeRatioUpdateTimeCount.checkTime = _amplitudeRatioUpdateTimeRandomBox.random();
        _amplitudeRatio = 1;
    } else {
        _amplitudeRatio = Lerp(_amplitudeRatio, 0, deltaTime * 0.5f);
    }
    float phase = _timeLoop.Update(frequency * deltaTime);
    return baseWaveGraph.Evaluate(phase) * amplitudeGraph.Evaluate(speed / AMPLITUDE_MAX_SPEED) * amplitude *
           _amplitudeRatio;
}

// ---- modes --------------------------------------------------------------------------------------

void MotorbikeCamera::DefaultCamera::Initialize() { cameraWave.Initialize(); }

// Sets only the base value; DynamicCamera eases the real camera to it, so switching modes does not
// make the field of view jump.
void MotorbikeCamera::DefaultCamera::Changed() { _baseCameraFOV = fieldOfView; }

void MotorbikeCamera::DefaultCamera::ChangedWithTarget(Vector3 basePositionOffset) {
    // The qualified name matters: the modes' own Changed overrides call this method, so a virtual
    // call here would recurse without end.
    DefaultCamera::Changed();
    MotorbikeController* bike = Bike();
    Transform* target = _target.get();
    if (!bike || !target) return;
    MotorbikeModel* model = bike->model.get();
    Transform* render = model ? model->render.get() : nullptr;
    if (render) target->SetParent(render, false);
    // The local pose is cleared first, so the offset of the previous mode does not add to this
    // one.
    target->SetLocalPosition(Vector3::zero());
    target->SetLocalRotation(Quaternion::identity());
    // Subtracting the wheel's z measures the offset from the rear wheel: with the wheel at z =
    // -0.7 and a zero offset, the target moves 0.7 along its own z axis.
    target->Translate(basePositionOffset.x, basePositionOffset.y, basePositionOffset.z - bike->rearWheelPosition.z);
}

namespace {
// What both chase modes take from the bike when they start: its speeds and lean, the target's
// rotation for the pivot and the pivot's pitch with the pending extra tilt.
template <class Mode>
void StartChase(Mode& mode, bool placePivot) {
    Transform* pivot = MotorbikeCamera::_transform.get();
    MotorbikeController* bike = Bike();
    // Sampled once per mode start; FollowBike divides by this value until a mode starts again.
    mode._topSpeed = bike ? bike->speed.totalTop() : 0.0f;
    mode._speed = BikeSpeed();
    mode._speedRatio = Ratio(mode._speed, mode._topSpeed);
    mode._leanRatio = BikeLeanRatio();
    mode._rotation = TargetRotation();
    if (pivot) {
        // The pivot must be turned before its pitch is read below, or _xAngle would start from the
        // previous mode's tilt.
        pivot->SetRotation(mode._rotation);
        if (placePivot) pivot->SetPosition(FocusPosition());
        mode._xAngle = PivotPitch(pivot) + MotorbikeCamera::_initializeXAngle;
    }
    // The extra tilt is used up by the first chase mode to start after Initialize. That mode
    // begins 4 degrees off the target's pitch and fades back; later switches add 0.
    MotorbikeCamera::_initializeXAngle = 0;
}

// The chase modes' smoothed copies of the bike's speed and lean; returns the bike's own speed.
template <class Mode>
float FollowBike(Mode& mode, float dt) {
    float bikeSpeed = BikeSpeed();
    // With speedFollow 45 and dt 0.02 the factor is 0.9, so a jump from 0 to 100 reads 90 after
    // one step. Lean at 2 closes just 4 percent of its gap in that time, which makes it trail
    // visibly behind.
    mode._speed = Lerp(mode._speed, bikeSpeed, mode.speedFollow * dt);
    mode._speedRatio = Ratio(mode._speed, mode._topSpeed);
    mode._leanRatio = Lerp(mode._leanRatio, BikeLeanRatio(), mode.leanFollow * dt);
    return bikeSpeed;
}
}  // namespace

void MotorbikeCamera::ThirdPersonCamera1::Changed() {
    ChangedWithTarget(basePositionOffset);
    _position = FocusPosition();
    StartChase(*this, true);
}

void MotorbikeCamera::ThirdPersonCamera1::Update() {
    Transform* pivot = _transform.get();
    if (!pivot) return;
    float dt = _deltaTime;
    float bikeSpeed = FollowBike(*this, dt);
    _position = FocusPosition();
    pivot->SetPosition(_position);
    // The faster the bike, the tighter the rotation follows: with the defaults the fade time is
    // 0.07 - speed * 0.002 and reaches zero at speed 35. From there on the rotation snaps to the
    // target, which also keeps the division below away from zero and negative times.
    float rotationFadeReductionTime = rotationFadeTime - bikeSpeed * rotationFadeTimeReductionBySpeedRatio;
    if (rotationFadeReductionTime <= 0)
        _rotation = TargetRotation();
    else
        _rotation = QuaternionTool::Lerp(_rotation, TargetRotation(), dt / rotationFadeReductionTime);
    pivot->SetRotation(_rotation);
    _actionAngle = actionAngle * _leanRatio;
    Vector3 euler = pivot->eulerAngles();
    // Wrapped before blending: a pitch of 350 counts as -10, so the fade does not take the long
    // way round.
    _xAngle = Lerp(_xAngle, SingleTool::To180Angle(euler.x), dt / baseXAngleFadeTime);
    // Roll is cleared so that the height and depth below are not applied along a leaning axis; the
    // lean returns later through _actionAngle.
    pivot->SetEulerAngles(Vector3(_xAngle, euler.y, 0));
    _depth = depthGraph.Evaluate(_speedRatio);
    MotorbikeController* bike = Bike();
    float willy = bike ? bike->willy.nowRatio : 0.0f;
    // The curve's depth feeds both axes through its ratios: with depth -4, depthRatio -1 and a
    // curve value of 2, the pivot backs off to -6. A wheelie ratio of 1 adds the whole
    // willyHeight.
    pivot->Translate(0, height + _depth * heightRatio + willyHeight * willy, depth + _depth * depthRatio);
    // LookAt replaces the rotation, so sway, lean yaw and roll have to be added after it. The
    // pitch set earlier therefore decides where the pivot sits, not where it looks.
    pivot->LookAt(_position);
    _cameraWave = cameraWave.Get(dt, bikeSpeed);
    pivot->Rotate(0, _cameraWave + leanYAngle * _leanRatio, _actionAngle);
    // Comes after the aiming, so it shifts the framing in world axes without turning the view.
    pivot->Translate(positionOffset, Space::World);
}

void MotorbikeCamera::ThirdPersonCamera2::Changed() {
    ChangedWithTarget(basePositionOffset);
    StartChase(*this, false);
}

void MotorbikeCamera::ThirdPersonCamera2::Update() {
    Transform* pivot = _transform.get();
    if (!pivot) return;
    float dt = _deltaTime;
    float bikeSpeed = FollowBike(*this, dt);
    // The absolute value makes left and right leans act alike: with actionHeight -0.25, a ratio of
    // 1 or -1 lowers the pivot by 0.25.
    _uLeanRatio = engine::Mathf::Abs(_leanRatio);
    pivot->SetPosition(FocusPosition());
    _rotation = QuaternionTool::Lerp(_rotation, TargetRotation(), dt / rotationFadeTime);
    pivot->SetRotation(_rotation);
    _actionAngle = actionAngle * _leanRatio;
    Vector3 euler = pivot->eulerAngles();
    _xAngle = Lerp(_xAngle, SingleTool::To180Angle(euler.x), dt / baseXAngleFadeTime);
    // This yaw comes before the Translate and so swings the pivot around the focus; the yaw in the
    // final Rotate only turns the view in place.
    pivot->SetEulerAngles(Vector3(_xAngle, euler.y + _actionAngle.y, 0));
    pivot->Translate(0, heightOffset + actionHeight * _uLeanRatio, depthGraph.Evaluate(_speedRatio));
    _cameraWave = cameraWave.Get(dt, bikeSpeed);
    pivot->Rotate(xAngle, _cameraWave + leanYAngle * _leanRatio, _actionAngle.z);
}

void MotorbikeCamera::ThirdPersonFixCamera1::Changed() { ChangedWithTarget(basePositionOffset); }

void MotorbikeCamera::ThirdPersonFixCamera1::Update() {
    Transform* pivot = _transform.get();
    if (!pivot) return;
    Vector3 v = FocusPosition();
    pivot->SetPosition(v);
    pivot->SetRotation(TargetRotation());
    // Added in world axes, so the camera keeps its side of the bike while the bike turns. The
    // later Translate runs in the axes of the look direction and shifts the framing.
    pivot->SetPosition(v + positionOffset);
    pivot->LookAt(v);
    pivot->Translate(translatePositionOffset);
    pivot->Rotate(0, cameraWave.Get(_deltaTime, BikeSpeed()), 0);
}

void MotorbikeCamera::ThirdPersonFixCamera2::Changed() { ChangedWithTarget(basePositionOffset); }

void MotorbikeCamera::ThirdPersonFixCamera2::Update() {
    Transform* pivot = _transform.get();
    if (!pivot) return;
    Vector3 focus = FocusPosition();
    pivot->SetPosition(focus);
    pivot->SetRotation(TargetRotation());
    // Applied in the target's axes, so the viewpoint turns with the bike; the rotation must
    // already be set. The second offset follows the LookAt and moves the pivot without aiming it
    // again.
    pivot->Translate(translatePositionOffset1);
    pivot->LookAt(focus);
    pivot->Translate(translatePositionOffset2);
    pivot->Rotate(0, cameraWave.Get(_deltaTime, BikeSpeed()), 0);
}

// ---- the camera ---------------------------------------------------------------------------------

engine::CameraShakePreset MotorbikeCamera::FastDrivingShake() {
    engine::CameraShakePreset p;
    p.magnitude = 0.05f;
    p.roughness = 15;
    p.fadeInTime = 0;
    // DynamicCamera starts one of these each frame at high speed, so shakes overlap while the
    // earlier ones fade out.
    p.fadeOutTime = 0.13f;
    p.positionInfluence = Vector3(1, 1, 1) / 1.5f;
    p.rotationInfluence = Vector3(0, 0, 1);
    return p;
}

// A missing link between rider and ragdoll falls back to the target, so the result is null only
// when the target itself is.
Transform* MotorbikeCamera::FocusPoint() {
    Transform* target = _target.get();
    MotorbikeController* bike = Bike();
    MotorbikeModel* model = bike ? bike->model.get() : nullptr;
    if (!model || !model->isCrashed) return target;
    RiderController* rider = _rider.get();
    RiderModel* riderModel = rider ? rider->model.get() : nullptr;
    RagdollController* ragdoll = riderModel ? riderModel->ragdoll.get() : nullptr;
    // A rider without ragdoll bodies leaves the camera on the bike.
    if (Transform* body = ragdoll ? ragdoll->BodyRoot() : nullptr) return body;
    return target;
}

void MotorbikeCamera::Initialize(MotorbikeController* motorbike, RiderController* rider, int selectCameraIndex) {
    if (!_transform.get()) {
        engine::GameObject* pivot = engine::GameObject::Create("Pivot");
        // The pivot takes the camera's pose before the camera becomes its child, so the camera
        // starts with no offset from it. Later calls reuse the pivot.
        pivot->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
        _transform = pivot->transform();
        transform()->SetParent(pivot->transform(), true);
    }
    // Runs before the new bike is bound, so repeated calls neither leave OnCrashed on the old bike
    // nor add it twice to the same one.
    Unsubscribe();
    _motorbike = motorbike;
    if (MotorbikeModel* model = motorbike ? motorbike->model.get() : nullptr) {
        model->onCrash.Add(engine::Delegate<void()>(this, &MotorbikeCamera::OnCrashed));
        _subscribed = motorbike;
    }
    _rider = rider;
    _camera = GetComponent<engine::Camera>();
    // ChangedWithTarget hangs the target under the bike's render, so it does not go away with the
    // camera. It is destroyed immediately, before another of the same name is made.
    if (engine::GameObject* old = engine::GameObject::Find("Camera Target")) engine::Object::DestroyImmediate(old);
    _target = engine::GameObject::Create("Camera Target")->transform();
    // The position in this array is the slot number that selectCameraIndex and StartCamera use.
    // The pointers refer to members of this object, which must not be copied or moved afterwards.
    _cameras = {&thirdPersonCamera1, &thirdPersonCamera2, &thirdPersonCamera3, &thirdPersonFixCamera1,
                &thirdPersonFixCamera2};
    for (DefaultCamera* c : _cameras) c->Initialize();
    // -1 keeps the index already held; another value outside 0..4, such as 7, becomes slot 1.
    if (selectCameraIndex != -1) {
        if (selectCameraIndex < 0 || selectCameraIndex >= CAMERA_COUNT) {
            engine::Debug::LogWarning("Camera option " + std::to_string(selectCameraIndex) +
                                      " is not a camera slot; starting slot " + std::to_string(DEFAULT_CAMERA_INDEX));
            selectCameraIndex = DEFAULT_CAMERA_INDEX;
        }
        this->selectCameraIndex = selectCameraIndex;
    }
    // Must be set before ChangeCamera, because starting a chase mode consumes it.
    _initializeXAngle = INITIALIZE_X_ANGLE;
    ChangeCamera(this->selectCameraIndex);
}

// A bad index returns before Close, so the running mode carries on. A valid one gets a first
// Update at once, with the last stored time step, so the pivot does not wait for the next
// LateUpdate to take the new pose.
void MotorbikeCamera::StartCamera(int index) {
    if (index < 0 || index >= CAMERA_COUNT || !_cameras[static_cast<size_t>(index)]) {
        engine::Debug::LogError("No camera slot " + std::to_string(index));
        return;
    }
    if (_selectCamera) _selectCamera->Close();
    _selectCamera = _cameras[static_cast<size_t>(index)];
    _selectCamera->Changed();
    _selectCamera->Update();
}

void MotorbikeCamera::ChangeCamera(int index) { StartCamera(index); }

void MotorbikeCamera::ChangeCamera(bool system) {
    // One turn of the ring at most: with every slot marked system the running slot stays.
    for (int step = 1; step <= CAMERA_COUNT; ++step) {
        // The second modulo keeps a negative index in range: -3 with step 1 gives -2, then 3. From
        // slot 4, step 1 wraps to 0.
        int next = ((selectCameraIndex + step) % CAMERA_COUNT + CAMERA_COUNT) % CAMERA_COUNT;
        DefaultCamera* mode = _cameras[static_cast<size_t>(next)];
        if (mode && (system || !mode->system)) {
            selectCameraIndex = next;
            StartCamera(next);
            return;
        }
    }
    engine::Debug::Log("Every camera slot is a system slot; the camera stays on slot " + std::to_string(selectCameraIndex));
}

void MotorbikeCamera::OnCrashed() {
    if (isFinished) return;
    if (engine::CameraShaker* shaker = _cameraShaker.get()) shaker->Shake(engine::CameraShakePreset::Explosion());
}

void MotorbikeCamera::Start() {
    if (_started) return;
    _started = true;
    if (engine::GameObject* flare = engine::GameObject::Find("Lens Flare")) _lensFlare = flare->GetComponent<LensFlareHelper>();
    engine::CameraShaker* shaker = GetComponent<engine::CameraShaker>();
    if (!shaker) shaker = gameObject()->AddComponent<engine::CameraShaker>();
    _cameraShaker = shaker;
}

void MotorbikeCamera::LateUpdate() {
    // Modes step by CTime and DynamicCamera by engine time. Without a target or a CTime the pivot
    // holds still, yet the field of view and flare go on updating.
    if (_target.get() && CTime::instance()) {
        _deltaTime = CTime::deltaTime();
        if (_selectCamera) _selectCamera->Update();
    }
    DynamicCamera();
    // LensFlareHelper also follows in its own LateUpdate; repeating it here, after the pivot has
    // moved, removes any dependence on which of the two runs first.
    if (LensFlareHelper* flare = _lensFlare.get()) flare->FollowTarget();
}

void MotorbikeCamera::DynamicCamera() {
    MotorbikeController* bike = Bike();
    float dt = engine::Time::deltaTime();
    if (bike) {
        // Counts how long the control has been held without a break; one step with it released
        // starts again from zero.
        gasPressedTime = bike->accelerator() != 0 ? gasPressedTime + dt : 0.0f;
        brakePressedTime = bike->brake() != 0 ? brakePressedTime + dt : 0.0f;
    }
    engine::Camera* cam = _camera.get();
    if (!cam) return;
    float targetFOV = _baseCameraFOV;
    float alphaSpeed = 0;
    if (bike && bike->speed.now > 0) {
        // Measured against speed.top, whereas the chase modes divide by totalTop(), so the two
        // ratios can differ.
        alphaSpeed = Ratio(bike->speed.now, bike->speed.top);
        auto* settings = Vor::Settings::CameraSettings::Instance();
        bool rubberBand = false;
        if (settings) {
            // Throttle and brake count only during the first 2 seconds of a press, and throttle
            // wins when both are held. The throttle input to the curve climbs to 1 in a third of a
            // second; the brake input falls from 1 to 0 in half a second. Max stops throttle from
            // narrowing the view, and Min caps the brake factor at 1.5.
            if (gasPressedTime > 0 && gasPressedTime < 2) {
                targetFOV *= engine::Mathf::Max(settings->RubberBandFOV(engine::Mathf::Clamp01(3 * gasPressedTime)), 1.0f);
                rubberBand = true;
            } else if (brakePressedTime > 0 && brakePressedTime < 2) {
                targetFOV *= engine::Mathf::Min(
                    settings->RubberBandFOV(1 - engine::Mathf::Clamp01(2 * brakePressedTime)), 1.5f);
                rubberBand = true;
            }
            if (!rubberBand) {
                float steer = Ratio(engine::Mathf::Abs(bike->handle.nowAngle), bike->handle.maxAngle);
                // Steering counts as lost speed: at 0.8 of top speed with the handle at half its
                // limit, the curve is read at 0.8 - 0.35 = 0.45.
                targetFOV *= settings->EvaluateFOV(alphaSpeed - 0.7f * steer);
            }
        }
        if (alphaSpeed >= 0.75f && !isFinished)
            if (engine::CameraShaker* shaker = _cameraShaker.get()) shaker->Shake(FastDrivingShake());
    }
    // Called at standstill too, with 0, so the wind check also learns that the bike has stopped.
    if (CameraVFXController::IsInstanceExisting()) CameraVFXController::Instance()->CheckForTheWind(alphaSpeed);
    cam->SetFieldOfView(Lerp(cam->fieldOfView(), targetFOV, 2 * dt));
}

void MotorbikeCamera::OnDisable() {
    // LateUpdate no longer runs once this is disabled, so the last speed would otherwise remain
    // the wind's final input.
    if (CameraVFXController::IsInstanceExisting()) CameraVFXController::Instance()->CheckForTheWind(0);
}

// Works from _subscribed, not the shared _motorbike, so it reaches the bike this instance
// registered with. Clearing it makes a second call harmless.
void MotorbikeCamera::Unsubscribe() {
    if (MotorbikeController* bike = _subscribed.get())
        if (MotorbikeModel* model = bike->model.get())
            model->onCrash.Remove(engine::Delegate<void()>(this, &MotorbikeCamera::OnCrashed));
    _subscribed = nullptr;
}

void MotorbikeCamera::OnDestroy() {
    Unsubscribe();
    // A camera parented elsewhere leaves the statics alone, so destroying it does not wipe the
    // state of the one on the shared pivot.
    if (_transform.get() == transform()->parent()) {
        // The class-wide pose state belongs to the race camera; a new race starts it afresh.
        _transform = nullptr;
        _target = nullptr;
        _motorbike = nullptr;
        _rider = nullptr;
        _camera = nullptr;
    }
}
