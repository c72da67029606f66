// Race set-up and garage display of a bike.
#include "vehicle/MotorbikeController.h"

#include "data/GameEnvironment.h"
#include "data/GamePlaying.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/CTime.h"
#include "foundation/SceneObjectTool.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/TireSkidController.h"

#include <algorithm>

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {
std::string BikeName(const MotorbikeController& m) { return m.gameObject() ? m.gameObject()->name() : std::string(); }

// BuildRaceModel moves the render part out of the model's hierarchy, so destroying the model alone
// would leave it in the scene. The parts are looked up through the model, so the model goes last
// and the reference is cleared after it. Without a race model nothing happens.
void DestroyRaceModel(MotorbikeController& m) {
    MotorbikeModel* model = m.model.get();
    if (!model) return;
    if (engine::Transform* render = model->render.get()) SceneObjectTool::Destroy(render->gameObject());
    // The skid marks left the model for the scene root at set-up.
    if (FrontRearTireSkidController* skid = model->frontRearTireSkid.get()) SceneObjectTool::Destroy(skid->gameObject());
    SceneObjectTool::Destroy(model->gameObject());
    m.model.reset();
}

// The body takes its sag under the rider (in a race the sag becomes its rest pose); the swing arm
// goes back to its remembered pose.
void SeatTheBody(MotorbikeModel& model, bool sagIsRest) {
    // Position and rotation go through the same order: load the remembered value, apply the fixed
    // offset, then store the result as the default if this is a race. Storing it any earlier would
    // leave the sag out of the rest pose.
    if (TransformHelper* body = model.body.get()) {
        body->SetMemoryToDefaultPosition();
        body->PositionFixed(MotorbikeController::SEAT_SUSPENSION_POSITION_OFFSET);
        if (sagIsRest) body->SetDefaultPosition();
        body->SetMemoryToDefaultRotation();
        body->RotateFixed(MotorbikeController::SEAT_SUSPENSION_ROTATION_OFFSET);
        if (sagIsRest) body->SetDefaultRotation();
    }
    if (TransformHelper* arm = model.swingArm.get()) {
        arm->SetMemoryToDefaultPosition();
        arm->SetMemoryToDefaultRotation();
        arm->DefaultPosition();
        arm->DefaultRotation();
    }
}
}  // namespace

// Covers what the set-up later dereferences without a test: the template's root, render, front
// point and front wheel bottom, and the player's data. InitializePlay asks before it touches a
// model, so a refusal leaves the models as they were.
bool MotorbikeController::CanRace() const {
    const std::string name = BikeName(*this);
    // Written as a negation so that a NaN wheel base is refused along with zero and negative ones;
    // a plain wheelBase <= 0 would let NaN through.
    if (!(wheelBase > 0)) {
        engine::Debug::LogError("[MotorbikeController] " + name + ": a wheel base of " + std::to_string(wheelBase) +
                                " cannot race; the bike stays as it is");
        return false;
    }
    if (!modelOriginal || !modelOriginal->root || !modelOriginal->render || !modelOriginal->position.front ||
        !modelOriginal->position.frontWheelBottom) {
        engine::Debug::LogError("[MotorbikeController] " + name +
                                ": no complete bike model on the template; the bike stays as it is");
        return false;
    }
    if (user && !data) {
        engine::Debug::LogError("[MotorbikeController] " + name +
                                ": the player's bike has no catalogue record; the bike stays as it is");
        return false;
    }
    return true;
}

void MotorbikeController::InitializePlay(Vector3 position, Vector3 forward, bool isUser) {
    // Set before the check because CanRace demands a catalogue record from the player's bike
    // alone.
    user = isUser;
    if (!CanRace()) return;
    if (user) AddListenners();
    else DropListenners();
    play = true;
    progressTracking = {false, false, false};

    if (user) {
        speed.top = data->speed;
        torque = data->torque;
        brakeTorque = data->brake;
        curveResistance = data->curve;
    } else {
        speed.top = AI_SPEED;
        torque = AI_TORQUE;
        brakeTorque = AI_BRAKE;
        curveResistance = AI_CURVE;
        // The catalogue record is shared by the garage and the player's bike of the same model.
        if (!_ownData) _ownData = data ? std::make_unique<MotorbikeData>(*data) : std::make_unique<MotorbikeData>();
        else if (data && data != _ownData.get()) *_ownData = *data;
        // From here on data points at the private copy, so the upgrade values below do not reach
        // the shared record. On a repeated call data already is that copy, and the inequality test
        // above skips the copy onto itself. A bike without a record starts from a default
        // MotorbikeData.
        data = _ownData.get();
        data->upgradeSpeed = AI_UPGRADE_SPEED;
        data->upgradeTorque = AI_UPGRADE_TORQUE;
        data->upgradeCurve = AI_UPGRADE_CURVE;
        data->upgradeBrake = AI_UPGRADE_BRAKE;
    }
    torqueCache = torque;
    brakeCache = brakeTorque;

    ResetForRace();
    DestroyRaceModel(*this);
    if (GameObject* oldShadow = v->pt_shadow.get()) SceneObjectTool::Destroy(oldShadow);

    gameObject()->transform()->SetPositionAndRotation(position, Quaternion::LookRotation(forward));
    BuildRaceModel();
    // Needs the clone and the pose set just before, as it probes from the clone's own points. The
    // front point and the shadow are read afterwards, once the root has its final height.
    PlaceOnGround();

    v->f_v3rForward.now = model->position.front->position();
    if (engine::BoxCollider* box = model->bodyBoxColider.get()) box->SetEnabled(true);
    if (FrontRearTireSkidController* skid = model->frontRearTireSkid.get()) skid->Initialize(*model);

    BuildShadow();
    translateForward = model->root->forward();

    engine::Transform* anchor = model->audioListener.get();
    if (user) {
        if (anchor) {
            // The model may bring a listener on this anchor already; the test keeps it from
            // getting a second one. Computer-driven bikes get neither the listener nor the wind
            // sound.
            if (!anchor->gameObject()->GetComponent<engine::AudioListener>())
                anchor->gameObject()->AddComponent<engine::AudioListener>();
            windAudio.Play(anchor, 0);
        }
        GamePlaying::instance()->currentMotorbike = this;
    }
    engineAudio1.Play(anchor, 0);
    engineAudio2.Play(anchor, 0);
    tireBrakeSkidAudio.Play(anchor, 0);
    tireCurveSkidAudio.Play(anchor, 0);

    // Process runs once by hand here, ahead of the regular updates, so the time step is filled in
    // first.
    v->deltaTime = CTime::deltaTime();
    Process();

    // The render part no longer hangs under the root and does not follow it, so the pose that
    // Process left on the root is copied over by hand.
    model->render->SetLocalPosition(model->root->localPosition());
    model->render->SetLocalRotation(model->root->localRotation());
    v->pt_renderRotation = model->root->localRotation();

    // Ends the routines of an earlier set-up, so a second call does not leave two RoadProcess
    // loops running. The new loop has to start after this line or it would be stopped too, and the
    // stored handle is cleared because its routine is gone.
    StopAllCoroutines();
    _neutralRPMTurnOffRoutine = {};
    StartCoroutine(RoadProcess());

    PlaceStartMarker(position);
}

// Brings the running state back to the start of a race. Most values go to zero, but the clutch and
// the gear start at 1. The figures chosen in InitializePlay, such as torque and brakeTorque, are
// not assigned here.
void MotorbikeController::ResetForRace() {
    otherMotorbikeHitCount = 0;
    roadLineIndex = 0;
    mileage = 0;
    roadDistanceFromLine = 0;
    positionValue = 0;
    road = RoadType::None;
    roadDirtEnterCount = 0;
    roadLineForwardDirection = Vector3::zero();
    _turnOn = false;
    speed.Reset();
    accelerationBrakeHandleEnable = false;
    _accelerator = fuelInjection = 0;
    _reverse = false;
    _brake = brakeOilPressure = 0;
    clutch = 1;
    followSpeed.Reset();
    tireSlip = 0;
    handle.Reset();
    curve.Reset();
    gearPosition = 1;
    _neutralRPMEnable = false;
    nowRPMRatio = 0;
    lean.Reset();
    suspensionHeightForce = suspensionHeightCompressSpring = suspensionAngle = 0;
    willy.Reset();
    roadNormalDirtResistance.Reset();
    roadCurbResistance.Reset();
    roadDirtResistance.Reset();
    roadGrassResistance.Reset();
    resultBoard.Reset();
    // Drops the subscribers of the previous race, so whoever wants to hear of the finish has to
    // subscribe after InitializePlay.
    resultBoard.onFinish.Clear();
    v->Reset(*this);
}

void MotorbikeController::BuildRaceModel() {
    const std::string name = BikeName(*this);
    GameObject* original = modelOriginal->gameObject();
    // The template stays hidden while its clone races; InitializeShow switches it on again.
    original->SetActive(false);
    GameObject* clone = SceneObjectTool::Instantiate(original, false);
    clone->SetName("<Model> " + name);
    model = clone->GetComponent<MotorbikeModel>();
    model->motorbike = this;
    model->root->SetLocalPosition(modelOriginal->root->position());
    model->root->SetLocalRotation(modelOriginal->root->rotation());
    // Switched on only after the back reference and the root pose are set, so code that runs on
    // activation finds both in place.
    clone->SetActive(true);

    // Detached with its world pose kept. From now on it has to be posed and destroyed separately
    // from the model.
    model->render->SetParent(nullptr, true);
    model->render->gameObject()->SetName("<Render> " + name);

    // Both wheels share one private dirt material, which the surface routine colours.
    if (engine::Renderer* front = model->frontWheelDirt.get()) {
        if (auto shared = front->sharedMaterial()) {
            // Colouring the shared material would also change the template it came from, hence the
            // clone. If the front wheel has no dirt renderer or no material, the rear wheel keeps
            // its own as well.
            auto copy = shared->Clone();
            front->SetSharedMaterial(copy);
            if (engine::Renderer* rear = model->rearWheelDirt.get()) rear->SetSharedMaterial(copy);
        }
    }
    SeatTheBody(*model, true);
}

void MotorbikeController::PlaceOnGround() {
    Vector3Raycast probe;
    // Casts straight down through the given x and z, from INIT_HEIGHT_POSITION above zero to the
    // same distance below. The one probe serves both wheels, so it is reset first to keep the
    // front result out of the rear cast.
    auto cast = [&](Vector3 at, Vector3& hit) {
        probe.Reset();
        probe.before = Vector3(at.x, INIT_HEIGHT_POSITION, at.z);
        probe.now = Vector3(at.x, -INIT_HEIGHT_POSITION, at.z);
        probe.Calculate();
        const bool struck = probe.Raycast(groundLayerMask);
        hit = probe.hit.point;
        return struck;
    };
    Vector3 frontHit, rearHit;
    const bool front = cast(model->position.frontWheelBottom->position(), frontHit);
    const Vector3 rootPosition = model->root->position();
    // The root's own x and z stand for the rear wheel; only the front has a separate wheel point.
    const bool rear = cast(rootPosition, rearHit);
    v->g_v3rFrontWheel.now = frontHit;
    v->g_v3rRearWheel.now = rearHit;
    if (!front && !rear) {
        engine::Debug::LogWarning("[MotorbikeController] " + BikeName(*this) +
                                  ": no ground under either wheel; the bike stays at its grid height");
        return;
    }
    // A probe that found nothing holds a point 6000 m down; only the wheels that found ground count.
    float height = front && rear ? std::min(frontHit.y, rearHit.y) : (front ? frontHit.y : rearHit.y);
    if (!front || !rear)
        engine::Debug::LogWarning("[MotorbikeController] " + BikeName(*this) + ": no ground under the " +
                                  (front ? "rear" : "front") + " wheel; the other wheel places the bike");
    // Only the height changes. With ground at 2.4 under the front and 2.1 under the rear the root
    // goes to 2.1; if the rear probe missed, it goes to 2.4.
    model->root->SetPosition(Vector3(rootPosition.x, height, rootPosition.z));
}

// Replaces the model's own shadow object with two half shadows under a new holder. The old
// object's scale and name are read before it is destroyed; a model without one uses the scale
// already held in v and the name "Shadow". The holder has no parent, so it does not go away with
// the model.
void MotorbikeController::BuildShadow() {
    const GameEnvironment* env = &Environment();
    engine::Transform* root = model->root.get();
    std::string shadowName = "Shadow";
    if (engine::Transform* shadow = model->shadow.get()) {
        v->pt_baseShadowScale = shadow->localScale();
        shadowName = shadow->gameObject()->name();
        SceneObjectTool::Destroy(shadow->gameObject());
        model->shadow.reset();
    }
    GameObject* holder = GameObject::Create(shadowName);
    holder->transform()->SetPositionAndRotation(root->position(), root->rotation());
    v->pt_shadow = holder;
    const Vector3 base = v->pt_baseShadowScale;
    // The sign is turned round: a rearWheelPosition.z of -0.7 puts the halves 0.7 ahead of the
    // holder, which stands at the root.
    const Vector3 local(0, env->shadowHeight, -rearWheelPosition.z);
    auto half = [&](const std::string& path, Vector3 scale) -> GameObject* {
        GameObject* go = SceneObjectTool::InstantiateResources(path, false);
        if (!go) return nullptr;
        go->transform()->SetParent(holder->transform(), false);
        go->transform()->SetLocalPosition(local);
        go->transform()->SetLocalRotation(Quaternion::identity());
        go->transform()->SetLocalScale(scale);
        return go;
    };
    // The left half is mirrored by a negative x scale: a base of (1, 1, 2) gives (-1, 1, 2) on the
    // left and (1, 1, 2) on the right. A resource that fails to load leaves its pointer null.
    v->pt_leftHalfShadow = half(env->motorbike.halfShadowLeft, Vector3(-base.x, base.y, base.z));
    v->pt_rightHalfShadow = half(env->motorbike.halfShadowRight, base);
}

void MotorbikeController::PlaceStartMarker(Vector3 position) {
    GameObject* marker = SceneObjectTool::InstantiateResources(RACER_START_PATH, false);
    if (!marker) return;
    const Quaternion rotation = gameObject()->transform()->rotation();
    const int layer = engine::LayerMask::NameToLayer(ROAD_LAYER_NAME);
    engine::RaycastHit hit;
    // The layer is tested first because a negative index cannot form a mask. The ray starts 3
    // above the grid position and is 10 long, so it finds road down to 7 below it. Road at height
    // 0 puts the marker at 0.25; without a hit the marker takes the grid position itself.
    if (layer >= 0 &&
        engine::Physics::Raycast(position + Vector3(0, 3, 0), Vector3::down(), hit, 10, engine::LayerMask::Of(layer)))
        marker->transform()->SetPositionAndRotation(hit.point + Vector3(0, 0.25f, 0), rotation);
    else
        marker->transform()->SetPositionAndRotation(position, rotation);
}

// Undoes the race side: the clone is destroyed, the template is shown again and the race routines
// are stopped. With play false, MotorbikeModel ignores collisions. CanRace is not asked, so a bike
// that cannot race can still be displayed. The pose is local to the bike's parent, unlike the
// world pose of InitializePlay.
void MotorbikeController::InitializeShow(Vector3 position, Vector3 eulerAngles, bool isUser) {
    user = isUser;
    play = false;
    _turnOn = false;
    DestroyRaceModel(*this);
    gameObject()->transform()->SetLocalPosition(position);
    gameObject()->transform()->SetLocalEulerAngles(eulerAngles);
    if (MotorbikeModel* shown = modelOriginal.get()) {
        shown->gameObject()->SetActive(true);
        // Passing false keeps the sag out of the template's default pose, from which later race
        // models are cloned.
        SeatTheBody(*shown, false);
    }
    StopAllCoroutines();
    _neutralRPMTurnOffRoutine = {};
}

// Writes to the template's rigid body, so race models cloned afterwards inherit the values while
// one already made keeps its own.
void MotorbikeController::ModifyMotorbikeVariable(MotorbikeController& motorbike) {
    if (!motorbike.modelOriginal) return;
    if (engine::Rigidbody* body = motorbike.modelOriginal->rigidbody.get()) {
        body->SetMass(300);
        body->SetDrag(0);
    }
}
