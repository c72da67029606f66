#pragma once
// The crash-report backend: exceptions the game reports (it goes on running) as one JSON line each
// in "crash_reports.jsonl" in the data folder ({"time", "kind": "exception", "message"}). A write
// that fails is logged once and dropped. Any thread may report.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class CrashReports {
public:
    virtual ~CrashReports() = default;
    virtual void RecordException(const std::string& message) = 0;

    // The run's backend: the desktop file backend unless a test set another.
    static CrashReports& Instance();
    static void SetInstance(std::shared_ptr<CrashReports> backend);
};

class JsonLinesCrashReports : public CrashReports {
public:
    static constexpr const char* FILE_NAME = "crash_reports.jsonl";
    explicit JsonLinesCrashReports(std::string folder = {});  // empty: the app's data folder
    void RecordException(const std::string& message) override;
    std::string filePath() const { return _path; }

private:
    std::mutex _mutex;
    std::string _path;
    bool _failed = false;
};

// Keeps the reports in memory, for tests.
class RecordingCrashReports : public CrashReports {
public:
    void RecordException(const std::string& message) override;
    std::vector<std::string> messages() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _messages;
};

}  // namespace platform
