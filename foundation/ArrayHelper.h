#pragma once
// Array rotation and a growing indexed read.
#include <cstddef>
#include <vector>

class ArrayHelper {
public:
    // A new array of the same length in which element i stands at (n + i) modulo the length: a
    // rotation toward the back by n (toward the front for negative n). An empty array stays empty.
    template <class T>
    static std::vector<T> Shift(const std::vector<T>& inArray, long long n) {
        std::vector<T> out(inArray.size());
        long long len = static_cast<long long>(inArray.size());
        if (len == 0) return out;
        long long k = ((n % len) + len) % len;
        for (long long i = 0; i < len; ++i) out[static_cast<std::size_t>((k + i) % len)] = inArray[static_cast<std::size_t>(i)];
        return out;
    }

    // The element at index, appending empty elements first until the list reaches it. A negative
    // index gives the empty value and changes nothing.
    template <class T>
    static T GetSafe(std::vector<T>& ls, int index) {
        if (index < 0) return T{};
        if (static_cast<std::size_t>(index) >= ls.size()) ls.resize(static_cast<std::size_t>(index) + 1);
        return ls[static_cast<std::size_t>(index)];
    }
};
