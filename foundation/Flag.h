#pragma once
// A set of bit flags.
#include <cstdint>
#include <nlohmann/json.hpp>

class Flag {
public:
    std::int32_t value = 0;

    Flag() = default;
    template <class... F>
    explicit Flag(std::int32_t first, F... rest) : value((first | ... | static_cast<std::int32_t>(rest))) {}

    // True when value shares any bit with flag.
    bool Check(std::int32_t flag) const { return (value & flag) != 0; }
    void Set(std::int32_t flag) { value |= flag; }
    void Remove(std::int32_t flag) { value &= ~flag; }
};

inline void from_json(const nlohmann::json& j, Flag& f) { f.value = j.value("value", f.value); }
inline void to_json(nlohmann::json& j, const Flag& f) { j = {{"value", f.value}}; }
