/*
 * Holds the rider's bone table and name lists as static data, made on first use and returned by
 * reference. A bone's row number is its identity: the part list, the ragdoll and the model builder
 * all address bones by it, so inserting or moving a row affects each of them. Parents stand before
 * their children, which lets paths and objects be built in a single pass.
 */
#include "content/rider/RiderSkeleton.h"

namespace content {

// Positions add up along the parents: the pelvis at y 0.08 and the spine 0.08 above it put the
// spine at 0.16. Right-hand rows repeat the left ones with x negated, 4 rows on for legs and 8 for
// arms; the part list relies on these distances.
const std::array<RiderBone, 31>& RiderBones() {
    // Metres. The legs hang from the spine and the arms from the neck, as in a biped rig; the
    // chest leans toward the tank and the hands reach the grips.
    static const std::array<RiderBone, 31> bones = {{
        {"Bip", -1, {0, 0, 0}},
        {"Bip Pelvis", 0, {0, 0.08f, 0}},
        {"Bip Spine", 1, {0, 0.08f, 0.02f}},
        {"Bip L Thigh", 2, {-0.11f, -0.10f, 0}},
        {"Bip L Calf", 3, {0, -0.12f, 0.40f}},
        {"Bip L Foot", 4, {0, -0.40f, -0.12f}},
        {"Bip L Toe0", 5, {0, -0.04f, 0.12f}},
        {"Bip R Thigh", 2, {0.11f, -0.10f, 0}},
        {"Bip R Calf", 7, {0, -0.12f, 0.40f}},
        {"Bip R Foot", 8, {0, -0.40f, -0.12f}},
        {"Bip R Toe0", 9, {0, -0.04f, 0.12f}},
        {"Bip Spine1", 2, {0, 0.14f, 0.07f}},
        {"Bip Spine2", 11, {0, 0.14f, 0.08f}},
        {"Bip Neck", 12, {0, 0.12f, 0.07f}},
        {"Bip Head", 13, {0, 0.08f, 0.04f}},
        {"Bip L Clavicle", 13, {-0.04f, 0, 0}},
        {"Bip L UpperArm", 15, {-0.15f, -0.03f, 0}},
        {"Bip L Forearm", 16, {0, -0.18f, 0.20f}},
        {"Bip L Hand", 17, {0.05f, -0.06f, 0.25f}},
        {"Bip L Finger0", 18, {0.02f, 0.01f, 0.03f}},
        {"Bip L Finger01", 19, {0.01f, 0, 0.03f}},
        {"Bip L Finger1", 18, {0, -0.01f, 0.08f}},
        {"Bip L Finger11", 21, {0, -0.01f, 0.04f}},
        {"Bip R Clavicle", 13, {0.04f, 0, 0}},
        {"Bip R UpperArm", 23, {0.15f, -0.03f, 0}},
        {"Bip R Forearm", 24, {0, -0.18f, 0.20f}},
        {"Bip R Hand", 25, {-0.05f, -0.06f, 0.25f}},
        {"Bip R Finger0", 26, {-0.02f, 0.01f, 0.03f}},
        {"Bip R Finger01", 27, {-0.01f, 0, 0.03f}},
        {"Bip R Finger1", 26, {0, -0.01f, 0.08f}},
        {"Bip R Finger11", 29, {0, -0.01f, 0.04f}},
    }};
    return bones;
}

// An index out of range gives a reference to a static empty string, so the result can be held
// safely either way.
const std::string& RiderBonePath(int index) {
    static const std::array<std::string, 31> paths = [] {
        std::array<std::string, 31> p;
        const auto& bones = RiderBones();
        for (size_t i = 0; i < bones.size(); ++i) {
            int parent = bones[i].parent;
            // The parent's path is already filled in: bone 3 becomes "Bip/Bip Pelvis/Bip Spine/Bip
            // L Thigh".
            p[i] = parent < 0 ? bones[i].name : p[static_cast<size_t>(parent)] + "/" + bones[i].name;
        }
        return p;
    }();
    static const std::string none;
    return index >= 0 && index < 31 ? paths[static_cast<size_t>(index)] : none;
}

// "Idle1" gives "Animations/Rider/Idle1.json"; whether the file exists is not checked here.
std::string RiderClipFile(const std::string& clipName) { return std::string(RIDER_CLIP_FOLDER) + "/" + clipName + ".json"; }

const std::vector<std::string>& RiderClipNames() {
    static const std::vector<std::string> names = {
        "Start",  "Reverse", "Idle Base1", "Idle Base2", "Idle Base3", "Idle Base4", "Idle Base5",
        "Idle1",  "Idle2",   "Idle3",      "Idle4",      "Idle5",      "Idle6",      "Idle Loop", "Idle",
    };
    return names;
}

// Only "Reverse" is also a clip name, so the hang-off motions are not loaded with the clips.
const std::vector<std::string>& RiderMotionNames() {
    static const std::vector<std::string> names = {"Hang Off Left Leg Down", "Hang Off Right Leg Down", "Hang Off Left",
                                                   "Hang Off Right", "Reverse"};
    return names;
}

}  // namespace content
