#pragma once
#include <cstdint>

class Int32Tool {
public:
    // The enumeration value whose underlying integer is `int32` (no range check).
    template <class T>
    static T ToEnum(std::int32_t int32) {
        return static_cast<T>(int32);
    }
};
