/*
 * Each Run overload ends in the plain one, which appends an action to the shared list under its
 * lock. The delayed and routine forms wrap their work in an action that starts a coroutine on the
 * service. Drain, called from Update, moves the list into _queue and runs it from there with the
 * lock released.
 */
#include "foundation/RunOnGameThread.h"

#include "engine/core/Debug.h"

#include <exception>
#include <memory>

RunOnGameThread::Queue& RunOnGameThread::shared() {
    static Queue q;
    return q;
}

void RunOnGameThread::Run(Action action) {
    if (!action) return;
    Queue& q = shared();
    std::lock_guard hold(q.lock);
    q.queue.push_back(std::move(action));
    // Stored while the lock is still held, so a Drain that is emptying the list cannot overwrite
    // it and hide this action.
    q._queueEmtpy.store(false, std::memory_order_release);
}

engine::Routine RunOnGameThread::DelayedRun(Action action, float delay) {
    // A wait of its own: the cached ones are for the main thread's routines.
    co_await engine::WaitForSeconds(delay);
    action();
}

void RunOnGameThread::Run(Action action, float delay) {
    if (!action) return;
    Run([action = std::move(action), delay]() mutable {
        // The service is looked up when the action runs, on the main thread, not by the producer;
        // if there is none, the work is dropped.
        if (RunOnGameThread* service = instance()) service->StartCoroutine(DelayedRun(std::move(action), delay));
    });
}

void RunOnGameThread::Run(engine::Routine routine) {
    if (!routine.valid()) return;
    // Actions are copyable; the routine is not, so it travels in a shared holder.
    auto holder = std::make_shared<engine::Routine>(std::move(routine));
    Run([holder] {
        if (RunOnGameThread* service = instance()) service->StartCoroutine(std::move(*holder));
    });
}

void RunOnGameThread::Drain() {
    Queue& q = shared();
    // The common frame: nothing queued, no lock taken.
    if (_draining || q._queueEmtpy.load(std::memory_order_acquire)) return;
    _draining = true;
    {
        // The actions are moved out first because one that calls Run while this lock was held
        // would lock the same mutex again.
        std::lock_guard hold(q.lock);
        for (auto& a : q.queue) _queue.push_back(std::move(a));
        q.queue.clear();
        q._queueEmtpy.store(true, std::memory_order_release);
    }
    _count = static_cast<int>(_queue.size());
    for (_f = 0; _f < _count; ++_f) {
        // An exception that escaped here would leave _draining set, and each later Drain would
        // return at once.
        try {
            _queue[static_cast<std::size_t>(_f)]();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("[RunOnGameThread] an action failed: ") + e.what());
        } catch (...) {
            engine::Debug::LogError("[RunOnGameThread] an action failed.");
        }
    }
    _queue.clear();
    _f = _count = 0;
    _draining = false;
}

void RunOnGameThread::Update() { Drain(); }

RunOnGameThread* RunOnGameThread::instance() {
    if (!_instance.get()) _instance = NewInstance();
    return _instance.get();
}
