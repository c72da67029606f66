/*
 * Stateless helpers for ad slots that turn thrown errors, unusable settings and repeated load
 * failures into results a slot can carry on with.
 */
#include "services/AdSlotTools.h"

#include "engine/core/Debug.h"
#include "platform/network/Reachability.h"
#include "platform/settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace InAppAdvertising::AdSlotTools {

void RunGuarded(AdAction& action, const char* who, const char* what) {
    AdAction run = std::move(action);
    // Moving from a std::function leaves its state unspecified, hence the explicit clear. It comes
    // before the run so that a new callback stored by the action is kept.
    action = nullptr;
    if (!run) return;
    try {
        run();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[") + who + "] " + what + " failed: " + e.what());
    } catch (...) {
        engine::Debug::LogError(std::string("[") + who + "] " + what + " failed.");
    }
}

// Attempt 1 waits 2 seconds, attempt 3 waits 8, and from attempt 6 on the wait stays at 64.
float BackOff(int attempts) { return std::pow(2.0f, static_cast<float>(std::min(6, attempts))); }

float SecondsSetting(const char* key, float fallback) {
    const double v = platform::Settings::GetDouble(key, fallback);
    return std::isfinite(v) && v > 0 ? static_cast<float>(v) : fallback;
}

bool Offline() { return platform::Reachability::Current() == platform::NetworkReachability::NotReachable; }

}  // namespace InAppAdvertising::AdSlotTools
