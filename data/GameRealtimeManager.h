#pragma once
// The pause and quit handler: a run-long service that writes the options and the player state to
// the store file when the app goes to the background or quits, mutes the game's sound in the
// background outside races, and quits in order through the wait screen. The options and the player
// state touch it early in start-up so that it exists before the first pause.
#include "foundation/SingletonService.h"

#include "engine/time/Routine.h"

#include <thread>

class GameRealtimeManager : public SingletonService<GameRealtimeManager> {
public:
    static constexpr int GARBAGE_COLLECT_TIME = 5;

    // The service (made on first use, kept across scene loads); null without a world or once the
    // app quits.
    static GameRealtimeManager* instance();

    std::thread::id mainThread;
    bool applicationPause = false;
    bool applicationQuit = false;

    // May be asked from any thread.
    bool currentThreadIsMainThread() const;
    // Shows the wait screen, lets it draw for a frame, then asks the engine to quit; once.
    void ApplicationQuit();
    // Releases what nothing references any more (the engine has no collector generations).
    static void GarbageCollect(int generation);

    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;

protected:
    void OnInstance() override;

private:
    // One batch: the options, then the player state, then the file written once.
    static void SaveAll();
    engine::Routine QuitRoutine();

    static inline engine::Ref<GameRealtimeManager> _instance;
};
