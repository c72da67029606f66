#pragma once
// A static value kept for one run. A run begins when a world is made while no other world is
// running: the game has one, each test world is one. Class-wide flags that the game keeps "for the
// rest of the run" (a singleton destroyed for good, the app quitting) use it, so a second run in the
// same process starts from the initial value instead of the last run's.
namespace engine {

namespace detail {
long long CurrentRun();  // 0 before the first world
}

template <class T>
class PerRun {
public:
    PerRun() = default;
    PerRun(T initial) : initial_(initial), value_(initial) {}

    T& get() {
        long long run = detail::CurrentRun();
        if (run != run_) {
            value_ = initial_;
            run_ = run;
        }
        return value_;
    }
    operator T() { return get(); }
    PerRun& operator=(const T& value) {
        get() = value;
        return *this;
    }

private:
    T initial_{};
    T value_{};
    long long run_ = 0;
};

}  // namespace engine
