// The bike's records, accessors, stat totals, drivers and lifecycle. The set-up and the per-frame
// model are in MotorbikeControllerSetup.cpp and MotorbikeControllerProcess.cpp.
#include "vehicle/MotorbikeController.h"

#include "data/GameEnvironment.h"
#include "data/StoreFormat.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "foundation/AudioObject.h"
#include "foundation/CTime.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventKey.h"
#include "foundation/SceneObjectTool.h"
#include "foundation/SingleTool.h"
#include "race/AIController.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using engine::Vector3;

// Looked up again whenever the cached reference is empty; an environment must exist by then, since
// the result is dereferenced unchecked.
const GameEnvironment& MotorbikeController::Environment() {
    static engine::Ref<GameEnvironment> cached;
    if (!cached) cached = GameEnvironment::instance();
    return *cached;
}

// ---- records ----

void MotorbikeController::Speed::Reset() {
    // Cleared before SetNow, which would otherwise subtract it from the zero.
    reduce = 0;
    SetNow(0, 0);
    // SetNow compares with the whole speed from before the reset, so a bike reset from 50 would
    // count as changed.
    int_isDiff = false;
}

// Derives every form of the speed from one value. The collected reduce is taken off once and then
// cleared: 50.4 with a reduce of 0.9 gives 49.5 and a whole speed of 49. The sign survives in now,
// now_ms and now_mms, while the u fields hold magnitudes; the mms pair is the distance covered in
// this step.
void MotorbikeController::Speed::SetNow(float value, float deltaTime) {
    before = now;
    now = value - reduce;
    uNow = std::fabs(now);
    now_ms = now / Environment().KPH_To_msec;
    uNow_ms = std::fabs(now_ms);
    now_mms = now_ms * deltaTime;
    uNow_mms = uNow_ms * deltaTime;
    reduce = 0;
    int_before = int_now;
    int_now = static_cast<int>(now);  // truncates toward zero
    int_uNow = int_now < 0 ? -int_now : int_now;
    // True only when the whole number changes, so a move from 49.5 to 49.9 does not count.
    int_isDiff = int_before != int_now;
}

void MotorbikeController::FollowSpeed::SetNow(float speed, float deltaTime) {
    // A paused clock gives no rate of change (the speed cannot change without time).
    diff = deltaTime > 0 ? (speed - now) / deltaTime : 0.0f;
    // The follower jumps at once to a speed further from zero but falls back by at most force per
    // second. From 100 towards 90 with force 20 and 0.1 s it reaches 98. The negative branch
    // mirrors this for reversing.
    if (speed >= 0) {
        if (now < speed) now = speed;
        else if (now > speed) now = std::max(now - force * deltaTime, speed);
    } else {
        if (now > speed) now = speed;
        else if (now < speed) now = std::min(now + force * deltaTime, speed);
    }
}

void MotorbikeController::Handle::Reset() {
    target = 0;
    SetNow(0);
    showNow = 0;
}

// Keeps the derived fields in step with now, so now should change only through here. The sign is 1
// at exactly 0 and is never 0 itself.
void MotorbikeController::Handle::SetNow(float value) {
    now = value;
    uNow = std::fabs(now);
    nowAngle = now * maxAngle;
    sign = now >= 0 ? 1.0f : -1.0f;
}

// The blend amount grows with the frame time, and fadeOffset shifts the rate for this call only.
void MotorbikeController::Handle::Update(float fadeOffset, float deltaTime) {
    SetNow(SingleTool::LerpValue(now, target, (fade + fadeOffset) * deltaTime));
}

void MotorbikeController::Curve::SetNowAngle(float handleAngle, float curveAngle) {
    nowAngle = curveAngle;
    uNowAngle = std::fabs(curveAngle);
    // The part of the handle's angle the curve does not deliver, signed: 30 against 22 loses 8.
    losingAngle = handleAngle - curveAngle;
    uLosingAngle = std::fabs(losingAngle);
}

void MotorbikeController::Lean::SetNowAngle(float value) {
    nowAngle = value;
    // maxAngle must not be 0. The ratio is not clamped, so an angle beyond the maximum gives more
    // than 1.
    nowRatio = value / maxAngle;
    uNowAngle = std::fabs(value);
    uNowRatio = uNowAngle / maxAngle;
}

void MotorbikeController::SurfaceResistance::ResetOffsets() {
    brakeResistanceOffset = handleResistanceOffset = moveResistanceOffset = curveMoveResistanceOffset =
        curveResistanceOffset = 0;
}

// The offsets are the base rates scaled by effect; the base rates stay untouched, so repeated
// calls do not build up.
void MotorbikeController::SurfaceResistance::SetOffsets(float effect) {
    brakeResistanceOffset = effect * brakeResistance;
    handleResistanceOffset = effect * handleResistance;
    moveResistanceOffset = effect * moveResistance;
    curveMoveResistanceOffset = effect * curveMoveResistance;
    curveResistanceOffset = effect * curveResistance;
}

// Sums offsets only. The target has to be cleared with ResetOffsets before a new round, or the
// last sum stays in.
void MotorbikeController::SurfaceResistance::AddOffsets(const SurfaceResistance& o) {
    brakeResistanceOffset += o.brakeResistanceOffset;
    handleResistanceOffset += o.handleResistanceOffset;
    moveResistanceOffset += o.moveResistanceOffset;
    curveMoveResistanceOffset += o.curveMoveResistanceOffset;
    curveResistanceOffset += o.curveResistanceOffset;
}

void MotorbikeController::FlagResistance::Reset() {
    resistance = 0;
    ResetOffsets();
}

bool MotorbikeController::FlagResistance::Update(float value) {
    resistance = value;
    if (value <= 0) {
        ResetOffsets();
        return false;
    }
    SetOffsets(std::min(value, 1.0f));
    return true;
}

void MotorbikeController::RoadDistanceResistance::Reset() {
    resistance = 0;
    distance = 0;
    ResetOffsets();
}

// The effect grows with distance travelled, not with time, so a standing bike neither gains nor
// loses any. Reversing counts too, because the unsigned step is used.
void MotorbikeController::RoadDistanceResistance::Update(const Speed& speed, float distanceRatio, bool reducing) {
    if (reducing) distance -= speed.uNow_mms * distanceRatio * reduce;
    else distance += speed.uNow_mms * distanceRatio;
    if (distance <= 0) {
        Reset();
        return;
    }
    // The two limits differ in purpose: resistance is full from overflowDistance on, while
    // distance may run on to limitDistance. With 10 and 15, a bike at 15 must first work off 5
    // before the effect starts to fade.
    distance = std::min(distance, limitDistance);
    resistance = std::min(distance / overflowDistance, 1.0f);
    SetOffsets(resistance);
}

void MotorbikeController::Audio::Play(engine::Transform* parent, float volume) {
    AudioController* audio = AudioController::instance();
    if (!audio || ID.empty()) return;
    // Looked up on the first successful play and kept for later ones.
    if (!_baseItem) _baseItem = audio->IDToBaseItem(ID);
    obj = audio->Play(ID, parent, volume);
}

void MotorbikeController::Audio::Stop() {
    // Letting go of the handle makes a second Stop do nothing.
    if (!obj) return;
    obj.Stop();
    obj.reset();
}

// Builds the two random checks once from Awake; each Reset then only resets and presets them.
void MotorbikeController::ProcessVariable::InitializeAwake() {
    m_gearUpRandomCheck = RandomBoxCheck(GEAR_UP_AUDIO_RANDOM_COUNT, GEAR_UP_AUDIO_RANDOM_PERCENT, 50);
    bf_activateRandomCheck = RandomBoxCheck(BACKFIRE_RANDOM_COUNT, BACKFIRE_RANDOM_PERCENT, 50);
}

// Returns the per-ride state to its start. It reads the bike's speed, gear ratios and torque, so
// those must be in place before the call.
void MotorbikeController::ProcessVariable::Reset(MotorbikeController& m) {
    m_0to100TimeMark = m_0toTopTimeMark = false;
    m_0toNTime = m_nto0StoppingDistance = 0;
    m_translateForwardTarget = Vector3::forward();
    m_translateUpTarget = Vector3::up();
    m_curvePivotAxis = Vector3::up();
    m_clutch = false;
    m_CVTSpinReady = true;
    m_CVTSpin = false;
    m_CVTSpinRatio = 0;

    // Shift speeds are fractions of the full top speed as it stands now: 200 plus offsets of 10 at
    // modifier 1 gives 210, and a ratio of 0.5 shifts at 105. This loop does not follow a later
    // change of modifier or extraSpeed.
    const float top = (m.speed.top + m.speed.topOffset1 + m.speed.topOffset2 + m.speed.extraSpeed) * m.speed.modifier;
    m_changeGearSpeeds.assign(m.changeGearSpeedRatios.size(), 0.0f);
    for (std::size_t i = 0; i < m.changeGearSpeedRatios.size(); ++i) m_changeGearSpeeds[i] = top * m.changeGearSpeedRatios[i];
    // Is -1 when the bike has no gear ratios.
    m_changeGearSpeedsLastIndex = static_cast<int>(m_changeGearSpeeds.size()) - 1;
    m_changeGear = false;
    // Gears count from 1, whereas the shift speeds are indexed from 0.
    m_gearPosition = 1;

    m_gearUpRandomCheck.Reset();
    m_gearUpRandomCheck.UpdatePreset();
    m_overRPM = false;
    m_tireLockElse = 1;
    m_engineAudioRatio = 1;
    m_engineAudioPitch = 0;

    g_v3rFrontWheel.Reset();
    g_v3rRearWheel.Reset();
    f_v3rForward.Reset();
    r_sign = 1;
    r_roadResistance.Reset();
    r_roadResistanceSubRoadCurb = 0;
    r_wheelPosition = 0;
    rl_realtimeSinceStartup = 0;
    g_hasGround = false;
    sh_frontWheelBottomToGroundDistance = sh_rearWheelBottomToGroundDistance = 0;
    sh_positionTarget = sh_position = 0;

    bf_activateRandomCheck.Reset();
    bf_activateRandomCheck.UpdatePreset();
    ts_brake = 0;
    // Takes the base torque and its first offset only, without the modifier and the extras that
    // TotalTorque adds.
    w_torque = (m.torque + m.torqueOffset1) * WILLY_ACTION_TORQUE_RATIO;
}

// ---- lifecycle ----

MotorbikeController::MotorbikeController() : v(std::make_unique<ProcessVariable>()) {}

MotorbikeController::~MotorbikeController() = default;

// Fills the surface records and audio IDs from the constants. This sets rates and limits only; the
// running resistance and distance are left to the records' own Reset and Update.
void MotorbikeController::Awake() {
    v->InitializeAwake();
    // Five floats in a row, so the order matters: brake, handle, move, curve move, curve.
    auto base = [](SurfaceResistance& r, float brake, float handle, float move, float curveMove, float curve) {
        r.brakeResistance = brake;
        r.handleResistance = handle;
        r.moveResistance = move;
        r.curveMoveResistance = curveMove;
        r.curveResistance = curve;
    };
    // Only the surfaces whose effect builds up over distance get these values; the curb has none.
    auto growth = [](RoadDistanceResistance& r, float overflow, float limit, float reduce) {
        r.overflowDistance = overflow;
        r.limitDistance = limit;
        r.reduce = reduce;
    };
    base(roadNormalDirtResistance, ROAD_NORMAL_DIRT_RESISTANCE_BRAKE_RESISTANCE,
         ROAD_NORMAL_DIRT_RESISTANCE_HANDLE_RESISTANCE, ROAD_NORMAL_DIRT_RESISTANCE_MOVE_RESISTANCE,
         ROAD_NORMAL_DIRT_RESISTANCE_CURVE_MOVE_RESISTANCE, ROAD_NORMAL_DIRT_RESISTANCE_CURVE_RESISTANCE);
    growth(roadNormalDirtResistance, ROAD_NORMAL_DIRT_RESISTANCE_OVERFLOW_DISTANCE,
           ROAD_NORMAL_DIRT_RESISTANCE_LIMIT_DISTANCE, ROAD_NORMAL_DIRT_RESISTANCE_REDUCE);
    base(roadCurbResistance, ROAD_CURB_RESISTANCE_BRAKE_RESISTANCE, ROAD_CURB_RESISTANCE_HANDLE_RESISTANCE,
         ROAD_CURB_RESISTANCE_MOVE_RESISTANCE, ROAD_CURB_RESISTANCE_CURVE_MOVE_RESISTANCE,
         ROAD_CURB_RESISTANCE_CURVE_RESISTANCE);
    base(roadDirtResistance, ROAD_DIRT_RESISTANCE_BRAKE_RESISTANCE, ROAD_DIRT_RESISTANCE_HANDLE_RESISTANCE,
         ROAD_DIRT_RESISTANCE_MOVE_RESISTANCE, ROAD_DIRT_RESISTANCE_CURVE_MOVE_RESISTANCE,
         ROAD_DIRT_RESISTANCE_CURVE_RESISTANCE);
    growth(roadDirtResistance, ROAD_DIRT_RESISTANCE_OVERFLOW_DISTANCE, ROAD_DIRT_RESISTANCE_LIMIT_DISTANCE,
           ROAD_DIRT_RESISTANCE_REDUCE);
    base(roadGrassResistance, ROAD_GRASS_RESISTANCE_BRAKE_RESISTANCE, ROAD_GRASS_RESISTANCE_HANDLE_RESISTANCE,
         ROAD_GRASS_RESISTANCE_MOVE_RESISTANCE, ROAD_GRASS_RESISTANCE_CURVE_MOVE_RESISTANCE,
         ROAD_GRASS_RESISTANCE_CURVE_RESISTANCE);
    growth(roadGrassResistance, ROAD_GRASS_RESISTANCE_OVERFLOW_DISTANCE, ROAD_GRASS_RESISTANCE_LIMIT_DISTANCE,
           ROAD_GRASS_RESISTANCE_REDUCE);
    roadNormalDirtAudio.ID = ROAD_NORMAL_DIRT_AUDIO_ID;
    roadCurbAudio.ID = ROAD_CURB_AUDIO_ID;
    roadDirtAudio.ID = ROAD_DIRT_AUDIO_ID;
    roadGrassAudio.ID = ROAD_GRASS_AUDIO_ID;
    roadLimitCrashAudio.ID = ROAD_LIMIT_CRASH_AUDIO_ID;
    windAudio.ID = WIND_AUDIO_ID;
    backfireAudio.ID = BACKFIRE_AUDIO_ID;
    // A back pointer to this bike, so the board must not be used after the bike is gone.
    resultBoard.motorbike = this;
}

void MotorbikeController::Update() {
    if (!play) return;
    // Refreshed before Process, so the step works with this frame's time.
    v->deltaTime = CTime::deltaTime();
    Process();
}

// Wipes out any velocity that physics gave the body since the last step, so that contacts cannot
// make the bike drift or spin by itself.
void MotorbikeController::FixedUpdate() {
    if (!play || !model) return;
    if (engine::Rigidbody* body = model->rigidbody.get()) {
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
}

// The bus holds delegates bound to this bike and would otherwise call into a destroyed object.
void MotorbikeController::OnDestroy() { DropListenners(); }

// ---- accessors ----

void MotorbikeController::SetTurnOn(bool value) {
    // Only the change from on to off silences the engine; switching on does not bring the volume
    // back here.
    const bool was = _turnOn;
    _turnOn = value;
    if (was && !value) {
        engineAudio1.SetVolume(0);
        engineAudio2.SetVolume(0);
    }
}

// Writes all three controls together, so the setters below exclude one another: each clears the
// other two, even when given 0 or false. SetBrake(0) therefore also releases the accelerator.
void MotorbikeController::SetControls(float accelerator, float brake, bool reverse) {
    _accelerator = fuelInjection = accelerator;
    _brake = brakeOilPressure = brake;
    _reverse = reverse;
}

void MotorbikeController::SetAccelerator(float value) { SetControls(value, 0, false); }
void MotorbikeController::SetBrake(float value) { SetControls(0, value, false); }
void MotorbikeController::SetReverse(bool value) { SetControls(0, 0, value); }

void MotorbikeController::SetNeutralRPMEnable(bool value) {
    if (value == _neutralRPMEnable) return;
    if (value) {
        _neutralRPMEnable = true;
        return;
    }
    // The flag is not cleared here but left to the routine, so a repeated request to switch off
    // can get this far again. Stopping the earlier routine keeps two from running at once.
    if (_neutralRPMTurnOffRoutine) StopCoroutine(_neutralRPMTurnOffRoutine);
    _neutralRPMTurnOffRoutine = StartCoroutine(NeutralRPMTurnOffProcess());
}

engine::GameObject* MotorbikeController::ShadowRender() const { return v->pt_shadow.get(); }

// ---- stat totals and balance ----

namespace {
// Names sort as the invariant culture sorts them: letters regardless of case first, and on a tie
// the lower-case letter before the upper-case one.
int CompareNames(const std::string& a, const std::string& b) {
    // The cast is needed because tolower is undefined for negative char values.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const std::size_t n = std::min(a.size(), b.size());
    // Digits compare as characters, so "bike10" comes before "Bike2".
    for (std::size_t i = 0; i < n; ++i)
        if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]) ? -1 : 1;
    // When one name is the start of the other, the shorter comes first.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) ? -1 : 1;
    return 0;
}

// Below or at 1 the modifier counts as it is; above 1 it is squared, and doubled as well with
// floorScale. So 0.9 stays 0.9, while 1.2 gives 1.44 or 2.88.
float CurveFactor(float statsModifier, bool floorScale) {
    if (statsModifier > 1) return (floorScale ? 2.0f : 1.0f) * statsModifier * statsModifier;
    return statsModifier;
}
}  // namespace

float MotorbikeController::totalCurveResistance() const {
    const float sum = curveResistance + curveResistanceOffset1 + curveResistanceOffset2 + 10 * accelExtra;
    return std::max(CurveFactor(statsModifier, true) * sum, 400.0f);
}

// The same sum without the doubling and the lower limit: 300 at modifier 1.2 gives 432.
float MotorbikeController::maxCurveResistance() const {
    return CurveFactor(statsModifier, false) *
           (curveResistance + curveResistanceOffset1 + curveResistanceOffset2 + 10 * accelExtra);
}

// Closes a share of the gap per call, so it has to be called every frame to arrive. At 0.02 s the
// share is 0.04, taking 1 towards 1.5 to 1.02. The clamp stops a frame longer than half a second
// from overshooting; force sets the value at once.
void MotorbikeController::SetModifier(float value, bool force) {
    const float a = force ? 1.0f : std::clamp(2 * engine::Time::deltaTime(), 0.0f, 1.0f);
    statsModifier += (value - statsModifier) * a;
    speed.modifier += (value - speed.modifier) * a;
}

// Eases like SetModifier, but the value is added to torque and speed rather than multiplying them.
void MotorbikeController::SetExtraValue(float value, bool force) {
    const float a = force ? 1.0f : std::clamp(2 * engine::Time::deltaTime(), 0.0f, 1.0f);
    accelExtra += (value - accelExtra) * a;
    speed.extraSpeed += (value - speed.extraSpeed) * a;
}

float MotorbikeController::TotalTorque(float s) {
    float t = statsModifier * (torque + torqueOffset1 + torqueOffset2 + torqueOffset3 + accelExtra);
    v->a = t;
    // At speed 100 the loss equals torqueResistance in percent: 200 with a resistance of 20 leaves
    // 160. It grows in proportion to the speed.
    t = t - s * 0.01f * (t * 0.01f * Environment().motorbike.torqueResistance);
    if (!user) return t;
    // A bike without a top speed has no share of it to lose torque over.
    const float r = speed.top > 0 ? s / speed.top : 0.0f;
    // Only the player's bike loses torque in steps near its top speed. With a top of 200, speed
    // 150 keeps 70 percent and 185 keeps 60. The share is measured against speed.top alone,
    // without offsets or extra speed.
    if (r < 0.7f) return t;
    if (r < 0.9f) return t * 0.7f;
    return t * 0.6f;
}

float MotorbikeController::TotalBrakeTorque(float s) {
    if (user) {
        // Records the speed at which a braking starts. Clearing isBrakeRelease makes this happen
        // once per press, so the fade below keeps the same reference until the flag is set again.
        // The log shows the previous reference.
        if (VeskManager* vesk = VeskManager::Instance.get(); vesk && vesk->isInputBrake && vesk->isBrakeRelease) {
            engine::Debug::Log("currentSpeed " + StoreFormat::FormatFloat(currentSpeed));
            currentSpeed = s;
            vesk->isBrakeRelease = false;
        }
    }
    float b = statsModifier * (brakeTorque + brakeTorqueOffset1 + brakeTorqueOffset2 + accelExtra);
    v->a = b;
    b = b - s * 0.01f * (b * 0.01f * Environment().motorbike.brakeTorqueResistance);
    if (!user) return b;
    // Without a recorded speed there is nothing to divide by; a moving bike then gets the full
    // brake.
    if (currentSpeed == 0) return s > 0 ? b : b * 0.1f;
    // The player's brake weakens as the bike slows from the recorded speed. Starting from 100, it
    // is full at 90, 60 percent at 80 and 10 percent at 60.
    const float r = s / currentSpeed;
    if (r > 0.85f) return b;
    if (r > 0.7f) return b * 0.6f;
    return b * 0.1f;
}

// Uses the bike's own torqueResistance as a plain amount per 100 of speed, not a percentage: 200
// with a resistance of 20 gives 170 at 150. There is no lower limit, so a high enough speed makes
// it negative.
float MotorbikeController::TotalLocalTorque(float s) const {
    return torque + torqueOffset1 + torqueOffset2 + torqueOffset3 - 0.01f * s * torqueResistance;
}

float MotorbikeController::TotalLocalBrakeTorque(float s) const {
    return brakeTorque + brakeTorqueOffset1 + brakeTorqueOffset2 - 0.01f * s * brakeTorqueResistance;
}

// Angle in degrees between the bike's level heading and the road, 0 to 180 without a side: 90 is
// across the road and 180 the wrong way.
float MotorbikeController::forwardDriveAngle() const {
    if (!model || !model->root) return 0;
    Vector3 f = model->root->forward();
    f.y = 0;
    f = f.normalized();
    const float lengths = f.magnitude() * roadLineForwardDirection.magnitude();
    // A bike pointing straight up or a missing road direction has no angle to measure and reports
    // 0.
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, for which acos returns NaN.
    const float c = std::clamp(Vector3::Dot(f, roadLineForwardDirection) / lengths, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
}

// Orders by the smaller positionValue first, and by name on a tie, so that equal bikes keep a
// stable order. A bike without a game object counts as having an empty name and comes before named
// ones.
int MotorbikeController::CompareTo(const MotorbikeController& other) const {
    if (positionValue < other.positionValue) return -1;
    if (positionValue > other.positionValue) return 1;
    static const std::string none;
    return CompareNames(gameObject() ? gameObject()->name() : none,
                        other.gameObject() ? other.gameObject()->name() : none);
}

// ---- drivers ----

void MotorbikeController::SupportAutoDriving(bool enable) {
    // The race manager holds the player's link; until it exists there is nobody to hand over.
    engine::Debug::Log(std::string("SupportAutoDriving(") + (enable ? "true" : "false") +
                       "): no race manager, the player's driver stays");
}

void MotorbikeController::SupportAutoDriving(LinkController* link, bool enable) {
    if (!link) return;
    const auto& env = GameEnvironment::instance()->motorbike;
    if (enable) {
        // link->AI is set only while a computer driver is installed, so repeated requests in
        // either direction do nothing.
        if (link->AI) return;
        auto* driver = SceneObjectTool::InstantiateResources<AIController>(env.AIController, false);
        // The new driver is created before the old one is touched, so a missing template never
        // leaves the racer without a driver.
        if (!driver) {
            engine::Debug::LogWarning("SupportAutoDriving: no computer driver template at \"" + env.AIController +
                                      "\"; the player's driver stays");
            return;
        }
        // Installing also unsubscribes and destroys the player's driver. Only then is the new one
        // marked ready.
        link->InitializeInput(0, driver);
        driver->ready = true;
        engine::Debug::Log("auto driving on");
    } else {
        AIController* ai = link->AI.get();
        if (!ai) return;
        auto* driver = SceneObjectTool::InstantiateResources<InputController>(env.userInputControllerPath, false);
        if (!driver) {
            engine::Debug::LogWarning("SupportAutoDriving: no human driver template at \"" +
                                      env.userInputControllerPath + "\"; the computer driver stays");
            return;
        }
        // The computer driver lives on until the end of the frame, so it is switched off before it
        // is replaced.
        ai->ready = false;
        link->InitializeInput(0, driver);
        engine::Debug::Log("auto driving off");
    }
}

void MotorbikeController::AddListenners() {
    // Only the player's bike answers these requests, and _listening keeps a second call from
    // registering twice. It is set only once a bus was found, so a call that came too early can be
    // repeated.
    if (!user || _listening) return;
    EventDispatcher* bus = EventDispatcher::Instance();
    if (!bus) return;
    bus->addListener(EventKey::RequestAutoDriveOn,
                     EventDispatcherDelegateNonParams(this, &MotorbikeController::OnRequestAutoDrivingOn), this);
    bus->addListener(EventKey::RequestAutoDriveOff,
                     EventDispatcherDelegateNonParams(this, &MotorbikeController::OnRequestAutoDrivingOff), this);
    _listening = true;
}

void MotorbikeController::DropListenners() {
    if (!_listening) return;
    _listening = false;
    EventDispatcher* bus = EventDispatcher::Instance();
    if (!bus) return;
    // Built from the same object and method as in AddListenners, so that the bus can match the
    // registered ones.
    bus->dropListener(EventKey::RequestAutoDriveOn,
                      EventDispatcherDelegateNonParams(this, &MotorbikeController::OnRequestAutoDrivingOn));
    bus->dropListener(EventKey::RequestAutoDriveOff,
                      EventDispatcherDelegateNonParams(this, &MotorbikeController::OnRequestAutoDrivingOff));
}

void MotorbikeController::OnRequestAutoDrivingOn() { SupportAutoDriving(true); }
void MotorbikeController::OnRequestAutoDrivingOff() { SupportAutoDriving(false); }
