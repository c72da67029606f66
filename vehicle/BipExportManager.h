#pragma once
// Records a motion from clips while authoring: the skeleton under bipRoot is put in the first frame
// of baseAnimationClip, then the capture clip is laid over it at captureFrameCount evenly spaced
// times from its start to its end, and each result is kept as one frame of all the bones.
#include "vehicle/BipManager.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

class BipExportManager : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> bipRoot;
    std::string bipObjectFirstWord = "Bip";
    std::shared_ptr<engine::AnimationClip> baseAnimationClip;
    std::shared_ptr<engine::AnimationClip> captureAnimationClip;
    int captureFrameCount = 30;

    // The recorded motion named `name`; null (logged) without a root, a capture clip or a frame.
    std::shared_ptr<BipManager::BipMotion> Capture(const std::string& name);
};
