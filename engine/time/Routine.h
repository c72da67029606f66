#pragma once
// Step routines as C++20 coroutines. A routine function returns engine::Routine and waits with
// co_await on one of the wait kinds below; a routine can also co_await another Routine (run as a
// child, finished before the parent continues), a started routine's handle, or a condition.
//
//   engine::Routine Blink(Light* l) {
//       for (;;) { l->Toggle(); co_await engine::WaitForSeconds(0.5f); }
//   }
//   behaviour->StartCoroutine(Blink(light));
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
class AsyncOperation;

enum class WaitKind { NextFrame, Seconds, RealSeconds, EndOfFrame, FixedUpdate, Until };

// A wait descriptor: its kind and length only; each routine waits its own full length from the
// moment it starts waiting, so one descriptor may be shared.
struct Wait {
    WaitKind kind = WaitKind::NextFrame;
    float seconds = 0.0f;
    std::function<bool()> until;  // for WaitKind::Until: resume once it returns true
};

struct WaitForNextFrame : Wait {
    WaitForNextFrame() { kind = WaitKind::NextFrame; }
};
struct WaitForSeconds : Wait {
    explicit WaitForSeconds(float s) { kind = WaitKind::Seconds; seconds = s; }
};
struct WaitForSecondsRealtime : Wait {
    explicit WaitForSecondsRealtime(float s) { kind = WaitKind::RealSeconds; seconds = s; }
};
struct WaitForEndOfFrame : Wait {
    WaitForEndOfFrame() { kind = WaitKind::EndOfFrame; }
};
struct WaitForFixedUpdate : Wait {
    WaitForFixedUpdate() { kind = WaitKind::FixedUpdate; }
};
struct WaitUntil : Wait {
    explicit WaitUntil(std::function<bool()> p) { kind = WaitKind::Until; until = std::move(p); }
};
struct WaitWhile : Wait {
    explicit WaitWhile(std::function<bool()> p) {
        kind = WaitKind::Until;
        until = [p = std::move(p)] { return !p(); };
    }
};

namespace detail {
struct RoutineEntry;
struct RoutinePromise;
using RoutineCoro = std::coroutine_handle<RoutinePromise>;
}  // namespace detail

// A started routine, as returned by StartCoroutine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> e) : entry_(std::move(e)) {}
    bool isDone() const;
    bool valid() const { return !entry_.expired(); }
    explicit operator bool() const { return !entry_.expired(); }
    const std::weak_ptr<detail::RoutineEntry>& entry() const { return entry_; }
    bool operator==(const RoutineHandle& o) const { return entry_.lock() == o.entry_.lock(); }

private:
    std::weak_ptr<detail::RoutineEntry> entry_;
};

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    Routine() = default;
    explicit Routine(detail::RoutineCoro h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    detail::RoutineCoro release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    detail::RoutineCoro handle() const { return h_; }

private:
    detail::RoutineCoro h_;
};

namespace detail {

struct RoutinePromise {
    Wait wait;                      // what this frame of the chain waits for (leaf only)
    long long token = 0;            // frame or phase counter at the moment the wait began
    double startTime = 0.0;         // clock value at the moment the wait began
    RoutineCoro parent;             // the routine that awaits this one
    RoutineCoro child;              // the routine this one awaits
    bool failed = false;            // it, or a routine it awaits, threw: the whole chain ends

    Routine get_return_object() { return Routine(RoutineCoro::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(RoutineCoro h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct WaitAwaiter {
        RoutinePromise* promise;
        Wait wait;
        bool await_ready() { return false; }
        void await_suspend(RoutineCoro h);
        void await_resume() {}
    };
    struct ChildAwaiter {
        Routine child;
        bool await_ready() { return !child.valid(); }
        std::coroutine_handle<> await_suspend(RoutineCoro parent);
        void await_resume() {}
    };

    WaitAwaiter await_transform(const Wait& w) { return {this, w}; }
    ChildAwaiter await_transform(Routine&& r) { return {std::move(r)}; }
    WaitAwaiter await_transform(const RoutineHandle& h);
    WaitAwaiter await_transform(const std::shared_ptr<AsyncOperation>& op);
};

}  // namespace detail
}  // namespace engine
