/*
 * Turns a reported exception into a JSON line appended to a file or, in the test backend, into an
 * entry of an in-memory list, each under the backend's own mutex.
 */
#include "platform/crash/CrashReports.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "platform/ServiceSlot.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>

namespace platform {

namespace {
ServiceSlot<CrashReports>& Slot() {
    static ServiceSlot<CrashReports> slot([] { return std::make_shared<JsonLinesCrashReports>(); });
    return slot;
}
}  // namespace

CrashReports& CrashReports::Instance() { return Slot().Get(); }
void CrashReports::SetInstance(std::shared_ptr<CrashReports> backend) { Slot().Set(std::move(backend)); }

JsonLinesCrashReports::JsonLinesCrashReports(std::string folder) {
    // The path is settled once, here, so a data folder that changes later does not move the file.
    if (folder.empty()) folder = engine::Application::persistentDataPath();
    _path = folder + "/" + FILE_NAME;
}

void JsonLinesCrashReports::RecordException(const std::string& message) {
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::json line = {{"time", now}, {"kind", "exception"}, {"message", message}};
    // Invalid UTF-8 in a message is replaced rather than thrown about.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The lock keeps lines from different threads whole and also guards _failed.
    std::lock_guard hold(_mutex);
    std::ofstream out(_path, std::ios::app | std::ios::binary);
    // dump escapes line breaks inside the message, so a report with several lines of text still
    // takes one line of the file.
    out << text << '\n';
    // _failed is never cleared, so later failures are silent, though each report still tries to
    // open the file again.
    if (!out && !_failed) {
        _failed = true;
        engine::Debug::LogWarning("[CrashReports] cannot write " + _path + "; reports are dropped.");
    }
}

void RecordingCrashReports::RecordException(const std::string& message) {
    std::lock_guard hold(_mutex);
    _messages.push_back(message);
}

std::vector<std::string> RecordingCrashReports::messages() const {
    std::lock_guard hold(_mutex);
    return _messages;
}

}  // namespace platform
