// The rider half of RiderController in a race: the race copy of the model on the bike, the pose
// step after all per-frame work, the player's own materials and the respawn flicker.
#include "vehicle/RiderController.h"

#include "data/GameEnvironment.h"
#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "foundation/CTime.h"
#include "foundation/SceneObjectTool.h"
#include "race/InGameManager.h"
#include "vehicle/BipController.h"
#include "vehicle/BipDatas.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderModel.h"

#include <algorithm>

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
// InitializePlayModel sets up the race rider: it copies the original model onto the bike's mount,
// keeps pointers into that copy's blender, fills the offset fields from the seat pose and starts
// PlayProcess. From then on LateUpdate writes the offset fields into the blender, mixes, and puts
// the hands on the grips last. The kept pointers are good for as long as the copy lives, so code
// asks LiveBip first and DestroyRaceModel clears them together. Separately, InitPlayerView fetches
// the suit and helmet materials, which the flicker methods then fade through one alpha value.
constexpr const char* kAlpha = "_Alpha";
}

void RiderController::Awake() { LoadSharedMotions(); }

// Slots that are already filled are passed over, so a motion is looked up until it is found and
// then kept. With no asset the slot stays empty and ends in the same warning as a missing name.
void RiderController::LoadSharedMotions() {
    struct Slot {
        std::shared_ptr<const BipMotion>* motion;
        const char* name;
    };
    const Slot slots[] = {{&_hangOffLeftLegDownMotion, HANG_OFF_LEFT_LEG_DOWN_MOTION},
                          {&_hangOffRightLegDownMotion, HANG_OFF_RIGHT_LEG_DOWN_MOTION},
                          {&_hangOffLeftMotion, HANG_OFF_LEFT_MOTION},
                          {&_hangOffRightMotion, HANG_OFF_RIGHT_MOTION},
                          {&_reverseMotion, REVERSE_MOTION}};
    // A motion still missing is asked for again by the next rider, so each lack is logged per rider
    // made, not per frame.
    for (const Slot& s : slots) {
        if (*s.motion) continue;
        BipDatas* asset = BipDatas::instance();
        if (asset) *s.motion = asset->GetMotion(s.name);
        if (!*s.motion)
            engine::Debug::LogWarningFormat("[RiderController] no motion \"{}\" in {}; the rider keeps its pose instead",
                                            s.name, BipDatas::ASSET_PATH);
    }
}

// _bip points inside the model, so it dangles once the model is destroyed. Testing the model
// handle first turns that into null. Ask again after every wait instead of keeping the result.
BipController* RiderController::LiveBip() const { return model ? _bip : nullptr; }

// The object is destroyed while its handle can still find it, then everything that pointed into it
// is cleared. With no race model only the clearing is left to do. Both InitializePlayModel and
// InitializeShow begin from this state.
void RiderController::DestroyRaceModel() {
    if (RiderModel* old = model.get()) SceneObjectTool::Destroy(old->gameObject());
    model.reset();
    _bip = nullptr;
    _BIP_L_HAND.reset();
    _BIP_R_HAND.reset();
    for (BipData** entry : {&_offset_BIP_L_THIGH, &_offset_BIP_L_CALF, &_offset_BIP_L_FOOT, &_offset_BIP_R_THIGH,
                            &_offset_BIP_R_CALF, &_offset_BIP_R_FOOT, &_offset_BIP_SPINE1, &_offset_BIP_SPINE2,
                            &_offset_BIP_HEAD, &_offset_BIP_L_UPPERARM, &_offset_BIP_L_FOREARM, &_offset_BIP_L_FINGER1,
                            &_offset_BIP_L_FINGER11, &_offset_BIP_R_UPPERARM, &_offset_BIP_R_FOREARM,
                            &_offset_BIP_R_FINGER1, &_offset_BIP_R_FINGER11})
        *entry = nullptr;
}

// Prepares a rider for a race and can be called again: the former copy goes first, and at the end
// the old routines are stopped. Without an original model the offset fields are still filled and
// PlayProcess still starts, but PoseProcess returns early.
void RiderController::InitializePlayModel(MotorbikeController* motorbike) {
    DestroyRaceModel();
    if (RiderModel* original = modelOriginal.get()) {
        GameObject* source = original->gameObject();
        // The source is switched off before copying, so the copy isn't seen until it is switched
        // on below, after it has been put on the bike.
        source->SetActive(false);
        GameObject* copy = SceneObjectTool::Instantiate(source, false);
        copy->SetName("<Model> " + gameObject()->name());
        model = copy->GetComponent<RiderModel>();
        if (InGameManager* manager = InGameManager::instance()) manager->listRiders.emplace_back(copy);
    }

    RiderModel* m = model.get();
    MotorbikeModel* bikeModel = motorbike ? motorbike->model.get() : nullptr;
    if (m) {
        // A model without a root of its own is moved by its own transform.
        Transform* root = m->root ? m->root.get() : m->transform();
        Transform* mount = bikeModel ? bikeModel->riderPosition.get() : nullptr;
        if (mount) {
            // The rider takes the mount's parent and local pose, so it sits exactly where the
            // mount was and moves with the same part of the bike.
            root->SetParent(mount->parent(), false);
            root->SetLocalPosition(mount->localPosition());
            root->SetLocalRotation(mount->localRotation());
        } else {
            engine::Debug::LogWarningFormat("[RiderController] {}: the bike has no rider mount; the rider stays where it is",
                                            gameObject()->name());
        }
        m->gameObject()->SetActive(true);
        // The mount goes only now, because its parent and pose were needed above.
        if (mount) SceneObjectTool::Destroy(mount->gameObject());
        _animation = m->clipPlayer();
        _bip = &m->bip;
    } else {
        _animation.reset();
    }
    // The former routines may have been cut off mid-clip or mid-fade with these still set, and the
    // pose step would then never mix again.
    _animationPlaying = false;
    _customBipMix = false;

    if (BipController* bip = LiveBip()) {
        // With too few bones the hand handles stay empty, and PoseProcess takes that as the sign
        // not to pose at all. The warning comes once per rider, however often the model is set up.
        if (static_cast<int>(bip->bips.size()) >= BipManager::BIP_SIZE) {
            _BIP_L_HAND = bip->bips[BipManager::BIP_L_HAND];
            _BIP_R_HAND = bip->bips[BipManager::BIP_R_HAND];
        } else if (!_warnedBones) {
            _warnedBones = true;
            engine::Debug::LogWarningFormat("[RiderController] {}: the rider model has {} of the {} bones; it is not posed",
                                            gameObject()->name(), bip->bips.size(), BipManager::BIP_SIZE);
        }
        // Addresses of the elements are kept for the whole race, so bipDatas must not move its
        // storage while the model lives.
        auto entry = [bip](int index) { return &bip->offsetMotion.bipDatas[static_cast<size_t>(index)]; };
        _offset_BIP_L_THIGH = entry(BipManager::BIP_L_THIGH);
        _offset_BIP_L_CALF = entry(BipManager::BIP_L_CALF);
        _offset_BIP_L_FOOT = entry(BipManager::BIP_L_FOOT);
        _offset_BIP_R_THIGH = entry(BipManager::BIP_R_THIGH);
        _offset_BIP_R_CALF = entry(BipManager::BIP_R_CALF);
        _offset_BIP_R_FOOT = entry(BipManager::BIP_R_FOOT);
        _offset_BIP_SPINE1 = entry(BipManager::BIP_SPINE1);
        _offset_BIP_SPINE2 = entry(BipManager::BIP_SPINE2);
        _offset_BIP_HEAD = entry(BipManager::BIP_HEAD);
        _offset_BIP_L_UPPERARM = entry(BipManager::BIP_L_UPPERARM);
        _offset_BIP_L_FOREARM = entry(BipManager::BIP_L_FOREARM);
        _offset_BIP_L_FINGER1 = entry(BipManager::BIP_L_FINGER1);
        _offset_BIP_L_FINGER11 = entry(BipManager::BIP_L_FINGER11);
        _offset_BIP_R_UPPERARM = entry(BipManager::BIP_R_UPPERARM);
        _offset_BIP_R_FOREARM = entry(BipManager::BIP_R_FOREARM);
        _offset_BIP_R_FINGER1 = entry(BipManager::BIP_R_FINGER1);
        _offset_BIP_R_FINGER11 = entry(BipManager::BIP_R_FINGER11);
    }

    // Base offsets from the bike's seat pose.
    const MotorbikeController::RiderPosition rp = motorbike ? motorbike->riderPosition : MotorbikeController::RiderPosition{};
    _offset_BIP_L_THIGH_eulerAngles = rp.BIP_L_THIGH;
    _offset_BIP_L_CALF_eulerAngles = rp.BIP_L_CALF;
    _offset_BIP_L_FOOT_eulerAngles = Vector3::zero();
    // Slot 0 starts at the stop angles, the same value ForwardMotionStep computes at ratio 0, so
    // the leg doesn't jump on its first frame. Slot 1 starts empty for the hang-off.
    _offset_BIP_R_THIGH_eulerAngles = {rp.BIP_STOP_R_THIGH, Vector3::zero()};
    _offset_BIP_R_CALF_eulerAngles = {rp.BIP_STOP_R_CALF, Vector3::zero()};
    _offset_BIP_R_FOOT_eulerAngles = Vector3::zero();
    _offset_BIP_SPINE1_eulerAngles = rp.BIP_SPINE1;
    _offset_BIP_SPINE2_eulerAngles = rp.BIP_SPINE2;
    _offset_BIP_HEAD_eulerAngles = {Vector3::zero(), Vector3::zero()};
    _offset_BIP_L_UPPERARM_eulerAngles = rp.BIP_L_UPPERARM;
    _offset_BIP_L_FOREARM_eulerAngles = rp.BIP_L_FOREARM;
    _offset_BIP_R_UPPERARM_eulerAngles = rp.BIP_R_UPPERARM;
    _offset_BIP_R_FOREARM_eulerAngles = rp.BIP_R_FOREARM;
    for (Vector3* finger : {&_offset_BIP_L_FINGER1_eulerAngles, &_offset_BIP_L_FINGER11_eulerAngles,
                            &_offset_BIP_R_FINGER1_eulerAngles, &_offset_BIP_R_FINGER11_eulerAngles,
                            &_offset_BIP_R_HAND_position, &_offset_BIP_R_HAND_eulerAngles})
        *finger = Vector3::zero();
    // PoseProcess doesn't write these four entries, so this is where they get their angles.
    // Without a model the entry pointers are null, hence the test.
    if (LiveBip()) {
        // The arms keep their seat angles for the whole race.
        _offset_BIP_L_UPPERARM->SetEulerAngles(_offset_BIP_L_UPPERARM_eulerAngles);
        _offset_BIP_L_FOREARM->SetEulerAngles(_offset_BIP_L_FOREARM_eulerAngles);
        _offset_BIP_R_UPPERARM->SetEulerAngles(_offset_BIP_R_UPPERARM_eulerAngles);
        _offset_BIP_R_FOREARM->SetEulerAngles(_offset_BIP_R_FOREARM_eulerAngles);
    }

    // Old routines must end before the new one starts, or two sets would write the same fields in
    // turn.
    StopAllCoroutines();
    StartCoroutine(PlayProcess());
}

void RiderController::LateUpdate() { PoseProcess(); }

// The order matters: offsets go into the blender, the blender moves the bones, and the hands are
// set afterwards, since an earlier hand position would be lost in the mix. Nothing is posed in
// show mode, where play is false, or while stopIK is set.
void RiderController::PoseProcess() {
    if (!play || stopIK) return;
    BipController* bip = LiveBip();
    Transform* leftHand = _BIP_L_HAND.get();
    Transform* rightHand = _BIP_R_HAND.get();
    if (!bip || !leftHand || !rightHand) return;

    _offset_BIP_L_THIGH->SetEulerAngles(_offset_BIP_L_THIGH_eulerAngles);
    _offset_BIP_L_CALF->SetEulerAngles(_offset_BIP_L_CALF_eulerAngles);
    _offset_BIP_L_FOOT->SetEulerAngles(_offset_BIP_L_FOOT_eulerAngles);
    // The slots are summed: 40 from the riding pose and -10 from the hang-off give 30. Neither
    // routine needs to know of the other.
    _offset_BIP_R_THIGH->SetEulerAngles(_offset_BIP_R_THIGH_eulerAngles[0] + _offset_BIP_R_THIGH_eulerAngles[1]);
    _offset_BIP_R_CALF->SetEulerAngles(_offset_BIP_R_CALF_eulerAngles[0] + _offset_BIP_R_CALF_eulerAngles[1]);
    _offset_BIP_R_FOOT->SetEulerAngles(_offset_BIP_R_FOOT_eulerAngles);
    _offset_BIP_SPINE1->SetEulerAngles(_offset_BIP_SPINE1_eulerAngles);
    _offset_BIP_SPINE2->SetEulerAngles(_offset_BIP_SPINE2_eulerAngles);
    _offset_BIP_HEAD->SetEulerAngles(_offset_BIP_HEAD_eulerAngles[0] + _offset_BIP_HEAD_eulerAngles[1]);
    _offset_BIP_L_FINGER1->SetEulerAngles(_offset_BIP_L_FINGER1_eulerAngles);
    _offset_BIP_L_FINGER11->SetEulerAngles(_offset_BIP_L_FINGER11_eulerAngles);
    _offset_BIP_R_FINGER1->SetEulerAngles(_offset_BIP_R_FINGER1_eulerAngles);
    _offset_BIP_R_FINGER11->SetEulerAngles(_offset_BIP_R_FINGER11_eulerAngles);

    // Three cases: a clip drives the bones and FixMotion follows it; BackwardMotionProcess is
    // running its own fade and nothing is mixed here; or this step mixes by a share of the frame
    // time. At a fade of 14, a frame of 0.02 gives 0.28.
    if (_animationPlaying) {
        bip->FixMotion();
    } else if (!_customBipMix) {
        const GameEnvironment* env = GameEnvironment::instance();
        bip->MixMotion((env ? env->rider.motionFade : 14.0f) * CTime::deltaTime());
    }

    MotorbikeController* bike = _motorbike.get();
    MotorbikeModel* bikeModel = bike ? bike->model.get() : nullptr;
    if (!bikeModel) return;
    if (Transform* grip = bikeModel->leftHandPosition.get()) leftHand->SetPositionAndRotation(grip->position(), grip->rotation());
    if (Transform* grip = bikeModel->rightHandPosition.get()) {
        // The shift runs along the hand's own axes as the mix left them, because the rotation is
        // set afterwards; swapping the two lines would move the hand in another direction. The
        // throttle twist is multiplied on the right of the grip's rotation, so it turns about the
        // grip's axes.
        rightHand->SetPosition(grip->position());
        rightHand->Translate(_offset_BIP_R_HAND_position, engine::Space::Self);
        rightHand->SetRotation(grip->rotation() * Quaternion::Euler(_offset_BIP_R_HAND_eulerAngles));
    }
}

// Dresses the race copy if there is one, otherwise the original. The materials belong to the model
// chosen now, so after a new race copy is made this must be called again for the flicker to reach
// it.
void RiderController::InitPlayerView() {
    RiderModel* m = model ? model.get() : modelOriginal.get();
    if (!m) {
        engine::Debug::LogWarningFormat("[RiderController] {}: no rider model to dress for the player", gameObject()->name());
        return;
    }
    std::shared_ptr<engine::Shader> shader;
    if (data && !data->playerShader.empty()) {
        shader = engine::Shader::Find(data->playerShader);
        if (!shader) engine::Debug::LogWarningFormat("[RiderController] no shader \"{}\"; the player's rider keeps its own",
                                                     data->playerShader);
    }
    // Gives null when the part, its renderer or its material is missing; SetFlickerAlpha passes
    // over null. The alpha is set after the shader, so the new shader gets it too.
    auto own = [&shader](GameObject* part) -> std::shared_ptr<engine::Material> {
        engine::Renderer* r = part ? part->GetComponentInChildren<engine::Renderer>(true) : nullptr;
        if (!r) return nullptr;
        std::shared_ptr<engine::Material> copy = r->material();
        if (!copy) return nullptr;
        if (shader) copy->SetShader(shader);
        copy->SetFloat(kAlpha, 1);
        return copy;
    };
    suitMaterial = own(m->suit.get());
    helmetMaterial = own(m->helmet.get());
    if (!suitMaterial) engine::Debug::LogWarningFormat("[RiderController] {}: the rider has no suit renderer", gameObject()->name());
}

void RiderController::SetFlickerAlpha(float alpha) {
    if (suitMaterial) suitMaterial->SetFloat(kAlpha, alpha);
    if (helmetMaterial) helmetMaterial->SetFloat(kAlpha, alpha);
}

void RiderController::UpdateFlickering(float time) { SetFlickerAlpha(flickeringCurve.Evaluate(time)); }

void RiderController::TurnOffFlickering() { SetFlickerAlpha(1); }

// Raises the alpha by 1 per second from where the flicker left it, so 0.25 takes 0.75 seconds. The
// suit's alpha is the start for the helmet as well. Without a suit material the start counts as 0
// and the routine ends at once.
engine::Routine RiderController::TurnOffFlickeringSlowly() {
    float alpha = suitMaterial ? suitMaterial->GetFloat(kAlpha) : 0.0f;
    if (alpha <= 0) co_return;
    while (alpha < 1) {
        co_await engine::WaitForEndOfFrame();
        // The clamp makes the last step land on exactly 1: 0.99 + 0.02 becomes 1, which also ends
        // the loop.
        alpha = std::clamp(alpha + engine::Time::deltaTime(), 0.0f, 1.0f);
        SetFlickerAlpha(alpha);
    }
}
