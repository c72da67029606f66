#pragma once
// Previous-and-current pairs that remember whether a write changed the value. The change is
// reported once by isChanged(), however many writes came before the read.
#include "engine/math/Vector.h"

namespace detail {
template <class T>
class BeforeNow {
public:
    T before{};

    T now() const { return _now; }
    void SetNow(T value) {
        T old = _now;
        before = old;
        _now = value;
        if (!_isChanged) _isChanged = Differs(old, value);
    }
    // Returns the flag and clears it.
    bool isChanged() {
        bool changed = _isChanged;
        _isChanged = false;
        return changed;
    }
    void Reset() {
        before = T{};
        _now = T{};
        _isChanged = false;
    }

private:
    static bool Differs(T a, T b) {
        if constexpr (std::is_same_v<T, engine::Vector3>)
            return (a - b).sqrMagnitude() >= 9.99999944e-11f;
        else
            return a != b;
    }

    T _now{};
    bool _isChanged = false;
};
}  // namespace detail

class floatBeforeNow : public detail::BeforeNow<float> {};
class intBeforeNow : public detail::BeforeNow<int> {};
class Vector3BeforeNow : public detail::BeforeNow<engine::Vector3> {};
