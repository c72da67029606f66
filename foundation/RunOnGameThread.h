#pragma once
// Hands work from any thread to the game's main thread: an action, an action after a delay, or a
// routine. Producers only append to a locked list; once per frame the service takes the whole list
// under the lock and runs it outside the lock, in order. What is queued while a batch runs (also by
// the batch itself) waits for the next frame.
//
// The list belongs to the class, not to the service object, so a producer never has to create or
// find a scene object off the main thread. The service itself is made on the main thread by
// instance(); start-up touches it once so the list is drained from the first frame on. Work queued
// before it exists waits in the list.
#include "foundation/SingletonService.h"

#include "engine/time/Routine.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class RunOnGameThread : public SingletonService<RunOnGameThread> {
public:
    using Action = std::function<void()>;

    // The service (main thread only): found (an object named "RunOnGameThread") or made on first
    // use, kept across scene loads; none once the app quits.
    static RunOnGameThread* instance();

    // Any thread: runs the action on the main thread, on the next frame.
    static void Run(Action action);
    // Any thread: runs the action on the main thread once `delay` seconds of engine time have passed
    // after the frame that takes it.
    static void Run(Action action, float delay);
    // Any thread: starts the routine on the service, on the main thread, on the next frame.
    static void Run(engine::Routine routine);

    // Takes the queued batch and runs it (the service's Update does this once per frame). An action
    // that fails is logged and the rest of the batch still runs.
    void Drain();

    void Update() override;

private:
    struct Queue {
        std::mutex lock;
        std::vector<Action> queue;
        std::atomic<bool> _queueEmtpy{true};
    };
    static Queue& shared();
    static engine::Routine DelayedRun(Action action, float delay);

    static inline engine::Ref<RunOnGameThread> _instance;

    std::vector<Action> _queue;  // the batch being run
    int _f = 0;
    int _count = 0;
    bool _draining = false;  // an action that drains again gets nothing; its batch is still running
};
