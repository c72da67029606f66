#include "services/IAAController.h"

namespace InAppAdvertising {

CallHistory& IAAController::requests() {
    static CallHistory list;
    return list;
}

void IAAController::ShowInterstitialAds(const std::function<void()>& callback, const std::string& placement,
                                        bool ignoreAdsInterval) {
    requests().push_back("ShowInterstitialAds|" + placement + "|" + (ignoreAdsInterval ? "1" : "0"));
    if (callback) callback();
}

void IAAController::LoadAdsBidFloor() { requests().push_back("LoadAdsBidFloor"); }

}  // namespace InAppAdvertising
