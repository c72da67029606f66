// Poses the rider's 31-bone skeleton and writes its clips and recorded motions:
// <assets>/Animations/Rider/<clip>.json (every key frame keys all 31 bones) and
// <assets>/Resources/Prefab/Tool/BipDatas.json (the hang-off and reverse motions, 30 frames each).
// Poses are euler offsets and moves per bone on top of the bind pose; legs that must keep a foot in
// place are bent by a two-bone solver. The output depends on nothing but this file, so a run always
// writes the same files.
//
//     riderclips [assets folder]     (default: <source tree>/assets)
#include "content/rider/RiderSkeleton.h"
#include "vehicle/BipDatas.h"

#include "engine/anim/AnimationClip.h"
#include "engine/math/Quaternion.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = 180.0f / kPi;
constexpr int kBones = 31;
constexpr float kClipRate = 15.0f;
constexpr int kMotionFrames = 30;

enum Bone {
    BIP, PELVIS, SPINE, L_THIGH, L_CALF, L_FOOT, L_TOE, R_THIGH, R_CALF, R_FOOT, R_TOE, SPINE1, SPINE2, NECK, HEAD,
    L_CLAVICLE, L_UPPERARM, L_FOREARM, L_HAND, L_FINGER0, L_FINGER01, L_FINGER1, L_FINGER11,
    R_CLAVICLE, R_UPPERARM, R_FOREARM, R_HAND, R_FINGER0, R_FINGER01, R_FINGER1, R_FINGER11,
};

struct Pose {
    std::array<Vector3, kBones> euler{};  // degrees, on the bone's own axes
    std::array<Vector3, kBones> move{};   // metres, added to the bind position
    std::array<Vector3, kBones> outer{};  // degrees, on the parent's axes, outside the bone's own
};

Pose Mix(const Pose& a, const Pose& b, float t) {
    Pose p;
    for (int i = 0; i < kBones; ++i) {
        p.euler[i] = a.euler[i] + (b.euler[i] - a.euler[i]) * t;
        p.move[i] = a.move[i] + (b.move[i] - a.move[i]) * t;
        p.outer[i] = a.outer[i] + (b.outer[i] - a.outer[i]) * t;
    }
    return p;
}

// The z angle that tilts a bone's up axis toward +x (the rider's right).
float RollRight(float degrees) {
    Vector3 up = Quaternion::Euler(0, 0, 1) * Vector3::up();
    return up.x > 0 ? degrees : -degrees;
}

// Bends a leg so its foot lands `footMove` (y, z; metres, in the hips' frame) away from where the
// bind pose puts it, and keeps the sole level.
void Leg(Pose& p, int thigh, float footMoveY, float footMoveZ) {
    const auto& bones = content::RiderBones();
    Vector3 a = bones[static_cast<size_t>(thigh + 1)].position;  // hip to knee
    Vector3 b = bones[static_cast<size_t>(thigh + 2)].position;  // knee to ankle
    float l1 = std::hypot(a.y, a.z), l2 = std::hypot(b.y, b.z);
    float ty = a.y + b.y + footMoveY, tz = a.z + b.z + footMoveZ;
    float d = std::clamp(std::hypot(ty, tz), std::fabs(l1 - l2) + 1e-3f, l1 + l2 - 1e-3f);
    float phiT = std::atan2(ty, tz);
    float alpha = std::acos(std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f));
    float phiA = phiT + alpha;  // the knee stays forward of the hip-to-foot line
    float ky = l1 * std::sin(phiA), kz = l1 * std::cos(phiA);
    float phiB = std::atan2(ty - ky, tz - kz);
    // A pitch of +θ turns a direction's angle (from +z toward +y) by -θ.
    float t1 = (std::atan2(a.y, a.z) - phiA) * kDeg;
    float t2 = (std::atan2(b.y, b.z) - phiB) * kDeg - t1;
    p.euler[static_cast<size_t>(thigh)].x = t1;
    p.euler[static_cast<size_t>(thigh + 1)].x = t2;
    p.euler[static_cast<size_t>(thigh + 2)].x = -(t1 + t2);
}

// The hips' own move (bones above the legs), which a planted foot must make up for.
Vector3 HipMove(const Pose& p) { return p.move[BIP] + p.move[PELVIS] + p.move[SPINE]; }

void PlantFeet(Pose& p, float leftDown, float leftForward, float rightDown, float rightForward) {
    Vector3 hip = HipMove(p);
    Leg(p, L_THIGH, -leftDown - hip.y, leftForward - hip.z);
    Leg(p, R_THIGH, -rightDown - hip.y, rightForward - hip.z);
}

// ---------------------------------------------------------------- poses

// Degrees the thighs open from the bind pose's straight-ahead legs in every seated pose, turned
// out (kStraddle) and swung out about the hips' forward axis (kLegsOut): the knees then pass
// outside the tank and the shins outside the engine, as a rider's legs straddle a bike.
constexpr float kStraddle = 22;
constexpr float kLegsOut = 18;
constexpr float kHipsOut = 0.04f;  // metres
// The clips shown on the lobby's stand straddle; the race's recorded motions keep the tuck that the
// bikes' riding pose offsets were tuned with.
bool gStraddle = true;

// Riding: the bind tuck with the knees round the tank, fingers round the grips.
Pose Riding() {
    Pose p;
    if (gStraddle) {
        p.euler[L_THIGH].y = -kStraddle;
        p.euler[R_THIGH].y = kStraddle;
        p.outer[L_THIGH].z = RollRight(kLegsOut);
        p.outer[R_THIGH].z = RollRight(-kLegsOut);
        // The hips spread on the seat.
        p.move[L_THIGH].x = -kHipsOut;
        p.move[R_THIGH].x = kHipsOut;
    }
    for (int f : {L_FINGER1, R_FINGER1}) p.euler[f] = {40, 0, 0};
    for (int f : {L_FINGER11, R_FINGER11}) p.euler[f] = {50, 0, 0};
    for (int f : {L_FINGER0, R_FINGER0}) p.euler[f] = {20, 0, 0};
    return p;
}

// Sitting up at a standstill with both feet on the ground.
Pose Standstill() {
    Pose p = Riding();
    p.euler[SPINE1] = {-12, 0, 0};
    p.euler[SPINE2] = {-8, 0, 0};
    p.euler[NECK] = {6, 0, 0};
    p.euler[HEAD] = {8, 0, 0};
    PlantFeet(p, 0.22f, 0.10f, 0.22f, 0.10f);
    if (!gStraddle) {
        p.euler[L_THIGH].y = -8;
        p.euler[R_THIGH].y = 8;
    }
    return p;
}

// One foot down at a standstill; `right` picks the side, `steer` 0..1 turns body and head with the bars.
Pose LegDown(bool right, float steer) {
    Pose p = Riding();
    float s = right ? 1.0f : -1.0f;
    p.euler[SPINE1] = {-6, 4 * s * steer, RollRight(-3 * s)};
    p.euler[HEAD] = {4, 15 * s * steer, 0};
    if (right) {
        Leg(p, R_THIGH, -0.24f, 0.06f);
        p.euler[R_THIGH].y = gStraddle ? kStraddle + 4 : 10;
        if (gStraddle) p.euler[L_THIGH].y = -kStraddle - 8;  // the body leans over it: the other knee opens more
    } else {
        Leg(p, L_THIGH, -0.24f, 0.06f);
        p.euler[L_THIGH].y = gStraddle ? -kStraddle - 4 : -10;
        if (gStraddle) p.euler[R_THIGH].y = kStraddle + 8;
    }
    p.euler[BIP].z = RollRight(-4 * s);
    return p;
}

// Hanging off into a corner; `lean` 0..1 from upright to the deepest corner.
Pose HangOff(bool right, float lean) {
    Pose p = Riding();
    float s = right ? 1.0f : -1.0f;
    p.move[PELVIS] = {0.07f * s * lean, -0.01f * lean, 0};
    p.euler[BIP].z = RollRight(12 * s * lean);
    p.euler[SPINE1] = {6 * lean, 6 * s * lean, RollRight(6 * s * lean)};
    p.euler[SPINE2] = {4 * lean, 4 * s * lean, RollRight(4 * s * lean)};
    p.euler[NECK].z = RollRight(-8 * s * lean);
    p.euler[HEAD] = {-4 * lean, 12 * s * lean, RollRight(-10 * s * lean)};
    // The inside knee opens toward the road.
    int thigh = right ? R_THIGH : L_THIGH;
    p.euler[thigh].y = s * ((gStraddle ? kStraddle : 0) + 28 * lean);
    p.euler[thigh].z = RollRight(14 * s * lean);
    p.euler[right ? R_FOREARM : L_FOREARM].x = 10 * lean;
    return p;
}

// Pushing the bike backwards with both feet.
Pose Backing(float phase) {
    Pose p = Standstill();
    p.euler[SPINE1].x = -16;
    p.euler[HEAD] = {14, 0, 0};
    float w = std::sin(phase * 2 * kPi);
    PlantFeet(p, 0.22f, 0.10f + 0.12f * w, 0.22f, 0.10f - 0.12f * w);
    return p;
}

Pose Breathing(Pose p, float phase, float depth) {
    float w = std::sin(phase * 2 * kPi);
    p.euler[SPINE1].x += depth * w;
    p.euler[SPINE2].x -= depth * 0.5f * w;
    p.euler[HEAD].x -= depth * 0.5f * w;
    return p;
}

Pose HandOnThigh(Pose p) {
    p.euler[R_UPPERARM] = {40, 0, RollRight(-10)};
    p.euler[R_FOREARM] = {35, 0, 0};
    p.euler[R_HAND] = {20, 0, 0};
    return p;
}

Pose LeanOnTank(Pose p) {
    p.euler[SPINE1].x = 8;
    p.euler[SPINE2].x = 6;
    p.euler[HEAD].x = -10;
    // The forearms rest on the tank, not in it.
    for (int a : {L_FOREARM, R_FOREARM}) p.euler[a].x = -25;
    return p;
}

Pose LookAround(Pose p, float yaw, float pitch) {
    p.euler[NECK].y += yaw * 0.4f;
    p.euler[HEAD].y += yaw * 0.6f;
    p.euler[HEAD].x += pitch;
    p.euler[SPINE2].y += yaw * 0.2f;
    return p;
}

Pose ArmsUp(Pose p, float t) {
    p.euler[L_UPPERARM] = {-110 * t, 0, RollRight(-20 * t)};
    p.euler[R_UPPERARM] = {-110 * t, 0, RollRight(20 * t)};
    p.euler[L_FOREARM].x = -20 * t;
    p.euler[R_FOREARM].x = -20 * t;
    p.euler[SPINE1].x -= 8 * t;
    return p;
}

Pose Throttle(Pose p, float twist) {
    p.euler[R_HAND].x = -30 * twist;
    p.euler[HEAD].x += 10;
    return p;
}

Pose Gloves(Pose p, float t) {
    // The hands meet above the tank.
    p.euler[L_UPPERARM] = {-10 * t, 20 * t, 0};
    p.euler[L_FOREARM] = {10 * t, 50 * t, 0};
    p.euler[R_UPPERARM] = {-10 * t, -20 * t, 0};
    p.euler[R_FOREARM] = {10 * t, -50 * t, 0};
    p.euler[HEAD].x += 18 * t;
    return p;
}

// Standing on the pegs, off the seat.
Pose StandUp(Pose p, float t) {
    p.move[BIP] = {0, 0.14f * t, -0.04f * t};
    p.euler[SPINE1].x += 10 * t;
    PlantFeet(p, 0, 0, 0, 0);
    return p;
}

// Standing beside the bike.
Pose Standing(float phase) {
    Pose p;
    p.move[BIP] = {0, 0.45f, 0.25f};
    p.euler[SPINE1].x = -8;
    p.euler[SPINE2].x = -6;
    p.euler[HEAD].x = 4;
    PlantFeet(p, 0.45f, -0.25f, 0.45f, -0.25f);
    p.euler[L_UPPERARM] = {60, 0, RollRight(-8)};
    p.euler[R_UPPERARM] = {60, 0, RollRight(8)};
    p.euler[L_FOREARM].x = -30;
    p.euler[R_FOREARM].x = -30;
    return Breathing(p, phase, 2);
}

// ---------------------------------------------------------------- writing

struct Key {
    float time;
    Pose pose;
};

// Smooth steps between key poses, sampled at the clip rate.
Pose SampleKeys(const std::vector<Key>& keys, float t) {
    if (t <= keys.front().time) return keys.front().pose;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float u = (t - keys[i - 1].time) / (keys[i].time - keys[i - 1].time);
            u = u * u * (3 - 2 * u);
            return Mix(keys[i - 1].pose, keys[i].pose, u);
        }
    return keys.back().pose;
}

void BonePose(const Pose& p, int i, Vector3& position, Quaternion& rotation) {
    position = content::RiderBones()[static_cast<size_t>(i)].position + p.move[static_cast<size_t>(i)];
    rotation = Quaternion::Euler(p.outer[static_cast<size_t>(i)]) * Quaternion::Euler(p.euler[static_cast<size_t>(i)]);
}

engine::AnimationClip MakeClip(const std::string& name, engine::WrapMode wrap, float length,
                               const std::function<Pose(float)>& poseAt) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.wrapMode = wrap;
    clip.frameRate = kClipRate;
    int frames = static_cast<int>(std::lround(length * kClipRate)) + 1;
    std::vector<float> times;
    std::vector<Pose> poses;
    for (int f = 0; f < frames; ++f) {
        float t = std::min(length, static_cast<float>(f) / kClipRate);
        times.push_back(t);
        poses.push_back(poseAt(t));
    }
    for (int i = 0; i < kBones; ++i) {
        std::vector<Vector3> positions;
        std::vector<engine::Vector4> p, r;
        for (const Pose& pose : poses) {
            Vector3 pos;
            Quaternion q;
            BonePose(pose, i, pos, q);
            p.push_back({pos.x, pos.y, pos.z, 0});
            r.push_back({q.x, q.y, q.z, q.w});
        }
        clip.AddTrack(content::RiderBonePath(i), engine::ClipProperty::LocalPosition, times, p);
        clip.AddTrack(content::RiderBonePath(i), engine::ClipProperty::LocalRotation, times, r);
    }
    clip.length = length;
    return clip;
}

engine::AnimationClip KeyedClip(const std::string& name, engine::WrapMode wrap, std::vector<Key> keys) {
    float length = keys.back().time;
    return MakeClip(name, wrap, length, [keys](float t) { return SampleKeys(keys, t); });
}

std::shared_ptr<BipManager::BipMotion> MakeMotion(const std::string& name, const std::function<Pose(float)>& poseAt) {
    auto motion = std::make_shared<BipManager::BipMotion>(name, kMotionFrames);
    for (int f = 0; f < kMotionFrames; ++f) {
        Pose pose = poseAt(static_cast<float>(f) / (kMotionFrames - 1));
        for (int i = 0; i < kBones; ++i) {
            Vector3 pos;
            Quaternion q;
            BonePose(pose, i, pos, q);
            motion->bipFrames[static_cast<size_t>(f)].bipDatas[static_cast<size_t>(i)] = BipManager::BipData(pos, q);
        }
    }
    return motion;
}

bool WriteJson(const std::filesystem::path& file, const nlohmann::json& j) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << j.dump() << "\n";
    if (!out) {
        std::fprintf(stderr, "riderclips: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

std::vector<engine::AnimationClip> Clips() {
    using engine::WrapMode;
    // The race's own clips, the start (which hands over to the first recorded motion) and backing
    // up, keep the race's tuck.
    gStraddle = false;
    const Pose raceStill = Standstill();
    const Pose ride = LegDown(true, 0);
    gStraddle = true;
    const Pose still = Standstill();
    auto idle = [](const std::string& name, Pose base, float depth) {
        return MakeClip(name, WrapMode::Loop, 3.0f, [base, depth](float t) { return Breathing(base, t / 3.0f, depth); });
    };
    Pose scooter = Riding();
    scooter.euler[SPINE1].x = -14;
    scooter.euler[SPINE2].x = -8;
    PlantFeet(scooter, 0.08f, 0.14f, 0.08f, 0.14f);
    // Knees up with the feet forward: wider still.
    scooter.euler[L_THIGH].y = -kStraddle - 10;
    scooter.euler[R_THIGH].y = kStraddle + 10;

    std::vector<engine::AnimationClip> clips;
    clips.push_back(KeyedClip("Start", WrapMode::Once,
                              {{0, raceStill}, {0.4f, Throttle(raceStill, 1)}, {0.8f, raceStill}, {1.2f, Throttle(raceStill, 0.6f)},
                               {1.7f, Mix(raceStill, ride, 0.7f)}, {2.0f, ride}}));
    gStraddle = false;
    clips.push_back(MakeClip("Reverse", WrapMode::Loop, 1.2f, [](float t) { return Backing(t / 1.2f); }));
    gStraddle = true;
    clips.push_back(idle("Idle Base1", still, 2));
    clips.push_back(idle("Idle Base2", LeanOnTank(still), 1.5f));
    clips.push_back(idle("Idle Base3", HandOnThigh(still), 2));
    clips.push_back(idle("Idle Base4", LookAround(still, 20, -4), 2.5f));
    clips.push_back(idle("Idle Base5", scooter, 2));
    clips.push_back(KeyedClip("Idle1", WrapMode::Once,
                              {{0, still}, {0.6f, LookAround(still, -70, 0)}, {1.6f, LookAround(still, -70, 4)}, {2.4f, still}}));
    clips.push_back(KeyedClip("Idle2", WrapMode::Once,
                              {{0, still}, {0.6f, LookAround(still, 60, -6)}, {1.5f, LookAround(still, 60, 0)}, {2.4f, still}}));
    clips.push_back(KeyedClip("Idle3", WrapMode::Once,
                              {{0, still}, {0.8f, ArmsUp(still, 1)}, {1.6f, ArmsUp(still, 1)}, {2.5f, still}}));
    clips.push_back(KeyedClip("Idle4", WrapMode::Once,
                              {{0, still}, {0.3f, Throttle(still, 1)}, {0.6f, Throttle(still, 0.2f)}, {0.9f, Throttle(still, 1)},
                               {1.3f, Throttle(still, 0.1f)}, {2.0f, still}}));
    clips.push_back(KeyedClip("Idle5", WrapMode::Once,
                              {{0, still}, {0.7f, Gloves(still, 1)}, {1.8f, Gloves(still, 1)}, {2.5f, still}}));
    clips.push_back(KeyedClip("Idle6", WrapMode::Once,
                              {{0, still}, {0.8f, StandUp(still, 1)}, {5.4f, StandUp(still, 1)}, {6.2f, still}}));
    clips.push_back(MakeClip("Idle Loop", WrapMode::Loop, 3.0f, [](float t) { return Standing(t / 3.0f); }));
    clips.push_back(KeyedClip("Idle", WrapMode::Once,
                              {{0, Standing(0)}, {0.7f, LookAround(Standing(0), 50, 0)}, {1.6f, LookAround(Standing(0), -40, 0)},
                               {2.4f, Standing(0)}}));
    return clips;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = argc > 1 ? argv[1] : std::string(MOTORACE_SOURCE_DIR) + "/assets";
    bool ok = true;
    for (const auto& clip : Clips()) ok = WriteJson(assets / content::RiderClipFile(clip.name), clip.ToJson()) && ok;

    gStraddle = false;
    BipDatas motions;
    motions.AddMotion(MakeMotion("Hang Off Left Leg Down", [](float r) { return LegDown(false, r); }));
    motions.AddMotion(MakeMotion("Hang Off Right Leg Down", [](float r) { return LegDown(true, r); }));
    motions.AddMotion(MakeMotion("Hang Off Left", [](float r) { return HangOff(false, r); }));
    motions.AddMotion(MakeMotion("Hang Off Right", [](float r) { return HangOff(true, r); }));
    motions.AddMotion(MakeMotion("Reverse", [](float r) { return Backing(r * 0.25f); }));
    ok = WriteJson(assets / "Resources" / (std::string(BipDatas::ASSET_PATH) + ".json"), motions.ToJson()) && ok;
    return ok ? 0 : 1;
}
