/*
 * Holds work in lists sorted by due time and runs it from the front, either on a dedicated thread
 * or on the thread that moves a manual clock. Both executors take an entry out under the lock but
 * run it with the lock released, so work may post more work. Exceptions stop at RunGuarded and are
 * logged, so one failing job does not stop those behind it.
 */
#include "platform/ads/DelayedExecutor.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>

namespace platform {

namespace {
using SteadyClock = std::chrono::steady_clock;

void RunGuarded(const std::function<void()>& work, const char* where) {
    try {
        work();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(where) + " posted work failed: " + e.what());
    } catch (...) {
        engine::Debug::LogError(std::string(where) + " posted work failed.");
    }
}
}  // namespace

struct TimerThread::Item {
    SteadyClock::time_point due;
    std::function<void()> work;
};

TimerThread::TimerThread() : _thread([this] { Loop(); }) {}

// Join waits for a job in progress to finish, so the object must not be destroyed from its own
// posted work.
TimerThread::~TimerThread() {
    {
        std::lock_guard hold(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

void TimerThread::Post(double delaySeconds, std::function<void()> work) {
    if (!work) return;
    auto item = std::make_shared<Item>();
    // Negative delays become 0 and long ones are cut to a day: -1 gives 0, 100000 gives 86400
    // seconds.
    const double delay = std::clamp(delaySeconds, 0.0, 24.0 * 3600.0);
    item->due = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(delay));
    item->work = std::move(work);
    {
        std::lock_guard hold(_mutex);
        // upper_bound lands after equal due times, which keeps posting order.
        auto at = std::upper_bound(_items.begin(), _items.end(), item,
                                   [](const auto& a, const auto& b) { return a->due < b->due; });
        _items.insert(at, std::move(item));
    }
    // Wakes the loop even if it is waiting for a later item, since the new one may be due sooner.
    _wake.notify_all();
}

DelayedExecutor TimerThread::executor() {
    // The returned function holds a bare pointer to this object and must not be called after its
    // destruction.
    return [this](double delay, std::function<void()> work) { Post(delay, std::move(work)); };
}

void TimerThread::Loop() {
    std::unique_lock lock(_mutex);
    while (!_stop) {
        if (_items.empty()) {
            _wake.wait(lock);
            continue;
        }
        // Both waits go back to the top, so a stop request, a spurious wake or a new front item is
        // checked afresh.
        if (SteadyClock::now() < _items.front()->due) {
            _wake.wait_until(lock, _items.front()->due);
            continue;
        }
        std::shared_ptr<Item> item = std::move(_items.front());
        _items.erase(_items.begin());
        lock.unlock();
        RunGuarded(item->work, "[TimerThread]");
        lock.lock();
    }
}

DelayedExecutor ManualExecutor::executor() {
    // A weak reference lets the function outlive the executor; posts made after that are dropped.
    std::weak_ptr<State> weak = _state;
    return [weak](double delay, std::function<void()> work) {
        auto state = weak.lock();
        if (!state || !work) return;
        std::lock_guard hold(state->mutex);
        Entry e{state->now + std::max(0.0, delay), state->nextOrder++, std::move(work)};
        auto at = std::upper_bound(state->entries.begin(), state->entries.end(), e, [](const Entry& a, const Entry& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        state->entries.insert(at, std::move(e));
    };
}

bool ManualExecutor::RunNext(double until) {
    std::function<void()> work;
    {
        std::lock_guard hold(_state->mutex);
        if (_state->entries.empty() || _state->entries.front().due > until) return false;
        // The clock moves to the due time before the work runs, so delays posted from inside it
        // count from there.
        _state->now = std::max(_state->now, _state->entries.front().due);
        work = std::move(_state->entries.front().work);
        _state->entries.erase(_state->entries.begin());
    }
    RunGuarded(work, "[ManualExecutor]");
    return true;
}

void ManualExecutor::Advance(double seconds) {
    double until;
    {
        std::lock_guard hold(_state->mutex);
        until = _state->now + std::max(0.0, seconds);
    }
    // From 0, Advance(5) runs work due at 2; if that posts a delay of 2, it runs at 4, while a
    // delay of 4 falls at 6 and stays pending.
    while (RunNext(until)) {
    }
    std::lock_guard hold(_state->mutex);
    _state->now = until;
}

void ManualExecutor::RunAll() {
    // Ends only when nothing is left, so work that always reposts itself would keep it looping.
    // The clock stays at the latest due time reached.
    while (RunNext(std::numeric_limits<double>::infinity())) {
    }
}

std::size_t ManualExecutor::pending() const {
    std::lock_guard hold(_state->mutex);
    return _state->entries.size();
}

}  // namespace platform
