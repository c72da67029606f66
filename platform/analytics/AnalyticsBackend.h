#pragma once
// The analytics backend of the phone platform, as the game sees it: a user identity, a dependency
// check that answers once, events with text parameters and user properties.
//
// The desktop backend writes every event and property as one JSON line to "analytics.jsonl" in the
// data folder ({"time", "kind", "name", "parameters" or "value"}); the user identity, when it is set,
// as a line of kind "user_id" with the id as "value". A file that has reached its size cap is moved
// to "analytics.jsonl.1" (replacing the older one) before the next lines. Lines are written by a writer
// thread from a bounded queue, so a send never waits for the disk; a write that fails is logged once
// and the game goes on. The dependency check answers "available" after a short start-up delay, on
// a thread of the backend's own, or through a manual executor in tests.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* ToString(DependencyStatus status);

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;

    virtual void SetUserId(const std::string& id) = 0;
    // Asks once whether the backend can run; the answer may arrive on another thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;

    // The run's backend: the desktop file backend unless a test set another.
    static AnalyticsBackend& Instance();
    static void SetInstance(std::shared_ptr<AnalyticsBackend> backend);
};

class JsonLinesAnalyticsBackend : public AnalyticsBackend {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr std::size_t QUEUE_LIMIT = 1024;
    static constexpr std::size_t ROTATE_BYTES = 8u << 20;

    struct Options {
        std::string folder;                 // empty: the app's data folder
        double readyDelaySeconds = 0.25;    // how long the dependency check takes
        std::size_t rotateBytes = ROTATE_BYTES;  // the file's size cap (0: none)
        DependencyStatus answer = DependencyStatus::Available;
        // Where the dependency answer runs: null means a thread of the backend's own. Tests pass a
        // manual executor and run what it was given.
        std::function<void(std::function<void()>)> executor;
    };

    JsonLinesAnalyticsBackend();
    explicit JsonLinesAnalyticsBackend(Options options);
    ~JsonLinesAnalyticsBackend() override;

    void SetUserId(const std::string& id) override;
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    // Waits until every queued line has been written (or given up on).
    void Flush();
    std::string filePath() const;
    const std::string& userId() const;

private:
    struct State;
    void Enqueue(std::string line);
    std::unique_ptr<State> _state;
};

}  // namespace platform
