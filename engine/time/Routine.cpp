/*
 * Runs routines as chains of coroutines in which the innermost one does the waiting. Awaiting a
 * child switches straight into it, and its end switches straight back to the parent. A wait stores
 * the counter and clock value it began at in the promise. An exception is logged, marks the chain
 * failed and returns control to the resumer.
 */
#include "engine/time/Routine.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

#include <exception>

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    // Without this check a self-move would destroy the very frame it is meant to keep.
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool RoutineHandle::isDone() const {
    auto e = entry_.lock();
    // An expired entry counts as done, and so does a default-constructed handle.
    return !e || e->done;
}

namespace detail {

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineCoro h) noexcept {
    auto& p = h.promise();
    if (p.failed) {
        // The failure was logged where it happened; the routines above end without resuming.
        for (RoutineCoro up = p.parent; up; up = up.promise().parent) up.promise().failed = true;
        return std::noop_coroutine();
    }
    if (p.parent) {
        RoutineCoro parent = p.parent;
        // Both links are cut before the parent resumes, because the finished child's frame is
        // destroyed once the parent's await expression ends.
        parent.promise().child = {};
        p.parent = {};
        return parent;
    }
    return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() {
    // Set before final_suspend runs, where FinalAwaiter reads it to choose between resuming the
    // parent and ending the chain.
    failed = true;
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Debug::LogError("Routine failed with an unknown exception");
    }
}

void RoutinePromise::WaitAwaiter::await_suspend(RoutineCoro h) {
    auto& p = h.promise();
    p.wait = std::move(wait);
    World* w = World::current();
    if (!w) return;
    auto& t = w->time();
    switch (p.wait.kind) {
        // Each phase has its own counter, so the token must come from the phase the wait is for.
        case WaitKind::FixedUpdate: p.token = w->fixedStepIndex(); break;
        case WaitKind::EndOfFrame: p.token = w->endOfFrameIndex(); break;
        default: p.token = t.frameCount; break;
    }
    p.startTime = p.wait.kind == WaitKind::RealSeconds ? t.realtime : t.time;
}

std::coroutine_handle<> RoutinePromise::ChildAwaiter::await_suspend(RoutineCoro parent) {
    RoutineCoro c = child.handle();
    c.promise().parent = parent;
    parent.promise().child = c;
    // The child was created suspended; returning its handle starts it at once, with no frame in
    // between. Its Routine lives in the awaiter inside the parent's frame, so destroying the
    // parent destroys it too.
    return c;
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(const RoutineHandle& h) {
    auto entry = h.entry();
    // The weak pointer lets the entry expire during the wait, which also ends it.
    return {this, WaitUntil([entry] {
                auto e = entry.lock();
                return !e || e->done;
            })};
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(const std::shared_ptr<AsyncOperation>& op) {
    // A null operation counts as finished; otherwise the captured pointer keeps it alive while the
    // routine waits.
    return {this, WaitUntil([op] { return !op || op->isDone(); })};
}

}  // namespace detail
}  // namespace engine
