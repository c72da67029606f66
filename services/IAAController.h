#pragma once
// The single entry point of every advertisement. The ad networks are not connected yet, so no ad
// can be shown: as the call contract says for that case, the close callback runs at once. Calls are
// recorded (requests()) for tests.
#include "foundation/CallHistory.h"
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace InAppAdvertising {

class IAAController : public engine::Behaviour {
public:
    // Shows an interstitial when the policy allows one and runs `callback` when the ad flow ends;
    // when none is shown `callback` runs before this returns.
    static void ShowInterstitialAds(const std::function<void()>& callback, const std::string& placement,
                                    bool ignoreAdsInterval);

    // Set by the first network when its SDK has started, and once the bid-floor switch is made.
    static inline bool DoneInitMAX = false;
    static inline bool DoneLoadAdsBidFloor = false;
    // Switches the interstitial networks to their bid-floor ad units; no network is connected yet.
    static void LoadAdsBidFloor();

    static CallHistory& requests();
};

}  // namespace InAppAdvertising
