#pragma once
// The rider's biped skeleton as authored: the 31 bones in table order with their parents and their
// bind pose (a rider seated on a bike, facing +z, the root on the seat), and the names of every
// clip and motion the rider plays.
#include "engine/math/Vector.h"

#include <array>
#include <string>
#include <vector>

namespace content {

struct RiderBone {
    const char* name;
    int parent;                // -1 for the root
    engine::Vector3 position;  // local, bind pose; every bind rotation is identity
};

const std::array<RiderBone, 31>& RiderBones();
// The bone's path under the model's clip-player object ("Bip/Bip Pelvis/...").
const std::string& RiderBonePath(int index);

// Clip files live at <assets>/Animations/Rider/<name>.json.
inline constexpr const char* RIDER_CLIP_FOLDER = "Animations/Rider";
std::string RiderClipFile(const std::string& clipName);
// "Start", "Reverse", "Idle Base1".."Idle Base5", "Idle1".."Idle6", "Idle Loop", "Idle".
const std::vector<std::string>& RiderClipNames();
// The motions of the motion asset: the four hang-off motions and "Reverse".
const std::vector<std::string>& RiderMotionNames();

}  // namespace content
