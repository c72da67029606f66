#pragma once
// Where an SDK stand-in delivers its answers: work posted with a delay in seconds. The desktop uses
// a timer thread of its own (so the game meets real threads); tests use a manual executor whose
// clock they move by hand and whose work runs on the test's thread.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

using DelayedExecutor = std::function<void(double delaySeconds, std::function<void()> work)>;

// One thread running posted work at its due time, in due order (equal times in posting order).
// Work still pending when the object is destroyed is dropped.
class TimerThread {
public:
    TimerThread();
    ~TimerThread();
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;

    void Post(double delaySeconds, std::function<void()> work);
    DelayedExecutor executor();

private:
    struct Item;
    void Loop();
    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<std::shared_ptr<Item>> _items;  // sorted by due time
    bool _stop = false;
    std::thread _thread;
};

// Runs posted work only when told to, on the calling thread.
class ManualExecutor {
public:
    DelayedExecutor executor();
    // Moves the clock on and runs everything that falls due (work posted while running, too).
    void Advance(double seconds);
    // Runs everything pending, whatever its delay, in due order.
    void RunAll();
    std::size_t pending() const;
    double now() const { return _state->now; }

private:
    struct Entry {
        double due;
        long long order;
        std::function<void()> work;
    };
    struct State {
        mutable std::mutex mutex;
        std::vector<Entry> entries;
        double now = 0;
        long long nextOrder = 0;
    };
    bool RunNext(double until);
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace platform
