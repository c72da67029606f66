#pragma once
// The ad hub's events as the game's "ad_track" analytics records.
#include "services/InAppAdvertisingEvent.h"

#include <string>

namespace InAppAdvertising {

class InAppAdvertisingUtility {
public:
    // "1" when the network is reachable by any means, else "0".
    static std::string GetStatusInternet();

    static void TrackingAdsRequest(const AdContent& content);
    static void TrackingAdsLoaded(const AdContent& content);
    static void TrackingAdsLoadFail(const AdErrorContent& content);
    static void TrackingAdsShow(const AdContent& content);
    static void TrackingAdsShowFail(const AdDisplayFailContent& content);
    static void TrackingAdsClick(const AdContent& content);
};

}  // namespace InAppAdvertising
