#pragma once
// Moving averages over the last `limit` samples. The buffer is allocated once, at construction.
// A limit below 1 cannot hold a sample: it is taken as 1 (the average is then the last sample).
#include "engine/math/Vector.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace detail {
// int sums run in 64 bits so a run of large samples cannot overflow; the mean of 32-bit samples
// always fits back into 32 bits.
template <class T>
struct AverageSum {
    using type = T;
};
template <>
struct AverageSum<int> {
    using type = std::int64_t;
};

template <class T>
class MovingAverage {
public:
    T value{};

    MovingAverage() : MovingAverage(5) {}
    explicit MovingAverage(int limit) : _limit(limit < 1 ? 1 : limit), _buffer(static_cast<std::size_t>(_limit)) {}

    T Put(T sample) {
        if (_index < _limit) {
            _buffer[static_cast<std::size_t>(_index)] = sample;
            ++_index;
        } else {
            for (_f = 1; _f < _limit; ++_f) _buffer[static_cast<std::size_t>(_f - 1)] = _buffer[static_cast<std::size_t>(_f)];
            _buffer[static_cast<std::size_t>(_limit - 1)] = sample;
        }
        typename AverageSum<T>::type sum{};
        for (_f = 0; _f < _index; ++_f) sum += _buffer[static_cast<std::size_t>(_f)];
        _value = static_cast<T>(sum);
        value = Divide(sum, _index);
        return value;
    }

    void Reset() {
        value = T{};
        _index = 0;
    }

    int limit() const { return _limit; }
    int count() const { return _index; }

private:
    static T Divide(typename AverageSum<T>::type sum, int n) {
        if constexpr (std::is_same_v<T, int>)
            return static_cast<int>(sum / n);  // truncates toward zero
        else
            return sum / static_cast<float>(n);
    }

    int _limit;
    std::vector<T> _buffer;
    int _index = 0;
    T _value{};  // the last sum
    int _f = 0;
};
}  // namespace detail

class floatAverage : public detail::MovingAverage<float> {
public:
    using MovingAverage::MovingAverage;
};

class intAverage : public detail::MovingAverage<int> {
public:
    using MovingAverage::MovingAverage;
};

class Vector3Average : public detail::MovingAverage<engine::Vector3> {
public:
    using MovingAverage::MovingAverage;
};
