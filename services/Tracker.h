#pragma once
// The static dispatcher every analytics sender uses: one typed record at a time, handed to the
// run's controller. With no controller in the run a record is dropped.
#include "engine/core/Event.h"
#include "services/AnalyticsRecords.h"
#include "services/TrackerController.h"

namespace Analytics {

class Tracker {
public:
    // Raised once when the backend becomes ready, then cleared.
    static engine::Event<>& OnBackendReady();

    template <class Record>
    static void LogEvent(Record record) {
        if (TrackerController* controller = Controller()) controller->LogEvent(record);
    }
    static void SetUserProperties(USER_PROPERTIES record);
    static void LogEventML(ML_EVENT_TYPE eventName);
    static bool IsReady();

private:
    static TrackerController* Controller();
};

}  // namespace Analytics
