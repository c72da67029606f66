/*
 * Turns clips into a recorded motion by posing the live skeleton and reading it back. Capture
 * gathers the bones into a local BipManager, binds the clips to the mixer once, then alternates
 * between applying poses and calling MotionCapture. The scene's own transforms are moved on the
 * way and stay in the last sampled pose.
 */
#include "vehicle/BipExportManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"

std::shared_ptr<BipManager::BipMotion> BipExportManager::Capture(const std::string& name) {
    engine::Transform* root = bipRoot.get();
    if (!root || !captureAnimationClip || captureFrameCount < 1) {
        engine::Debug::LogWarning("[BipExportManager] " + name + ": needs a bone root, a capture clip and a frame count");
        return nullptr;
    }
    BipManager bones;
    bones.SetCollectBips(root, bipObjectFirstWord);
    // A wrong count is only reported: bones past the 31st are not recorded, and entries without a
    // bone keep their default pose.
    if (static_cast<int>(bones.bips.size()) != BipManager::BIP_SIZE)
        engine::Debug::LogWarning(fmt::format("[BipExportManager] {}: {} bones under {}, not {}", name, bones.bips.size(),
                                              root->gameObject()->name(), BipManager::BIP_SIZE));

    // The clips' paths start below the root's parent, where the clip player sits.
    engine::PoseMixer mixer;
    mixer.SetRoot(root->parent() ? root->parent() : root);
    std::vector<int> baseSlots, captureSlots;
    if (baseAnimationClip) mixer.Bind(*baseAnimationClip, baseSlots);
    mixer.Bind(*captureAnimationClip, captureSlots);

    auto motion = std::make_shared<BipManager::BipMotion>(name, captureFrameCount);
    float length = captureAnimationClip->length;
    for (int f = 0; f < captureFrameCount; ++f) {
        if (baseAnimationClip) {
            mixer.Begin();
            mixer.Add(*baseAnimationClip, baseSlots, 0, 1);
            mixer.Apply();
        }
        // Dividing by the count less one puts the last frame at the clip's end: 5 frames of a 2
        // second clip fall at 0, 0.5, 1, 1.5 and 2. A single frame takes time 0, avoiding a
        // division by zero.
        float t = captureFrameCount > 1 ? length * static_cast<float>(f) / static_cast<float>(captureFrameCount - 1) : 0.0f;
        mixer.Begin();
        mixer.Add(*captureAnimationClip, captureSlots, t, 1);
        mixer.Apply();
        // Slot 0 is scratch space, copied out before the next pass overwrites it.
        bones.MotionCapture(0);
        motion->bipFrames[static_cast<size_t>(f)] = bones.capturedMotion.bipFrames[0];
    }
    return motion;
}
