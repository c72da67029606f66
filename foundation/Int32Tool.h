#pragma once
#include <cstdint>
#include <string>

class Int32Tool {
public:
    // The enumeration value whose underlying integer is `int32` (no range check).
    template <class T>
    static T ToEnum(std::int32_t int32) {
        return static_cast<T>(int32);
    }

    // The invariant culture's "N0": thousands separated by commas, no decimals (-1,234,567).
    static std::string ToStringN0(std::int64_t value) {
        const bool negative = value < 0;
        // Through unsigned so the most negative value has a magnitude too.
        std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        std::string digits = std::to_string(magnitude);
        std::string out;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
            out += digits[i];
        }
        return negative ? "-" + out : out;
    }
};
