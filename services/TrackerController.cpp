/*
 * Keeps one registered analytics controller per run and moves it from waiting to ready when the
 * backend's dependency check succeeds. Until then user properties are stored, while records are
 * only named in the log. Records pass through two scratch lists of names and values that are read
 * in parallel, the first value being the event's name.
 */
#include "services/TrackerController.h"

#include "data/GameData.h"
#include "engine/core/Debug.h"
#include "foundation/RunOnGameThread.h"
#include "foundation/SceneObjectTool.h"
#include "services/RemoteConfigControl.h"
#include "services/Tracker.h"

#include <algorithm>

namespace Analytics {

// An empty reference, before Awake or after the registered controller is destroyed, triggers a
// scene search. A found controller is registered at once; a null result is not remembered, so the
// next call searches again.
TrackerController* TrackerController::Instance() {
    if (!_instance.get()) {
        if (TrackerController* found = engine::FindObjectOfType<TrackerController>()) _instance = found;
    }
    return _instance.get();
}

void TrackerController::Awake() {
    TrackerController* registered = _instance.get();
    // Instance may have registered this very object before its Awake ran, so only a different
    // registered controller makes this one a duplicate.
    if (registered && registered != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
    parameterName.assign(SCRATCH_SIZE, std::string());
    parameterValue.assign(SCRATCH_SIZE, std::string());
    // The device's saved id, so every start of the game counts as the same user.
    platform::AnalyticsBackend::Instance().SetUserId(GameData::deviceUniqueID());
    SceneObjectTool::KeepAcrossScenes(gameObject());
}

void TrackerController::Start() {
    // A duplicate that Awake turned away must not start a second dependency check.
    if (_instance.get() != this) return;
    engine::Ref<TrackerController> self(this);
    platform::AnalyticsBackend::Instance().CheckAndFixDependenciesAsync([self](platform::DependencyStatus status) {
        // The answer may come from the backend's thread; game state changes on the main thread only.
        RunOnGameThread::Run([self, status] {
            if (TrackerController* controller = self.get()) controller->OnDependencyStatus(status);
        });
    });
}

void TrackerController::OnDestroy() {
    // Only the registered controller clears the reference; the end of a duplicate leaves the real
    // one in place.
    if (_instance.get() == this) _instance = engine::Ref<TrackerController>();
}

void TrackerController::OnDependencyStatus(platform::DependencyStatus status) {
    // A repeated answer must not raise the ready event or start remote configuration twice. After
    // a failed status the flag stays false, so a later successful one is still accepted.
    if (backendIsReady) return;
    if (status != platform::DependencyStatus::Available) {
        engine::Debug::LogError(std::string("[Analytics] error: could not resolve all dependencies: ") +
                                platform::ToString(status));
        engine::Debug::LogError("[Analytics] remote configuration failed to start");
        return;
    }
    // Set before the listeners run, so records they log are sent instead of dropped.
    backendIsReady = true;
    engine::Event<>& ready = Tracker::OnBackendReady();
    ready.Invoke();
    ready.Clear();
    // Properties set while the backend was starting would otherwise never arrive in this run.
    auto& backend = platform::AnalyticsBackend::Instance();
    for (const auto& [name, value] : _pendingProperties) backend.SetUserProperty(name, value);
    _pendingProperties.clear();
    if (RemoteConfigControl* remote = RemoteConfigControl::Instance()) remote->InitializeBackend();
}

void TrackerController::SetUserProperties(const USER_PROPERTIES& record) {
    const std::string name = Name(record.user_properties);
    if (!backendIsReady) {
        // Setting A=1, B=2, A=3 before the backend is ready leaves A=3, B=2: the second A
        // overwrites the stored value in its old place.
        auto it = std::find_if(_pendingProperties.begin(), _pendingProperties.end(),
                               [&](const auto& p) { return p.first == name; });
        if (it != _pendingProperties.end()) it->second = record.value;
        else _pendingProperties.emplace_back(name, record.value);
        return;
    }
    platform::AnalyticsBackend::Instance().SetUserProperty(name, record.value);
}

void TrackerController::LogEventML(const std::string& eventName) {
    platform::AnalyticsBackend::Instance().LogEvent(eventName, {});
}

void TrackerController::NoteDropped(int count) {
    // With no entry written, slot 0 does not belong to this record and must not be logged as its
    // name.
    if (count <= 0) return;
    engine::Debug::Log("[Analytics] \"" + parameterValue[0] + "\" is dropped: the backend is not ready yet");
}

void TrackerController::Send(int count) {
    // Also keeps count - 1 from going negative, which the cast to size_t would turn into a huge
    // reserve. A count of 3 sends slots 1 and 2 as parameters; a count of 1 sends the name alone.
    if (count <= 0) return;
    // The first kept entry is the event's name; the rest are its parameters, in order.
    platform::AnalyticsParameters parameters;
    parameters.reserve(static_cast<std::size_t>(count - 1));
    for (int i = 1; i < count; ++i) parameters.emplace_back(parameterName[i], parameterValue[i]);
    platform::AnalyticsBackend::Instance().LogEvent(parameterValue[0], parameters);
}

}  // namespace Analytics
