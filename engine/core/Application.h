#pragma once
// The running application: its folders, its quitting state, focus and pause, the frame-rate target.
#include "engine/core/Event.h"

#include <string>

namespace engine {

class Application {
public:
    // The app's private data folder: $XDG_DATA_HOME/motorace (or ~/.local/share/motorace), or the
    // folder given with --data-dir. Created on first use.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);

    // Read-only data shipped with the game (assets/); streamingAssetsPath holds the designer tables.
    static const std::string& dataPath();
    static std::string streamingAssetsPath();
    static void SetDataPath(const std::string& path);

    static bool isHeadless();
    static void SetHeadless(bool headless);

    static bool isFocused();
    static bool isPaused();
    // Called by the window (or a test) when focus or the minimised state changes; raises the events
    // and the behaviours' OnApplicationFocus / OnApplicationPause.
    static void NotifyFocus(bool focused);
    static void NotifyPause(bool paused);

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Asks the frame loop to stop after the current frame; the quitting event runs then.
    static void Quit();
    static bool quitRequested();
    // Makes SIGTERM ask for Quit (a second one while the quit is pending ends the process at once).
    // Installing it again does nothing.
    static void HandleTerminationSignal();
    static bool isQuitting();
    // Runs the quitting notification once (the frame loop calls it when it stops).
    static void NotifyQuitting();
    // Clears the quit state (tests and a restarted world).
    static void ResetForNewRun();

    static Event<>& quitting();
    static Event<bool>& focusChanged();
    static Event<bool>& pauseChanged();

    static const std::string& productName();
};

}  // namespace engine
