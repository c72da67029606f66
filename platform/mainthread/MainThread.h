#pragma once
// Work handed from a platform thread (or a stand-in that answers later) to the game's main thread.
// Producers append to a locked list from any thread; a drainer object, kept across scene loads and
// made on the main thread by EnsureDrainer (Post does it when called there), runs the list once a
// frame, outside the lock. Work that fails is logged and the rest still runs.
#include <functional>

namespace platform {

class MainThread {
public:
    static void Post(std::function<void()> work);
    // Main thread: makes sure a drainer exists in the current world.
    static void EnsureDrainer();
    // Main thread: runs what was posted before this call.
    static void Drain();
    // Whether the caller is on the thread that made the drainer last.
    static bool IsMainThread();
};

}  // namespace platform
