/*
 * Hands analytics calls to the run's controller, looked up anew on each call, and holds the ready
 * event that outlives it.
 */
#include "services/Tracker.h"

#include "engine/core/Debug.h"

namespace Analytics {

engine::Event<>& Tracker::OnBackendReady() {
    static engine::Event<> event;
    return event;
}

TrackerController* Tracker::Controller() {
    TrackerController* controller = TrackerController::Instance();
    // Shared by all senders, so a run without a controller warns once instead of once per record.
    static bool warned = false;
    if (!controller && !warned) {
        warned = true;
        engine::Debug::LogWarning("[Analytics] no tracker controller in this run; analytics records are dropped");
    }
    return controller;
}

void Tracker::SetUserProperties(USER_PROPERTIES record) {
    if (TrackerController* controller = Controller()) controller->SetUserProperties(record);
}

void Tracker::LogEventML(ML_EVENT_TYPE eventName) {
    if (TrackerController* controller = Controller()) controller->LogEventML(Name(eventName));
}

// Asks Instance directly, so polling for readiness does not trigger the missing-controller
// warning.
bool Tracker::IsReady() {
    TrackerController* controller = TrackerController::Instance();
    return controller && controller->backendIsReady;
}

}  // namespace Analytics
