#pragma once
// What the ad networks' slots share: callbacks run once and guarded, the load back-off, seconds
// from the settings, and the offline test.
#include "services/AdsNetworkManager.h"

namespace InAppAdvertising::AdSlotTools {

// Takes the action out before it runs, so it runs once whatever it does; what it throws is logged
// under `who` and dropped.
void RunGuarded(AdAction& action, const char* who, const char* what);
// 2^min(6, attempts) seconds.
float BackOff(int attempts);
// A positive finite number of seconds from the settings, else the fallback.
float SecondsSetting(const char* key, float fallback);
bool Offline();

}  // namespace InAppAdvertising::AdSlotTools
