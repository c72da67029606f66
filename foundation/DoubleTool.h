#pragma once
// Number texts of the race and lobby screens (speeds, distances), invariant culture.
#include <string>

class DoubleTool {
public:
    // Grouped with "," and one decimal, then a zero decimal dropped: 1234.5 -> "1,234.5",
    // 1234.0 -> "1,234". A decimal halfway between two is rounded away from zero.
    static std::string ToStringN_(double _double);
};
