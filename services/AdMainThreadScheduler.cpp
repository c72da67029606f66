/*
 * Collects actions from any thread and runs them on the main thread from Update. Calls from other
 * threads leave their delay in an incoming list; calls on the main thread go straight into a list
 * sorted by due time, or run at once when no scheduler is alive. Update reads the clock once and
 * calls RunNextDue until nothing is due; that function merges the incoming list and runs the front
 * entry outside the lock. The queues live in one shared state rather than in the component, so
 * work can be queued before a scheduler exists. A separate single slot holds one replaceable
 * action with its own countdown.
 */
#include "services/AdMainThreadScheduler.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "platform/crash/CrashReports.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace InAppAdvertising {

namespace {

// The due time is on the realtimeSinceStartup clock; 0 means due at the next pass, ahead of
// entries with a real time.
struct Entry {
    float due;
    AdMainThreadScheduler::Action action;
    std::string name;
};

// Calls from other threads carry their delay: the real time is the main thread's to read.
struct Incoming {
    float delay;
    AdMainThreadScheduler::Action action;
    std::string name;
};

// The lock guards the two lists. The destroyed flag tells a scheduler that has ended from one that
// has not started: before the start, calls from other threads are kept, after the end they are
// dropped.
struct Shared {
    std::recursive_mutex lock;
    std::vector<Entry> entries;  // ascending due time
    std::vector<Incoming> incoming;
    std::atomic<bool> alive{false};
    std::atomic<bool> destroyed{false};
    engine::Ref<AdMainThreadScheduler> instance;
    AdMainThreadScheduler::Action singleCallback;
    float singleCountdown = -1;
};

Shared& State() {
    // Built on first use, so it is ready for a caller that comes before any scheduler object.
    static Shared s;
    return s;
}

// The program is loaded on the main thread; the scheduler confirms it when it wakes.
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};

// The caller must hold the lock. Entries with equal due times stay in calling order: a new 5 in 0,
// 5, 8 goes between 5 and 8.
void Insert(Shared& s, Entry entry) {
    auto at = s.entries.begin();
    while (at != s.entries.end() && at->due <= entry.due) ++at;
    s.entries.insert(at, std::move(entry));
}

// Reports an exception and swallows it, so that one failing action does not stop the rest of the
// pass.
void RunGuarded(const AdMainThreadScheduler::Action& action, const std::string& name,
                void (*report)(const std::string&, const char*)) {
    try {
        action();
    } catch (const std::exception& e) {
        report(name, e.what());
    } catch (...) {
        report(name, "unknown exception");
    }
}

}  // namespace

bool AdMainThreadScheduler::IsMainThread() { return std::this_thread::get_id() == g_mainThread.load(); }
bool AdMainThreadScheduler::initialization() { return State().alive.load(); }

void AdMainThreadScheduler::Report(const std::string& name, const char* message) {
    const std::string text = "IAA: " + name + "  Exception: " + message;
    engine::Debug::LogError(text);
    platform::CrashReports::Instance().RecordException(text);
}

// Returns the due time only when the action was queued from the main thread; 0 means it was empty,
// dropped, run at once or handed over from another thread.
float AdMainThreadScheduler::RunOnMainThread(Action action, float delay, const std::string& name) {
    if (!action) return 0;
    Shared& s = State();
    if (!IsMainThread()) {
        if (s.destroyed.load()) {
            engine::Debug::LogWarning("[AdMainThreadScheduler] " + name + " scheduled from another thread after the scheduler ended; dropped.");
            return 0;
        }
        std::lock_guard hold(s.lock);
        s.incoming.push_back({delay, std::move(action), name});
        return 0;
    }
    // Without a live scheduler the action runs right here and its delay is ignored.
    if (!s.alive.load() || !s.instance.get()) {
        RunGuarded(action, name, &Report);
        return 0;
    }
    // At 12.0 s a delay of 0.5 gives 12.5; a negative delay counts as none.
    const float due = delay > 0 ? engine::Time::realtimeSinceStartup() + delay : engine::Time::realtimeSinceStartup();
    std::lock_guard hold(s.lock);
    Insert(s, {due, std::move(action), name});
    return due;
}

float AdMainThreadScheduler::RunOnMainThread(Action action) {
    if (!action) return 0;
    Shared& s = State();
    if (IsMainThread() && s.alive.load() && s.instance.get()) {
        std::lock_guard hold(s.lock);
        // Due time 0 puts the action behind others queued this way but ahead of all timed entries,
        // even those already overdue.
        Insert(s, {0, std::move(action), "Action"});
        return 0;
    }
    return RunOnMainThread(std::move(action), 0, "Action");
}

void AdMainThreadScheduler::RunOnMainThread(engine::Routine routine) {
    if (!routine.valid()) return;
    // The shared holder lets the lambda be copied while the routine is moved out once, when it
    // starts. The scheduler is looked up at that moment, not when the call is queued.
    auto holder = std::make_shared<engine::Routine>(std::move(routine));
    RunOnMainThread([holder] {
        if (AdMainThreadScheduler* self = State().instance.get()) self->StartCoroutine(std::move(*holder));
        else engine::Debug::LogWarning("[AdMainThreadScheduler] a routine has no scheduler to run on; dropped.");
    });
}

void AdMainThreadScheduler::SingletonExecuteOnMainThread(Action action, float delay) {
    Shared& s = State();
    // There is one slot: a later call replaces the waiting action and its countdown.
    s.singleCallback = std::move(action);
    s.singleCountdown = delay;
}

void AdMainThreadScheduler::Debug(const std::string& text) { engine::Debug::Log("<color=red>MainThread:</color> " + text); }

AdMainThreadScheduler* AdMainThreadScheduler::CreateDispatcher() {
    if (AdMainThreadScheduler* existing = State().instance.get()) return existing;
    engine::GameObject* go = engine::GameObject::Create(OBJECT_NAME);
    // Awake, not this function, records the new component as the instance.
    return go->AddComponent<AdMainThreadScheduler>();
}

std::size_t AdMainThreadScheduler::pendingCount() {
    Shared& s = State();
    std::lock_guard hold(s.lock);
    // The single slot is not counted.
    return s.entries.size() + s.incoming.size();
}

void AdMainThreadScheduler::ResetForNewRun() {
    Shared& s = State();
    std::lock_guard hold(s.lock);
    s.instance.reset();
    s.alive = false;
    // Cleared as well, so that calls from other threads are queued again while the next scheduler
    // has yet to wake.
    s.destroyed = false;
    s.entries.clear();
    s.incoming.clear();
    s.singleCallback = nullptr;
    s.singleCountdown = -1;
}

void AdMainThreadScheduler::Awake() {
    Shared& s = State();
    // A second scheduler removes its own object and leaves the shared state to the first.
    if (s.instance.get() && s.instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    g_mainThread = std::this_thread::get_id();
    engine::Object::DontDestroyOnLoad(gameObject());
    s.instance = this;
    s.destroyed = false;
    s.alive = true;
}

void AdMainThreadScheduler::OnDestroy() {
    Shared& s = State();
    // The end of such a duplicate must not shut down the scheduler that is registered.
    if (s.instance.get() != this && s.instance.get()) return;
    s.instance.reset();
    s.alive = false;
    s.destroyed = true;
    // What is still pending would never run now.
    std::lock_guard hold(s.lock);
    if (!s.entries.empty() || !s.incoming.empty())
        engine::Debug::LogWarning("[AdMainThreadScheduler] ended with " + std::to_string(s.entries.size() + s.incoming.size()) +
                                  " actions pending; dropped.");
    s.entries.clear();
    s.incoming.clear();
}

bool AdMainThreadScheduler::RunNextDue(float now) {
    Shared& s = State();
    Entry next;
    {
        std::lock_guard hold(s.lock);
        // The delay counts from the pass that picks the call up: a delay of 2 merged at 10.0 is
        // due at 12.0. Merging on every call lets work that arrives during a pass still run in it.
        for (Incoming& in : s.incoming) Insert(s, {in.delay > 0 ? now + in.delay : 0, std::move(in.action), std::move(in.name)});
        s.incoming.clear();
        if (s.entries.empty() || s.entries.front().due > now) return false;
        // Removed under the lock but run after its release, so the action can queue more work and
        // other threads do not wait for it to finish.
        next = std::move(s.entries.front());
        s.entries.erase(s.entries.begin());
    }
    RunGuarded(next.action, next.name, &Report);
    return true;
}

void AdMainThreadScheduler::Update() {
    // One reading serves the whole pass, so an entry due later than this waits for another frame.
    // An action queued with due time 0 by a running one joins the same pass, so an action must not
    // requeue itself that way without end.
    const float now = engine::Time::realtimeSinceStartup();
    while (RunNextDue(now)) {
    }
    Shared& s = State();
    if (s.singleCountdown > 0) {
        // A countdown of 0.5 with frames of 0.2 s goes to 0.3, 0.1 and -0.1, so the action runs in
        // the third Update.
        s.singleCountdown -= engine::Time::unscaledDeltaTime();
        if (s.singleCountdown <= 0) {
            s.singleCountdown = -1;
            // The slot is emptied before the action runs, so that the action can fill it again for
            // a later time.
            Action single = std::move(s.singleCallback);
            s.singleCallback = nullptr;
            if (single) RunGuarded(single, "SingletonExecuteOnMainThread", &Report);
        }
    }
}

}  // namespace InAppAdvertising
