/*
 * Holds the process-wide state behind the static Application calls. Folders are worked out on
 * first read unless set before, and focus, pause and quitting changes are stored and then
 * announced through events. A quit is a request in an atomic flag, which Quit or SIGTERM raises
 * and quitRequested reports; NotifyQuitting is the separate step that announces it.
 */
#include "engine/core/Application.h"

#include "engine/core/Debug.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

struct AppState {
    std::string dataDir;
    std::string assetsDir;
    bool headless = false;
    bool focused = true;
    bool paused = false;
    int targetFps = -1;
    bool quitting = false;
    Event<> quittingEvent;
    Event<bool> focusEvent;
    Event<bool> pauseEvent;
};

// Outside AppState so the signal handler touches only a lock-free flag that exists from the start.
std::atomic<bool> g_quitRequested{false};
std::atomic<bool> g_terminationHandled{false};

// The exchange returns the earlier value, so the first signal just leaves the request. If a quit
// is already pending, from a signal or from Quit, the default action is restored and the signal
// raised again, which ends the process.
extern "C" void OnTerminationSignal(int signal) {
    if (g_quitRequested.exchange(true)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

// Built on the first call, so it is ready even when other static objects use it during start-up.
AppState& app() {
    static AppState s;
    return s;
}

std::string defaultDataDir() {
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as unset, so the search goes on to HOME and then to
    // the temporary folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "motorace").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "motorace").string();
    return (fs::temp_directory_path() / "motorace").string();
}

std::string defaultAssetsDir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("MOTORACE_ASSETS"); env && *env) return env;
    // Next to the executable's source tree in development; an installed game sets MOTORACE_ASSETS.
    return (fs::path(MOTORACE_SOURCE_DIR) / "assets").string();
}

}  // namespace

const std::string& Application::persistentDataPath() {
    auto& s = app();
    // Goes through the setter so that the default folder is also created.
    if (s.dataDir.empty()) SetPersistentDataPath(defaultDataDir());
    return s.dataDir;
}

void Application::SetPersistentDataPath(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Debug::LogError("[Application] cannot create the data folder " + path + ": " + ec.message());
    // The path is kept even when the folder could not be created, so later reads return it without
    // trying again.
    app().dataDir = path;
}

const std::string& Application::dataPath() {
    auto& s = app();
    if (s.assetsDir.empty()) s.assetsDir = defaultAssetsDir();
    return s.assetsDir;
}

std::string Application::streamingAssetsPath() { return dataPath() + "/StreamingAssets"; }
void Application::SetDataPath(const std::string& path) { app().assetsDir = path; }

bool Application::isHeadless() { return app().headless; }
void Application::SetHeadless(bool headless) { app().headless = headless; }

bool Application::isFocused() { return app().focused; }
bool Application::isPaused() { return app().paused; }

void Application::NotifyFocus(bool focused) {
    if (app().focused == focused) return;
    // Stored before the event, so a listener that asks isFocused gets the new value. A repeated
    // value raises no event.
    app().focused = focused;
    app().focusEvent.Invoke(focused);
}

void Application::NotifyPause(bool paused) {
    if (app().paused == paused) return;
    app().paused = paused;
    app().pauseEvent.Invoke(paused);
}

int Application::targetFrameRate() { return app().targetFps; }
void Application::SetTargetFrameRate(int fps) { app().targetFps = fps; }

void Application::Quit() { g_quitRequested = true; }
bool Application::quitRequested() { return g_quitRequested; }

void Application::HandleTerminationSignal() {
    if (g_terminationHandled.exchange(true)) return;
    std::signal(SIGTERM, OnTerminationSignal);
}
bool Application::isQuitting() { return app().quitting; }

void Application::NotifyQuitting() {
    auto& s = app();
    if (s.quitting) return;
    // Set before the event, so a listener that calls NotifyQuitting again returns at once instead
    // of recursing.
    s.quitting = true;
    s.quittingEvent.Invoke();
}

// Folders, the headless flag, the frame-rate target and the signal handler stay as they were.
// Event listeners are dropped and have to subscribe again for the next run.
void Application::ResetForNewRun() {
    auto& s = app();
    g_quitRequested = false;
    s.quitting = false;
    s.focused = true;
    s.paused = false;
    s.quittingEvent.Clear();
    s.focusEvent.Clear();
    s.pauseEvent.Clear();
}

Event<>& Application::quitting() { return app().quittingEvent; }
Event<bool>& Application::focusChanged() { return app().focusEvent; }
Event<bool>& Application::pauseChanged() { return app().pauseEvent; }

const std::string& Application::productName() {
    static const std::string name = "motorace";
    return name;
}

}  // namespace engine
