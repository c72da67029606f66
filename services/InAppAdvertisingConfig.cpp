#include "services/InAppAdvertisingConfig.h"

#include "services/IAAController.h"
#include "services/RemoteConfigControl.h"

namespace InAppAdvertising {

float InAppAdvertisingConfig::InterstitialAdsIntervalTime() { return static_cast<float>(RemoteConfigControl::interstitialAds_Interval); }

bool InAppAdvertisingConfig::CheckSwapIdBidFloor() {
    return RemoteConfigControl::use_bid_floor == 1 && IAAController::DoneInitMAX && !IAAController::DoneLoadAdsBidFloor;
}

}  // namespace InAppAdvertising
