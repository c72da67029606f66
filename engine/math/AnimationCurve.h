#pragma once
// A curve of keys with in and out tangents, evaluated as cubic Hermite segments. Before the first key
// and after the last the curve holds its end value (Clamp), starts over (Loop) or runs back and
// forth (PingPong), by its wrap modes.
#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    Keyframe() = default;
    Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    enum class Wrap { Clamp, Loop, PingPong };
    Wrap preWrapMode = Wrap::Clamp;
    Wrap postWrapMode = Wrap::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

    float Evaluate(float time) const;
    int AddKey(float time, float value);
    int AddKey(const Keyframe& k);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int i) const { return keys_[static_cast<size_t>(i)]; }

    // JSON: [[time, value, in, out], ...] or [{"time":..,"value":..,"in":..,"out":..}, ...]
    static AnimationCurve FromJson(const nlohmann::json& j);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
