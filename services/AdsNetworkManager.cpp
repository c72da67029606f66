/*
 * Raises a display-failure event for a show request that found no ready ad, with the platform
 * taken from the adapter and a fixed error text.
 */
#include "services/AdsNetworkManager.h"

#include "services/InAppAdvertisingEvent.h"

namespace InAppAdvertising {

void AdsNetworkManager::Tracking(const std::string& adFormat, const std::string& placement) {
    AdDisplayFailContent content;
    content.adFormat = adFormat;
    content.adPlatform = adPlatform;
    content.placement = placement;
    content.networkErrorInfo = "ad_not_ready";
    InAppAdvertisingEvent::RaiseAdsDisplayFail(content);
}

}  // namespace InAppAdvertising
