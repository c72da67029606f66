#pragma once
// The rider's pose blender: two base motions mixed at one frame chosen by a ratio, with a per-bone
// offset pose laid on top, approached a little every frame (or snapped with a ratio of 1).
#include "vehicle/BipManager.h"

#include <memory>

class BipController : public BipManager {
public:
    std::shared_ptr<const BipMotion> base1Motion;
    std::shared_ptr<const BipMotion> base2Motion;
    float base1ToBase2CrossFadeRatio = 0;
    // The offset pose, identity per bone until written.
    BipFrame offsetMotion;

    // Both base motions at once.
    void SetBaseMotion(std::shared_ptr<const BipMotion> motion);
    float baseMotionFrameRatio() const { return _baseMotionFrameRatio; }
    // An unchanged ratio keeps the stored frame, even if the base motion changed since.
    void SetBaseMotionFrameRatio(float ratio);
    int baseMotionFrame() const { return _baseMotionFrame; }

    // Collects the bones and clears the base motions, ratios and frame.
    void Initialize(engine::Transform* root, const std::string& bipObjectFirstWord);

    // Every bound bone from its current pose toward the target pose.
    void MixMotion(float crossFadeRatio);
    // All 31 bones from a given frame (a captured pose) toward the target pose.
    void MixMotion(const BipMotion& baseMotion, int baseMotionFrame, float crossFadeRatio);
    // Lays the offset pose on the pose the clips wrote this frame.
    void FixMotion();

private:
    // The bone's target pose; false when the base motions cannot give one.
    bool TargetPose(int index, engine::Vector3& position, engine::Quaternion& rotation) const;
    bool BaseMotionsReady();

    float _baseMotionFrameRatio = 0;
    int _baseMotionFrame = 0;
    bool _warnedNoBase = false;
};
