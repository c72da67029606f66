/*
 * Stands in for the phone's platform calls on a desktop. Runnables go through a queue to one
 * thread owned by the bridge, permission requests get a thread apiece, and shares, gallery
 * refreshes and restarts are kept as records. One mutex in State guards the queue, the records and
 * the list of answer threads. The restart flag and the clipboard text live outside State, so they
 * are shared by all bridges and outlast them.
 */
#include "platform/bridge/Bridge.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "platform/ServiceSlot.h"
#include "platform/mainthread/MainThread.h"
#include "platform/settings/Settings.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>

namespace platform {

namespace {

ServiceSlot<Bridge>& Slot() {
    static ServiceSlot<Bridge> slot([] { return std::make_shared<DesktopBridge>(); });
    return slot;
}

// Atomic because Restart may set it on one thread while another reads it.
std::atomic<bool> g_restart{false};

std::mutex& ClipboardMutex() {
    static std::mutex m;
    return m;
}
std::string& ClipboardText() {
    static std::string text;
    return text;
}

// Reads the setting anew at each call, so a changed setting takes effect at the next check or
// request. A value outside the three known words is reported and counts as granted.
PermissionAnswer ScriptedAnswer(const std::string& permission) {
    const std::string answer = Settings::GetString("bridge.permission." + permission, "granted");
    if (answer == "granted") return PermissionAnswer::Granted;
    if (answer == "denied") return PermissionAnswer::Denied;
    if (answer == "denied_forever") return PermissionAnswer::DeniedAndDontAskAgain;
    engine::Debug::LogWarning("[Bridge] bridge.permission." + permission + " is not granted, denied or denied_forever; granted.");
    return PermissionAnswer::Granted;
}

}  // namespace

void ClipboardService::SetPrimaryClip(const std::string& label, const std::string& text) {
    {
        std::lock_guard lock(ClipboardMutex());
        // Kept before the desktop is involved, so clipboardText can return the text even when SDL
        // has no video or refuses it.
        ClipboardText() = text;
    }
    // The desktop's clipboard belongs to the window's thread.
    MainThread::Post([text] {
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
            engine::Debug::LogWarning(std::string("[Bridge] the clipboard is not reachable: ") + SDL_GetError());
    });
}

Bridge& Bridge::Instance() { return Slot().Get(); }

void Bridge::SetInstance(std::shared_ptr<Bridge> bridge) { Slot().Set(std::move(bridge)); }

bool Bridge::restartRequested() { return g_restart.load(); }

void Bridge::ClearRestart() { g_restart = false; }

std::string Bridge::InsideDataFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Links and ".." are resolved in both paths before they are compared, so a path that starts in
    // the folder but leads out of it is judged by where it ends.
    const fs::path folder = fs::weakly_canonical(engine::Application::persistentDataPath(), ec);
    if (ec) return {};
    const fs::path file = fs::weakly_canonical(fs::path(path), ec);
    // A directory or a missing file is refused as well.
    if (ec || !fs::is_regular_file(file, ec)) return {};
    auto f = folder.begin();
    auto p = file.begin();
    // Compares whole path components, not characters: for the folder /data/app, the file
    // /data/app2/x.png fails at "app2", though its text begins with the folder's. A file path that
    // runs out first is refused too.
    for (; f != folder.end(); ++f, ++p)
        if (p == file.end() || *f != *p) return {};
    return file.string();
}

struct DesktopBridge::State {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    // Covers the time when a runnable has left the queue but has not returned; Flush needs it to
    // wait for the last one.
    bool running = false;
    bool stop = false;
    std::vector<BridgeRecord> records;
    std::vector<std::thread> answers;
    std::thread ui;

    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            // Reached with an empty queue only after stop, so runnables queued before shutdown
            // still run.
            if (queue.empty()) break;
            auto runnable = std::move(queue.front());
            queue.pop_front();
            running = true;
            // The runnable runs without the lock, so it can itself call RunOnUiThread or add a
            // record.
            lock.unlock();
            // An exception that left the thread function would end the process; caught here, it
            // costs one runnable and the loop goes on.
            try {
                runnable();
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string("[Bridge] a runnable on the platform UI thread failed: ") + e.what());
            } catch (...) {
                engine::Debug::LogError("[Bridge] a runnable on the platform UI thread failed");
            }
            lock.lock();
            running = false;
            if (queue.empty()) idle.notify_all();
        }
        idle.notify_all();
    }

    void Record(BridgeRecord record) {
        std::lock_guard lock(mutex);
        records.push_back(std::move(record));
    }
};

DesktopBridge::DesktopBridge() : _state(std::make_unique<State>()) {
    _state->ui = std::thread([s = _state.get()] { s->Loop(); });
}

DesktopBridge::~DesktopBridge() {
    {
        std::lock_guard lock(_state->mutex);
        _state->stop = true;
    }
    _state->wake.notify_all();
    // The UI thread is joined first: a runnable it is still working off may request a permission
    // and add to answers, which the loop below walks without the lock.
    if (_state->ui.joinable()) _state->ui.join();
    for (auto& t : _state->answers)
        if (t.joinable()) t.join();
}

std::string DesktopBridge::CurrentActivity() { return engine::Application::productName(); }

void DesktopBridge::RunOnUiThread(std::function<void()> runnable) {
    {
        std::lock_guard lock(_state->mutex);
        // Work given after shutdown has begun is dropped.
        if (_state->stop) return;
        _state->queue.push_back(std::move(runnable));
    }
    _state->wake.notify_one();
}

// Must not be called from a runnable: running stays true until that runnable returns, so the wait
// would not end.
void DesktopBridge::Flush() {
    std::unique_lock lock(_state->mutex);
    _state->idle.wait(lock, [&] { return _state->queue.empty() && !_state->running; });
}

std::shared_ptr<SystemService> DesktopBridge::GetSystemService(const std::string& serviceConstant) {
    if (serviceConstant == "CLIPBOARD_SERVICE") return std::make_shared<ClipboardService>();
    return nullptr;
}

bool DesktopBridge::CheckPermission(const std::string& permission) {
    // Both kinds of denial give false; only RequestPermission tells them apart.
    return ScriptedAnswer(permission) == PermissionAnswer::Granted;
}

void DesktopBridge::RequestPermission(const std::string& permission, std::function<void(PermissionAnswer)> onAnswer) {
    // Settled on the calling thread, so a setting changed after the request does not alter its
    // answer.
    const PermissionAnswer answer = ScriptedAnswer(permission);
    engine::Debug::Log("[Bridge] permission requested: " + permission);
    std::lock_guard lock(_state->mutex);
    // The thread is kept so that the destructor can join it; an empty callback is accepted and
    // simply not called.
    _state->answers.emplace_back([answer, onAnswer = std::move(onAnswer)] {
        if (onAnswer) onAnswer(answer);
    });
}

bool DesktopBridge::GalleryRefresh(const std::string& path) {
    const std::string file = InsideDataFolder(path);
    if (file.empty()) {
        engine::Debug::LogWarning("[Bridge] gallery refresh refused: the file is not inside the data folder.");
        return false;
    }
    _state->Record({"gallery_refresh", {"file://" + file}});
    engine::Debug::Log("[Bridge] gallery refresh: file://" + file);
    return true;
}

bool DesktopBridge::Share(const std::string& subject, const std::string& text, const std::string& path,
                          const std::string& type) {
    const std::string file = InsideDataFolder(path);
    if (file.empty()) {
        engine::Debug::LogWarning("[Bridge] share refused: the file is not inside the data folder.");
        return false;
    }
    // The arguments are stored in the order subject, text, file URL, type, with the canonical path
    // and not the one passed in. The log line below leaves out subject and text.
    _state->Record({"share", {subject, text, "file://" + file, type}});
    engine::Debug::Log("[Bridge] share: " + type + " file://" + file);
    return true;
}

void DesktopBridge::Restart() {
    _state->Record({"restart", {}});
    engine::Debug::Log("[Bridge] restart: the game quits and starts again");
    // Set before Quit, so the flag is already up when the quit begins.
    g_restart = true;
    engine::Application::Quit();
}

std::vector<BridgeRecord> DesktopBridge::records() const {
    std::lock_guard lock(_state->mutex);
    return _state->records;
}

std::string DesktopBridge::clipboardText() {
    std::lock_guard lock(ClipboardMutex());
    return ClipboardText();
}

std::thread::id DesktopBridge::uiThreadId() const { return _state->ui.get_id(); }

}  // namespace platform
