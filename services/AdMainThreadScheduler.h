#pragma once
// Brings work from the ad SDKs' threads onto the main thread and runs actions after a delay in real
// time. Pending actions are kept in due order (immediate ones have due time 0, so they come first
// and in scheduling order); each frame the due ones run, one at a time and outside the lock, so an
// action may schedule more, and immediate actions it schedules run in the same frame. An action
// that throws is reported to the crash-report backend and the rest still run.
//
// On the main thread, a call made while no scheduler object lives runs the action at once. Calls
// from other threads before the object wakes wait and run once it does; after it is destroyed they
// are dropped with a log line, since nothing would ever run them on the main thread.
#include "engine/core/Component.h"
#include "engine/time/Routine.h"

#include <cstddef>
#include <functional>
#include <string>

namespace InAppAdvertising {

class AdMainThreadScheduler : public engine::Behaviour {
public:
    using Action = std::function<void()>;
    static constexpr const char* OBJECT_NAME = "MainThreadDispatcher";

    // `name` names the action in crash reports ("IAA: " + name + "  Exception: " + message).
    // Returns the due time in real seconds since start; 0 when run at once, queued from another
    // thread or dropped.
    static float RunOnMainThread(Action action, float delay, const std::string& name = "Action");
    static float RunOnMainThread(Action action);
    static void RunOnMainThread(engine::Routine routine);
    // The single replaceable delayed action: a later call replaces a pending one. Main thread only.
    static void SingletonExecuteOnMainThread(Action action, float delay);
    static void Debug(const std::string& text);

    // The start-up hook: makes the scheduler's run-long object before the first scene (once).
    static AdMainThreadScheduler* CreateDispatcher();
    static bool initialization();
    static bool IsMainThread();
    static std::size_t pendingCount();
    // Back to the state before the first scene (tests, a restarted run); no object may be alive.
    static void ResetForNewRun();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void Report(const std::string& name, const char* message);
    bool RunNextDue(float now);
};

}  // namespace InAppAdvertising
