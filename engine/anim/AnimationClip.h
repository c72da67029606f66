#pragma once
// A keyed clip: tracks of one property (local position, local rotation, local scale, alpha or the
// active flag) of one node, named by its path under the object that plays the clip ("" is that
// object itself, "Bip/Bip Pelvis" a descendant). Keys are sampled linearly (rotations spherically)
// and held before the first and after the last key.
//
// File form (UTF-8 JSON):
//   {"name": "Start", "wrapMode": "Once", "frameRate": 15, "length": 2.0,
//    "times": [0, 0.0667, ...],                  // shared by tracks that give none of their own
//    "tracks": [{"path": "Bip", "property": "position", "values": [[x, y, z], ...]},
//               {"path": "Bip/Bip Pelvis", "property": "rotation", "values": [[x, y, z, w], ...]},
//               {"path": "Panel", "property": "alpha", "times": [0, 1], "values": [0, 1]}]}
// "property" is one of "position", "rotation", "scale", "alpha", "active"; "wrapMode" one of
// "Once", "Loop", "PingPong", "ClampForever" (default "Once"); "length" defaults to the last key.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Default: the clip's own mode (on a state) or Once (on a clip).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

enum class ClipProperty { LocalPosition, LocalRotation, LocalScale, Alpha, Active };

struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::LocalPosition;
    std::vector<float> times;   // rising
    std::vector<Vector4> values;  // xyz for vectors, xyzw for rotations, x for alpha and active

    // The value at `time`: a key's own value at its time, linear between keys (rotations by slerp).
    Vector4 Sample(float time) const;
};

class AnimationClip {
public:
    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    float frameRate = 30.0f;
    float length = 0.0f;
    std::vector<ClipTrack> tracks;

    // Appends a track (length grows to its last key).
    ClipTrack& AddTrack(std::string path, ClipProperty property, std::vector<float> times,
                        std::vector<Vector4> values);

    // Null with the reason in `error` when the JSON is not a well-formed clip.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, std::string* error = nullptr);
    // Tracks that share one key list write it once at clip level.
    nlohmann::json ToJson() const;

    // Reads a clip file (a path under the assets folder, e.g. "Animations/Rider/Start.json"), once:
    // later calls return the same clip. A missing or broken file logs the file and the reason and
    // gives null.
    static std::shared_ptr<AnimationClip> Load(const std::string& file);
    static void UnloadAll();

    static const char* PropertyName(ClipProperty p);
    static const char* WrapModeName(WrapMode m);
};

}  // namespace engine
