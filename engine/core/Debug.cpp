/*
 * Writes log lines with a severity prefix to stderr, to an optional file and to registered
 * listeners. The Log functions all end in Write, which does its output under the mutex that also
 * guards the setters and the listener list, then calls the listeners once the lock is released.
 * The debug switch is a separate atomic, so a suppressed trace takes no lock.
 */
#include "engine/core/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echo = true;
    int nextId = 1;
    std::vector<std::pair<int, Debug::Listener>> listeners;
};

// Built on first use, so logging from another file's static initialiser still finds a constructed
// state.
LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogType type) {
    switch (type) {
        case LogType::Warning: return "warning: ";
        case LogType::Error: return "error: ";
        default: return "";
    }
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

namespace {
std::atomic<bool> g_debugLogging{false};
}
void Debug::LogDebug(std::string_view message) {
    if (g_debugLogging.load(std::memory_order_relaxed)) Write(LogType::Log, message);
}
void Debug::SetDebugLogging(bool on) { g_debugLogging = on; }
bool Debug::debugLogging() { return g_debugLogging; }

void Debug::Write(LogType type, std::string_view message) {
    std::string line(message);
    std::vector<Listener> listeners;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        if (s.echo) std::fprintf(stderr, "%s%s\n", prefix(type), line.c_str());
        if (s.file) {
            std::fprintf(s.file, "%s%s\n", prefix(type), line.c_str());
            std::fflush(s.file);
        }
        // Copies the callbacks so they can run unlocked: the mutex is not recursive, and a
        // listener that adds or removes listeners would otherwise lock it twice. A listener
        // removed meanwhile may still get this line.
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    for (auto& l : listeners) l(type, line);
}

int Debug::AddListener(Listener listener) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Debug::RemoveListener(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

void Debug::SetLogFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Append mode keeps earlier content; if opening fails the pointer is null and Write skips the
    // file.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Debug::SetEchoToStderr(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

}  // namespace engine
