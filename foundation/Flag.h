#pragma once
// A set of bit flags.
#include <cstdint>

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
