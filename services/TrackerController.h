#pragma once
// The analytics connection of the run: sets the user identity, waits for the backend to report
// ready, turns records into events with named text parameters and starts remote configuration
// once the backend is ready. One per run, kept across scene loads.
#include "engine/core/Event.h"
#include "foundation/SingletonComponent.h"
#include "platform/analytics/AnalyticsBackend.h"
#include "services/AnalyticsRecords.h"

#include <string>
#include <utility>
#include <vector>

namespace Analytics {

class TrackerController : public engine::Behaviour {
public:
    static constexpr int SCRATCH_SIZE = 100;

    // The registered controller, or else the first one in the loaded scenes.
    static TrackerController* Instance();

    bool backendIsReady = false;
    std::vector<std::string> parameterName, parameterValue;
    const std::string _null = "NONE";

    template <class Record>
    void LogEvent(const Record& record) {
        FieldWriter writer(parameterName, parameterValue);
        record.Fields(writer);
        // Records before the backend is ready are dropped, not queued; the log names each one.
        if (!backendIsReady) return NoteDropped(writer.count());
        Send(writer.count());
    }
    void SetUserProperties(const USER_PROPERTIES& record);
    void LogEventML(const std::string& eventName);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The continuation of the backend's dependency check (main thread).
    void OnDependencyStatus(platform::DependencyStatus status);

private:
    void Send(int count);
    void NoteDropped(int count);

    // User properties set before the backend is ready: the last value of each, in first-set order.
    std::vector<std::pair<std::string, std::string>> _pendingProperties;

    static inline engine::Ref<TrackerController> _instance;
};

}  // namespace Analytics
