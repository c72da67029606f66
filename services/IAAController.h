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

    static CallHistory& requests();
};

}  // namespace InAppAdvertising
