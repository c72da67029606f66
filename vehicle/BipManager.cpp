/*
 * Poses a list of bone transforms from recorded frames, reads poses back into a small capture
 * buffer, and blends between poses. Bones and frame data are matched purely by index, so bips must
 * be in the order the motion was recorded in. A request given as a ratio first becomes a frame
 * number, CheckFrame then clamps it, and ApplyFrame or CrossFadeBone writes the local position and
 * rotation. Missing bones are skipped, and a motion without frames leaves the pose alone.
 */
#include "vehicle/BipManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

BipManager::BipData::BipData() = default;

BipManager::BipData::BipData(Vector3 position_, Quaternion rotation_)
    : position(position_), rotation(rotation_), _eulerAngles(rotation_.eulerAngles()) {}

// The comparison is with the cached angles, not with rotation. Assigning the public rotation
// directly does not refresh that cache.
void BipManager::BipData::SetEulerAngles(Vector3 angles) {
    if ((angles - _eulerAngles).sqrMagnitude() < 1e-10f) return;
    _eulerAngles = angles;
    rotation = Quaternion::Euler(angles);
}

BipManager::BipManager() : capturedMotion("", CAPTURE_MOTION_SIZE) {}

// The two warning flags are not copied, so a copy logs its own first warnings.
BipManager::BipManager(const BipManager& o)
    : bips(o.bips), capturedMotion(o.capturedMotion), frameRatePerSec(o.frameRatePerSec), _frameRate(o._frameRate) {
    // The clone knows its copies of the bones once the whole tree is copied; the list lives
    // outside this object, so it is remapped here rather than bone by bone.
    if (engine::detail::activeCloneRemap)
        engine::detail::NoteCopiedRef(this, [](void* self, const engine::detail::CloneRemap& map) {
            // A bone with no counterpart in the map, such as one outside the cloned tree, keeps
            // pointing at the original.
            for (auto& bone : static_cast<BipManager*>(self)->bips)
                if (engine::Object* clone = engine::detail::FindClone(map, bone.get()))
                    bone = dynamic_cast<Transform*>(clone);
        });
}

void BipManager::SetFrameRate(int rate) {
    if (rate <= 0) {
        engine::Debug::LogWarning("[BipManager] a frame rate must be above 0, not " + std::to_string(rate));
        return;
    }
    // The field holds seconds per frame, the wait PlayMotion hands out: a rate of 50 gives 0.02.
    _frameRate = rate;
    frameRatePerSec = 1.0f / static_cast<float>(rate);
}

// The place in the returned list becomes the bone's index, so an extra object with a matching name
// shifts the bones after it away from their BIP_ constants.
std::vector<engine::Ref<Transform>> BipManager::GetCollectBips(Transform* root, const std::string& firstWord) {
    std::vector<engine::Ref<Transform>> found;
    if (!root) return found;
    root->gameObject()->VisitTree(true, [&](const engine::GameObject* g) {
        if (g->name().starts_with(firstWord)) found.emplace_back(g->transform());
        return true;
    });
    return found;
}

void BipManager::SetCollectBips(Transform* root, const std::string& firstWord) { bips = GetCollectBips(root, firstWord); }

bool BipManager::UsableMotion(const BipMotion& motion) {
    if (!motion.bipFrames.empty()) return true;
    if (!_warnedEmptyMotion) {
        _warnedEmptyMotion = true;
        engine::Debug::LogWarning("[BipManager] motion \"" + motion.name + "\" has no frames; the pose is left as it is");
    }
    return false;
}

// Counts list entries, not live transforms: an entry whose reference is empty still counts.
bool BipManager::HasAllBips() {
    if (static_cast<int>(bips.size()) >= BIP_SIZE) return true;
    if (!_warnedFewBips) {
        _warnedFewBips = true;
        engine::Debug::LogWarning(fmt::format("[BipManager] {} of {} bones bound; the pose is left as it is", bips.size(), BIP_SIZE));
    }
    return false;
}

// An index outside the list gives null, just as an empty reference does, so callers need a single
// check.
Transform* BipManager::Bip(int index) const {
    return index >= 0 && index < static_cast<int>(bips.size()) ? bips[static_cast<size_t>(index)].get() : nullptr;
}

int BipManager::GetFrameByRatio(const BipMotion& motion, float frameRatio) {
    if (!UsableMotion(motion)) return 0;
    float r = engine::Mathf::Clamp01(frameRatio);
    // Truncation holds each frame until the next is fully reached: with 30 frames, a ratio of 0.5
    // gives 14.5 and so frame 14.
    return static_cast<int>(r * static_cast<float>(motion.frameCount() - 1));
}

bool BipManager::CheckFrame(const BipMotion& motion, int& frame) {
    // An empty motion counts as ended, so a caller waiting for the end is not stuck. Frame 0 does
    // not exist there, so callers must test for emptiness before indexing.
    if (!UsableMotion(motion)) {
        frame = 0;
        return true;
    }
    int last = motion.frameCount() - 1;
    // Decided before the clamp, on the frame as asked. With 30 frames, 40 becomes 29 and answers
    // true, while -5 becomes 0 and answers false.
    bool atEnd = frame >= last;
    frame = std::clamp(frame, 0, last);
    return atEnd;
}

void BipManager::ApplyFrame(const BipFrame& frame, int index) {
    if (index >= static_cast<int>(frame.bipDatas.size())) return;
    // Bip also turns away negative indices, so this must come before bipDatas is indexed.
    Transform* t = Bip(index);
    if (!t) return;
    const BipData& d = frame.bipDatas[static_cast<size_t>(index)];
    t->SetLocalPosition(d.position);
    t->SetLocalRotation(d.rotation);
}

bool BipManager::Motion(const BipMotion& motion, int frame) {
    bool end = CheckFrame(motion, frame);
    if (motion.bipFrames.empty()) return end;
    const BipFrame& f = motion.bipFrames[static_cast<size_t>(frame)];
    int n = std::min(BIP_SIZE, static_cast<int>(bips.size()));
    for (int i = 0; i < n; ++i) ApplyFrame(f, i);
    return end;
}

// The argument's type picks the overload: 1 means the second frame, 1.0f the end of the motion.
bool BipManager::Motion(const BipMotion& motion, float frameRatio) { return Motion(motion, GetFrameByRatio(motion, frameRatio)); }

bool BipManager::Motion(const BipMotion& motion, int frame, std::span<const int> bipIndices) {
    bool end = CheckFrame(motion, frame);
    if (motion.bipFrames.empty()) return end;
    const BipFrame& f = motion.bipFrames[static_cast<size_t>(frame)];
    for (int i : bipIndices) ApplyFrame(f, i);
    return end;
}

bool BipManager::Motion(const BipMotion& motion, float frameRatio, std::span<const int> bipIndices) {
    return Motion(motion, GetFrameByRatio(motion, frameRatio), bipIndices);
}

// The caller keeps the frame counter between calls. With 3 frames, calls from 0 pose 0, 1 and 2,
// each answering a wait; the fourth finds 3 and answers none. An empty motion ends at once,
// without a warning.
std::optional<engine::WaitForSeconds> BipManager::PlayMotion(const BipMotion& motion, int& frame) {
    if (frame < 0 || frame >= motion.frameCount()) return std::nullopt;
    Motion(motion, frame);
    ++frame;
    return engine::WaitForSeconds(frameRatePerSec);
}

void BipManager::MotionCapture(int frame) {
    if (frame < 0 || frame >= capturedMotion.frameCount()) {
        engine::Debug::LogWarning(fmt::format("[BipManager] no capture frame {}", frame));
        return;
    }
    BipFrame& f = capturedMotion.bipFrames[static_cast<size_t>(frame)];
    int n = std::min(BIP_SIZE, static_cast<int>(bips.size()));
    // A missing bone's entry keeps whatever the slot held before. Building a new BipData keeps the
    // cached euler angles in step with the captured rotation.
    for (int i = 0; i < n; ++i)
        if (Transform* t = Bip(i)) f.bipDatas[static_cast<size_t>(i)] = BipData(t->localPosition(), t->localRotation());
}

void BipManager::CrossFadeBone(int index, const BipData& from, const BipData& to, float ratio) {
    Transform* t = Bip(index);
    if (!t) return;
    t->SetLocalPosition(Vector3::Lerp(from.position, to.position, ratio));
    t->SetLocalRotation(Quaternion::Lerp(from.rotation, to.rotation, ratio));
}

// Each call starts from where the bones are now, so repeated calls close in on the target: at a
// ratio of 0.5, three calls leave an eighth of a position's distance.
void BipManager::CrossFade(const BipMotion& target, int targetFrame, float ratio) {
    if (!UsableMotion(target)) return;
    CheckFrame(target, targetFrame);
    const BipFrame& to = target.bipFrames[static_cast<size_t>(targetFrame)];
    int n = std::min({BIP_SIZE, static_cast<int>(bips.size()), static_cast<int>(to.bipDatas.size())});
    for (int i = 0; i < n; ++i) {
        Transform* t = Bip(i);
        if (!t) continue;
        CrossFadeBone(i, BipData(t->localPosition(), t->localRotation()), to.bipDatas[static_cast<size_t>(i)], ratio);
    }
}

void BipManager::CrossFade(const BipMotion& target, float targetRatio, float ratio) {
    CrossFade(target, GetFrameByRatio(target, targetRatio), ratio);
}

// A bone listed twice is blended twice, since the second pass reads the result of the first: at
// 0.5 its position goes three quarters of the way.
void BipManager::CrossFade(const BipMotion& target, int targetFrame, float ratio, std::span<const int> bipIndices) {
    if (!UsableMotion(target)) return;
    CheckFrame(target, targetFrame);
    const BipFrame& to = target.bipFrames[static_cast<size_t>(targetFrame)];
    for (int i : bipIndices) {
        Transform* t = Bip(i);
        if (!t || i >= static_cast<int>(to.bipDatas.size())) continue;
        CrossFadeBone(i, BipData(t->localPosition(), t->localRotation()), to.bipDatas[static_cast<size_t>(i)], ratio);
    }
}

// The result depends only on the two frames and the ratio, not on the current pose, so repeating a
// call changes nothing. If either motion is empty, no bone moves.
void BipManager::CrossFade(const BipMotion& base, int baseFrame, const BipMotion& target, int targetFrame, float ratio) {
    if (!UsableMotion(base) || !UsableMotion(target)) return;
    CheckFrame(base, baseFrame);
    CheckFrame(target, targetFrame);
    const BipFrame& from = base.bipFrames[static_cast<size_t>(baseFrame)];
    const BipFrame& to = target.bipFrames[static_cast<size_t>(targetFrame)];
    int n = std::min({BIP_SIZE, static_cast<int>(bips.size()), static_cast<int>(from.bipDatas.size()),
                      static_cast<int>(to.bipDatas.size())});
    for (int i = 0; i < n; ++i) CrossFadeBone(i, from.bipDatas[static_cast<size_t>(i)], to.bipDatas[static_cast<size_t>(i)], ratio);
}

// Each ratio is scaled by its own motion's length, which lines up motions of different lengths:
// 0.5 picks frame 5 of 11 and frame 10 of 21.
void BipManager::CrossFade(const BipMotion& base, float baseRatio, const BipMotion& target, float targetRatio, float ratio) {
    CrossFade(base, GetFrameByRatio(base, baseRatio), target, GetFrameByRatio(target, targetRatio), ratio);
}

void BipManager::CrossFade(const BipMotion& base, int baseFrame, const BipMotion& target, int targetFrame, float ratio,
                           std::span<const int> bipIndices) {
    if (!UsableMotion(base) || !UsableMotion(target)) return;
    CheckFrame(base, baseFrame);
    CheckFrame(target, targetFrame);
    const BipFrame& from = base.bipFrames[static_cast<size_t>(baseFrame)];
    const BipFrame& to = target.bipFrames[static_cast<size_t>(targetFrame)];
    for (int i : bipIndices) {
        // Both frames are indexed before CrossFadeBone can check the bone, so negative and too
        // large indices must be dropped here.
        if (i < 0 || i >= static_cast<int>(std::min(from.bipDatas.size(), to.bipDatas.size()))) continue;
        CrossFadeBone(i, from.bipDatas[static_cast<size_t>(i)], to.bipDatas[static_cast<size_t>(i)], ratio);
    }
}
