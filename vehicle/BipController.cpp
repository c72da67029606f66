/*
 * Blends rider poses onto bone transforms. TargetPose mixes the two base motions at the stored
 * frame and adds the offset pose; the two MixMotion forms move the bones toward that result, one
 * from the live pose and one from a captured frame. FixMotion skips the base motions and puts the
 * offset straight on the current pose.
 */
#include "vehicle/BipController.h"

#include "engine/core/Debug.h"
#include "engine/scene/Transform.h"

#include <algorithm>

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void BipController::SetBaseMotion(std::shared_ptr<const BipMotion> motion) {
    base1Motion = motion;
    base2Motion = std::move(motion);
}

// The frame is worked out only here, from base 1, so set the motion before the ratio. With no
// motion the frame becomes 0, and repeating the same ratio later does not recompute it.
void BipController::SetBaseMotionFrameRatio(float ratio) {
    if (ratio == _baseMotionFrameRatio) return;
    _baseMotionFrameRatio = ratio;
    _baseMotionFrame = base1Motion ? GetFrameByRatio(*base1Motion, ratio) : 0;
}

// The offset pose is not reset here and carries over to the new bones.
void BipController::Initialize(Transform* root, const std::string& bipObjectFirstWord) {
    SetCollectBips(root, bipObjectFirstWord);
    base1Motion.reset();
    base2Motion.reset();
    base1ToBase2CrossFadeRatio = 0;
    _baseMotionFrameRatio = 0;
    _baseMotionFrame = 0;
}

bool BipController::BaseMotionsReady() {
    if (base1Motion && base2Motion) return UsableMotion(*base1Motion) && UsableMotion(*base2Motion);
    if (!_warnedNoBase) {
        _warnedNoBase = true;
        engine::Debug::LogWarning("[BipController] no base motion set; the pose is left as it is");
    }
    return false;
}

bool BipController::TargetPose(int index, Vector3& position, Quaternion& rotation) const {
    // Base 2 may be shorter than base 1, whose length chose the frame.
    auto frameOf = [this](const BipMotion& m) -> const BipFrame& {
        // For example, frame 25 on a 20-frame motion reads frame 19, so the shorter motion holds
        // its last pose.
        return m.bipFrames[static_cast<size_t>(std::clamp(_baseMotionFrame, 0, m.frameCount() - 1))];
    };
    const BipFrame& f1 = frameOf(*base1Motion);
    const BipFrame& f2 = frameOf(*base2Motion);
    auto i = static_cast<size_t>(index);
    if (i >= f1.bipDatas.size() || i >= f2.bipDatas.size()) return false;
    const BipData& a = f1.bipDatas[i];
    const BipData& b = f2.bipDatas[i];
    const BipData& offset = offsetMotion.bipDatas[i];
    // The offset is added after the blend, so it applies in full at any cross-fade ratio.
    position = Vector3::Lerp(a.position, b.position, base1ToBase2CrossFadeRatio) + offset.position;
    rotation = Quaternion::Lerp(a.rotation, b.rotation, base1ToBase2CrossFadeRatio) * offset.rotation;
    return true;
}

void BipController::MixMotion(float crossFadeRatio) {
    if (!BaseMotionsReady()) return;
    int n = std::min(BIP_SIZE, static_cast<int>(bips.size()));
    Vector3 p;
    Quaternion q;
    for (int i = 0; i < n; ++i) {
        Transform* t = Bip(i);
        if (!t || !TargetPose(i, p, q)) continue;
        // Starting from the live pose makes repeated calls add up: with a fixed target and a ratio
        // of 0.2, three calls leave 0.8 * 0.8 * 0.8 = 0.512 of the gap.
        t->SetLocalPosition(Vector3::Lerp(t->localPosition(), p, crossFadeRatio));
        t->SetLocalRotation(Quaternion::Lerp(t->localRotation(), q, crossFadeRatio));
    }
}

void BipController::MixMotion(const BipMotion& baseMotion, int baseMotionFrame, float crossFadeRatio) {
    if (!HasAllBips() || !UsableMotion(baseMotion) || !BaseMotionsReady()) return;
    CheckFrame(baseMotion, baseMotionFrame);
    const BipFrame& from = baseMotion.bipFrames[static_cast<size_t>(baseMotionFrame)];
    int n = std::min(BIP_SIZE, static_cast<int>(from.bipDatas.size()));
    Vector3 p;
    Quaternion q;
    for (int i = 0; i < n; ++i) {
        Transform* t = Bip(i);
        if (!t || !TargetPose(i, p, q)) continue;
        const BipData& start = from.bipDatas[static_cast<size_t>(i)];
        // The start is the captured pose, not the live one, so calls do not build up: 0 gives the
        // captured pose and 1 the target.
        t->SetLocalPosition(Vector3::Lerp(start.position, p, crossFadeRatio));
        t->SetLocalRotation(Quaternion::Lerp(start.rotation, q, crossFadeRatio));
    }
}

// Call once per freshly written pose; a second call on the same pose would add the offset twice.
void BipController::FixMotion() {
    if (!HasAllBips()) return;
    for (int i = 0; i < BIP_SIZE; ++i) {
        Transform* t = Bip(i);
        if (!t) continue;
        const BipData& offset = offsetMotion.bipDatas[static_cast<size_t>(i)];
        t->SetLocalPosition(t->localPosition() + offset.position);
        t->SetLocalRotation(t->localRotation() * offset.rotation);
    }
}
