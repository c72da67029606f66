/*
 * Reads clip JSON into tracks, writes it back, samples a track at a given time and caches clips by
 * file path. Load parses the text and hands it to FromJson, which checks each part as it goes and
 * returns either a complete clip or null with a reason. Two small tables tie the enum values to
 * their file spellings for both directions. A cached clip is shared by all who load it, so a
 * change made through one holder shows up for the others.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

struct PropertyInfo {
    ClipProperty property;
    const char* name;
    int arity;
};
// A new property needs a row here: the row supplies the spelling for reading and writing and the
// count of numbers per key. Without one, PropertyName gives "?", which FromJson refuses.
constexpr PropertyInfo kProperties[] = {
    {ClipProperty::LocalPosition, "position", 3}, {ClipProperty::LocalRotation, "rotation", 4},
    {ClipProperty::LocalScale, "scale", 3},       {ClipProperty::Alpha, "alpha", 1},
    {ClipProperty::Active, "active", 1},
};
constexpr std::pair<WrapMode, const char*> kWrapModes[] = {
    {WrapMode::Default, "Default"}, {WrapMode::Once, "Once"}, {WrapMode::Loop, "Loop"},
    {WrapMode::PingPong, "PingPong"}, {WrapMode::ClampForever, "ClampForever"},
};

int Arity(ClipProperty p) {
    for (auto& info : kProperties)
        if (info.property == p) return info.arity;
    return 1;
}

Quaternion AsQuaternion(Vector4 v) { return {v.x, v.y, v.z, v.w}; }

// Properties with one number take a bare number, a boolean, or an array of one, which passes
// through the general path below. The result in `out` counts only when this returns true.
bool ReadValue(const nlohmann::json& j, int arity, Vector4& out) {
    if (arity == 1 && j.is_number()) {
        out = {j.get<float>(), 0, 0, 0};
        // Tested after the narrowing, since a number such as 1e39 fits a double but not a float.
        return std::isfinite(out.x);
    }
    if (arity == 1 && j.is_boolean()) {
        out = {j.get<bool>() ? 1.0f : 0.0f, 0, 0, 0};
        return true;
    }
    if (!j.is_array() || static_cast<int>(j.size()) != arity) return false;
    float v[4] = {0, 0, 0, 0};
    for (int i = 0; i < arity; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) return false;
        v[i] = j[static_cast<size_t>(i)].get<float>();
        if (!std::isfinite(v[i])) return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Times must rise strictly, because ClipTrack::Sample divides by the gap between neighbouring
// keys: [0, 0.5, 0.5] fails at its third entry. An empty list fails too, so after success back()
// may be called on the result.
bool ReadTimes(const nlohmann::json& j, std::vector<float>& out) {
    if (!j.is_array() || j.empty()) return false;
    out.clear();
    for (auto& t : j) {
        if (!t.is_number()) return false;
        float f = t.get<float>();
        if (!std::isfinite(f) || (!out.empty() && f <= out.back())) return false;
        out.push_back(f);
    }
    return true;
}

// Six decimals, written without the float's binary tail.
double Num(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }

// An active flag comes out as 0 or 1, not as a boolean; ReadValue takes both forms.
nlohmann::json WriteValue(Vector4 v, int arity) {
    if (arity == 1) return Num(v.x);
    nlohmann::json a = nlohmann::json::array();
    float c[4] = {v.x, v.y, v.z, v.w};
    for (int i = 0; i < arity; ++i) a.push_back(Num(c[i]));
    return a;
}

nlohmann::json WriteTimes(const std::vector<float>& times) {
    nlohmann::json a = nlohmann::json::array();
    for (float t : times) a.push_back(Num(t));
    return a;
}

std::map<std::string, std::shared_ptr<AnimationClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AnimationClip>> cache;
    return cache;
}

}  // namespace

Vector4 ClipTrack::Sample(float time) const {
    if (times.empty() || values.empty()) return {};
    // AddTrack accepts lists of different lengths, so only keys that have both a time and a value
    // are used.
    size_t n = std::min(times.size(), values.size());
    // These two returns leave only times strictly between the first and last key, so the search
    // below finds `hi` between 1 and n - 1, and `lo` is a valid index.
    if (time <= times[0]) return values[0];
    if (time >= times[n - 1]) return values[n - 1];
    // Finds the first key later than `time`. With keys at 0, 1 and 3, time 2 gives lo 1, hi 2 and
    // t 0.5; time 1 gives the same pair with t 0, which is that key's own value.
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.begin() + static_cast<long>(n), time) -
                                    times.begin());
    size_t lo = hi - 1;
    float t = (time - times[lo]) / (times[hi] - times[lo]);
    if (property == ClipProperty::LocalRotation) {
        Quaternion q = Quaternion::Slerp(AsQuaternion(values[lo]), AsQuaternion(values[hi]), t);
        return {q.x, q.y, q.z, q.w};
    }
    // A flag holds until the next key.
    if (property == ClipProperty::Active) return values[lo];
    return values[lo] + (values[hi] - values[lo]) * t;
}

// The times must already be rising, since only the last one is compared with the length. The
// returned reference points into `tracks`, so the next AddTrack may invalidate it.
ClipTrack& AnimationClip::AddTrack(std::string path, ClipProperty property, std::vector<float> times,
                                   std::vector<Vector4> values) {
    ClipTrack& track = tracks.emplace_back();
    track.path = std::move(path);
    track.property = property;
    track.times = std::move(times);
    track.values = std::move(values);
    if (!track.times.empty()) length = std::max(length, track.times.back());
    return track;
}

const char* AnimationClip::PropertyName(ClipProperty p) {
    for (auto& info : kProperties)
        if (info.property == p) return info.name;
    return "?";
}

const char* AnimationClip::WrapModeName(WrapMode m) {
    for (auto& [mode, name] : kWrapModes)
        if (mode == m) return name;
    return "Once";
}

// Stops at the first problem, and the half-filled clip is dropped with its only pointer. The order
// matters: the shared times are read before the tracks that copy them, and "length" after the
// tracks so that it can override what they gave. On success `error` is left untouched.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AnimationClip> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!json.is_object()) return fail("not a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    if (json.contains("name")) {
        if (!json["name"].is_string()) return fail("\"name\" is not a text");
        clip->name = json["name"].get<std::string>();
    }
    if (json.contains("wrapMode")) {
        const auto& w = json["wrapMode"];
        bool found = false;
        // The type is tested before the text is fetched, because get throws on a value of another
        // type. Default is in the table but skipped here, so a file that names it is refused.
        for (auto& [mode, name] : kWrapModes)
            if (w.is_string() && w.get<std::string>() == name && mode != WrapMode::Default) {
                clip->wrapMode = mode;
                found = true;
            }
        if (!found) return fail("unknown wrapMode " + w.dump());
    }
    if (json.contains("frameRate")) {
        // Written as a negated comparison so that NaN, which a JSON value built in code can hold,
        // fails as well.
        if (!json["frameRate"].is_number() || !(json["frameRate"].get<float>() > 0) ||
            !std::isfinite(json["frameRate"].get<float>()))
            return fail("bad frameRate");
        clip->frameRate = json["frameRate"].get<float>();
    }
    // Stays empty only when the clip gives no "times", since ReadTimes refuses an empty list; the
    // tracks rely on that test.
    std::vector<float> shared;
    if (json.contains("times") && !ReadTimes(json["times"], shared)) return fail("\"times\" is not a rising list of numbers");
    if (!json.contains("tracks") || !json["tracks"].is_array()) return fail("no \"tracks\" list");
    int index = 0;
    for (const auto& t : json["tracks"]) {
        std::string where = "track " + std::to_string(index++);
        if (!t.is_object()) return fail(where + " is not an object");
        ClipTrack track;
        if (t.contains("path") && !t["path"].is_string()) return fail(where + ": \"path\" is not a text");
        track.path = t.value("path", std::string());
        if (!t.contains("property") || !t["property"].is_string()) return fail(where + ": no \"property\"");
        std::string prop = t["property"].get<std::string>();
        bool known = false;
        for (auto& info : kProperties)
            if (prop == info.name) {
                track.property = info.property;
                known = true;
            }
        if (!known) return fail(where + ": unknown property \"" + prop + "\"");
        if (t.contains("times")) {
            if (!ReadTimes(t["times"], track.times)) return fail(where + ": \"times\" is not a rising list of numbers");
        } else {
            if (shared.empty()) return fail(where + ": no key times");
            track.times = shared;
        }
        if (!t.contains("values") || !t["values"].is_array()) return fail(where + ": no \"values\" list");
        const auto& vals = t["values"];
        // Shared times are held to the same rule: three shared keys and two values make the track
        // fail.
        if (vals.size() != track.times.size()) return fail(where + ": " + std::to_string(vals.size()) + " values for " +
                                                           std::to_string(track.times.size()) + " key times");
        int arity = Arity(track.property);
        track.values.reserve(vals.size());
        for (const auto& v : vals) {
            Vector4 value;
            if (!ReadValue(v, arity, value)) return fail(where + ": a value is not " + std::to_string(arity) + " numbers");
            // Rotations are stored at unit length, so (0, 0, 0, 2) becomes (0, 0, 0, 1). The limit
            // is on the squared length, so anything shorter than about 0.0001 is refused as having
            // no usable direction.
            if (track.property == ClipProperty::LocalRotation) {
                Quaternion q = AsQuaternion(value);
                if (Quaternion::Dot(q, q) < 1e-8f) return fail(where + ": a zero rotation");
                q = q.normalized();
                value = {q.x, q.y, q.z, q.w};
            }
            track.values.push_back(value);
        }
        clip->length = std::max(clip->length, track.times.back());
        clip->tracks.push_back(std::move(track));
    }
    // A given length replaces the one found from the keys, whether shorter or longer. With keys
    // ending at 3, a length of 5 holds the last key for two more seconds, while a length of 2 cuts
    // playback off before the later keys.
    if (json.contains("length")) {
        if (!json["length"].is_number() || !(json["length"].get<float>() >= 0) || !std::isfinite(json["length"].get<float>()))
            return fail("bad length");
        clip->length = json["length"].get<float>();
    }
    return clip;
}

nlohmann::json AnimationClip::ToJson() const {
    nlohmann::json j;
    j["name"] = name;
    j["wrapMode"] = WrapModeName(wrapMode);
    j["frameRate"] = Num(frameRate);
    j["length"] = Num(length);
    // The most common key list is written once.
    const std::vector<float>* shared = nullptr;
    int best = 0;
    // Counts, for each track, the tracks with an equal key list, itself included; the first list
    // to reach the highest count wins. For lists A, B, B the counts are 1, 2, 2, so B is shared.
    // The work grows with the square of the track count.
    for (const auto& a : tracks) {
        int count = 0;
        for (const auto& b : tracks) count += b.times == a.times ? 1 : 0;
        if (count > best) {
            best = count;
            shared = &a.times;
        }
    }
    // A count of 1 means no two tracks agree, so lifting a list to clip level would save nothing.
    if (shared && best > 1) j["times"] = WriteTimes(*shared);
    else shared = nullptr;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : tracks) {
        nlohmann::json o;
        o["path"] = t.path;
        o["property"] = PropertyName(t.property);
        // Leaving "times" out is what makes FromJson give the track the shared list.
        if (!shared || t.times != *shared) o["times"] = WriteTimes(t.times);
        nlohmann::json vals = nlohmann::json::array();
        for (const auto& v : t.values) vals.push_back(WriteValue(v, Arity(t.property)));
        o["values"] = std::move(vals);
        list.push_back(std::move(o));
    }
    j["tracks"] = std::move(list);
    return j;
}

// The cache key is the path exactly as passed, so two spellings of one file give two separate
// clips.
std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& file) {
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::shared_ptr<AnimationClip> clip;
    std::string full = Application::dataPath() + "/" + file;
    std::ifstream in(full);
    if (!in) {
        Debug::LogError("[Animation] clip file " + file + " is missing");
    } else {
        std::stringstream ss;
        ss << in.rdbuf();
        std::string why;
        try {
            // Bad syntax throws from parse, while a malformed clip returns null and fills `why`;
            // both end in the single log line below.
            clip = FromJson(nlohmann::json::parse(ss.str()), &why);
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (!clip) Debug::LogError("[Animation] clip file " + file + " is broken: " + why);
    }
    // A failure is kept too, so a broken file is reported once, not once per rider.
    cache[file] = clip;
    return clip;
}

// Clips still held elsewhere stay alive through their shared pointers. The next Load of a path
// reads the file again, including one that failed before.
void AnimationClip::UnloadAll() { Cache().clear(); }

}  // namespace engine
