#pragma once
// The engine log: every line goes to stderr (unless silenced) and to the log file in the data folder.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error };

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // Developer traces (per-frame or per-event chatter): written as plain lines only while debug
    // logging is on, which it is not by default.
    static void LogDebug(std::string_view message);
    static void SetDebugLogging(bool on);
    static bool debugLogging();
    static void Write(LogType type, std::string_view message);

    template <class... Args>
    static void LogFormat(fmt::format_string<Args...> f, Args&&... args) {
        Log(fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void LogWarningFormat(fmt::format_string<Args...> f, Args&&... args) {
        LogWarning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void LogErrorFormat(fmt::format_string<Args...> f, Args&&... args) {
        LogError(fmt::format(f, std::forward<Args>(args)...));
    }

    using Listener = std::function<void(LogType, const std::string&)>;
    // Returns an id for RemoveListener. Listeners run on the thread that logged.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // An empty path closes the log file.
    static void SetLogFile(const std::string& path);
    static void SetEchoToStderr(bool echo);
};

}  // namespace engine
