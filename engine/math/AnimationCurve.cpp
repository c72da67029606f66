/*
 * Evaluates a curve through keyframes by cubic Hermite interpolation between neighbouring keys.
 * Both the constructor and AddKey keep keys_ sorted by time, and Evaluate depends on that order
 * for its binary search. The factory functions and FromJson go through the constructor, so they
 * may supply keys in any order.
 */
#include "engine/math/AnimationCurve.h"

#include "engine/math/Mathf.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::sort(keys_.begin(), keys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // The slope serves as tangent at both ends, which makes the cubic a straight line. Equal times
    // would divide by zero, so they get slope 0.
    float tan = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, tan}, {t1, v1, tan, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

// Returns the index of the new key, or -1 without a change when a key already has exactly that
// time. An insertion shifts the indices of later keys.
int AnimationCurve::AddKey(const Keyframe& k) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), k.time, [](auto& a, float t) { return a.time < t; });
    if (it != keys_.end() && it->time == k.time) return -1;
    it = keys_.insert(it, k);
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    const float first = keys_.front().time, span = keys_.back().time - first;
    const Wrap wrap = t < first ? preWrapMode : postWrapMode;
    if (span > 0 && wrap != Wrap::Clamp && (t < first || t > first + span)) {
        const float u = t - first;
        // With keys from 0 to 2 and t at 2.5, Loop reads the curve at 0.5 and PingPong at 1.5.
        t = first + (wrap == Wrap::Loop ? Mathf::Repeat(u, span) : Mathf::PingPong(u, span));
    }
    if (keys_.size() == 1 || t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // t now lies strictly between the first and last key, so the key found has a neighbour before
    // it.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, auto& k) { return x < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Hermite weights for the two values and tangents. With flat tangents from 0 to 1, s = 0.25
    // gives 0.15625.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the segment's length.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Accepts arrays in the order time, value, in, out, or objects with those names; absent parts keep
// defaults. Anything but an array gives a curve made without keys.
AnimationCurve AnimationCurve::FromJson(const nlohmann::json& j) {
    std::vector<Keyframe> keys;
    if (!j.is_array()) return {};
    for (auto& k : j) {
        Keyframe f;
        if (k.is_array()) {
            if (k.size() > 0) f.time = k[0].get<float>();
            if (k.size() > 1) f.value = k[1].get<float>();
            if (k.size() > 2) f.inTangent = k[2].get<float>();
            if (k.size() > 3) f.outTangent = k[3].get<float>();
        } else if (k.is_object()) {
            f.time = k.value("time", 0.0f);
            f.value = k.value("value", 0.0f);
            f.inTangent = k.value("in", 0.0f);
            f.outTangent = k.value("out", 0.0f);
        }
        keys.push_back(f);
    }
    return AnimationCurve(std::move(keys));
}

}  // namespace engine
