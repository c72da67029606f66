#pragma once
// The rider's biped bone table and the recorded motions that pose it: a motion is a run of frames,
// each the local position and rotation of all 31 bones. BipManager applies, captures and
// cross-fades motions on its bone array.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

class BipManager {
public:
    static constexpr int BIP = 0;
    static constexpr int BIP_PELVIS = 1;
    static constexpr int BIP_SPINE = 2;
    static constexpr int BIP_L_THIGH = 3;
    static constexpr int BIP_L_CALF = 4;
    static constexpr int BIP_L_FOOT = 5;
    static constexpr int BIP_L_TOE0 = 6;
    static constexpr int BIP_R_THIGH = 7;
    static constexpr int BIP_R_CALF = 8;
    static constexpr int BIP_R_FOOT = 9;
    static constexpr int BIP_R_TOE0 = 10;
    static constexpr int BIP_SPINE1 = 11;
    static constexpr int BIP_SPINE2 = 12;
    static constexpr int BIP_NECK = 13;
    static constexpr int BIP_HEAD = 14;
    static constexpr int BIP_L_CLAVICLE = 15;
    static constexpr int BIP_L_UPPERARM = 16;
    static constexpr int BIP_L_FOREARM = 17;
    static constexpr int BIP_L_HAND = 18;
    static constexpr int BIP_L_FINGER0 = 19;
    static constexpr int BIP_L_FINGER01 = 20;
    static constexpr int BIP_L_FINGER1 = 21;
    static constexpr int BIP_L_FINGER11 = 22;
    static constexpr int BIP_R_CLAVICLE = 23;
    static constexpr int BIP_R_UPPERARM = 24;
    static constexpr int BIP_R_FOREARM = 25;
    static constexpr int BIP_R_HAND = 26;
    static constexpr int BIP_R_FINGER0 = 27;
    static constexpr int BIP_R_FINGER01 = 28;
    static constexpr int BIP_R_FINGER1 = 29;
    static constexpr int BIP_R_FINGER11 = 30;
    static constexpr int BIP_SIZE = 31;
    static constexpr int CAPTURE_MOTION_SIZE = 2;

    // One bone's local pose, with its rotation's euler angles cached so an unchanged write is free.
    class BipData {
    public:
        BipData();
        BipData(engine::Vector3 position, engine::Quaternion rotation);

        engine::Vector3 position;
        engine::Quaternion rotation;

        engine::Vector3 eulerAngles() const { return _eulerAngles; }
        // Rebuilds the rotation unless the angles are within 1e-5 of the cached ones.
        void SetEulerAngles(engine::Vector3 angles);
        void SetEulerAnglesX(float x) { SetEulerAngles({x, _eulerAngles.y, _eulerAngles.z}); }
        void SetEulerAnglesY(float y) { SetEulerAngles({_eulerAngles.x, y, _eulerAngles.z}); }
        void SetEulerAnglesZ(float z) { SetEulerAngles({_eulerAngles.x, _eulerAngles.y, z}); }
        void EulerAngles(float x, float y, float z) { SetEulerAngles({x, y, z}); }

    private:
        engine::Vector3 _eulerAngles;
    };

    class BipFrame {
    public:
        BipFrame() : bipDatas(BIP_SIZE) {}
        std::vector<BipData> bipDatas;
    };

    class BipMotion {
    public:
        BipMotion() = default;
        BipMotion(std::string name, int frameCount) : name(std::move(name)), bipFrames(static_cast<size_t>(std::max(0, frameCount))) {}
        std::string name;
        std::vector<BipFrame> bipFrames;
        int frameCount() const { return static_cast<int>(bipFrames.size()); }
    };

    BipManager();
    // A copy made while a scene object is cloned points its bones at the clone's own.
    BipManager(const BipManager& other);
    BipManager& operator=(const BipManager&) = default;
    virtual ~BipManager() = default;

    std::vector<engine::Ref<engine::Transform>> bips;
    BipMotion capturedMotion;
    float frameRatePerSec = 1.0f / 60.0f;

    int frameRate() const { return _frameRate; }
    void SetFrameRate(int rate);

    // Every transform under `root` (itself and inactive ones included), in hierarchy order, whose
    // name begins with `bipObjectFirstWord`.
    static std::vector<engine::Ref<engine::Transform>> GetCollectBips(engine::Transform* root, const std::string& bipObjectFirstWord);
    void SetCollectBips(engine::Transform* root, const std::string& bipObjectFirstWord);

    // The ratio clamped to 0..1 times (frame count - 1), truncated.
    int GetFrameByRatio(const BipMotion& motion, float frameRatio);
    // Clamps `frame` into the motion; true when it asked for the last frame or beyond.
    bool CheckFrame(const BipMotion& motion, int& frame);

    // Sets the bones to a frame; returns CheckFrame's answer.
    bool Motion(const BipMotion& motion, int frame);
    bool Motion(const BipMotion& motion, float frameRatio);
    bool Motion(const BipMotion& motion, int frame, std::span<const int> bipIndices);
    bool Motion(const BipMotion& motion, float frameRatio, std::span<const int> bipIndices);
    // Applies `frame` and advances it, answering the wait until the next frame; none at the end.
    std::optional<engine::WaitForSeconds> PlayMotion(const BipMotion& motion, int& frame);
    // Copies the bones' local pose into capturedMotion's frame `frame`.
    void MotionCapture(int frame);

    // From the bones' current pose toward the target frame.
    void CrossFade(const BipMotion& targetMotion, int targetMotionFrame, float crossFadeRatio);
    void CrossFade(const BipMotion& targetMotion, float targetMotionFrameRatio, float crossFadeRatio);
    void CrossFade(const BipMotion& targetMotion, int targetMotionFrame, float crossFadeRatio, std::span<const int> bipIndices);
    // Between a base frame and a target frame.
    void CrossFade(const BipMotion& baseMotion, int baseMotionFrame, const BipMotion& targetMotion, int targetMotionFrame,
                   float crossFadeRatio);
    void CrossFade(const BipMotion& baseMotion, float baseMotionFrameRatio, const BipMotion& targetMotion,
                   float targetMotionFrameRatio, float crossFadeRatio);
    void CrossFade(const BipMotion& baseMotion, int baseMotionFrame, const BipMotion& targetMotion, int targetMotionFrame,
                   float crossFadeRatio, std::span<const int> bipIndices);

protected:
    // False (logged once per manager) for a motion without frames, which is then left alone.
    bool UsableMotion(const BipMotion& motion);
    // False (logged once per manager) when fewer than all 31 bones are bound.
    bool HasAllBips();
    engine::Transform* Bip(int index) const;

private:
    void ApplyFrame(const BipFrame& frame, int index);
    void CrossFadeBone(int index, const BipData& from, const BipData& to, float ratio);
    int _frameRate = 60;
    bool _warnedEmptyMotion = false;
    bool _warnedFewBips = false;
};
