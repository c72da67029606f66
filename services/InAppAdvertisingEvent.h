#pragma once
// The ad module's event hub: the network adapters and the controller report what happens to ads,
// listeners (the game's ad configuration) turn it into analytics. Listeners run on the main thread
// only: an event raised on another thread is handed to the main thread first.
#include "engine/core/Event.h"

#include <string>

namespace InAppAdvertising {

// Payload texts; an empty text is a field the raiser did not fill.
struct AdContent {
    std::string adFormat, adPlatform, adSource, adUnitName, placement;
};
struct AdErrorContent {
    std::string adFormat, adPlatform, mediationErrorInfo, networkErrorInfo;
};
struct AdDisplayFailContent {
    std::string adFormat, adPlatform, adSource, adUnitName, mediationErrorInfo, networkErrorInfo, placement;
};

using AdEvent = engine::Delegate<void(const AdContent&)>;
using AdErrorEvent = engine::Delegate<void(const AdErrorContent&)>;
using AdDisplayFailEvent = engine::Delegate<void(const AdDisplayFailContent&)>;
using BannerStatusEvent = engine::Delegate<void(bool)>;

class InAppAdvertisingEvent {
public:
    // A listener added twice is called twice; a removal takes out the latest equal one.
    static engine::Event<const AdContent&>& OnLoadingAds();
    static engine::Event<const AdContent&>& OnAdsLoaded();
    static engine::Event<const AdErrorContent&>& OnAdsFailToLoad();
    static engine::Event<const AdContent&>& OnAdsDisplay();
    static engine::Event<const AdDisplayFailContent&>& OnAdsDisplayFail();
    static engine::Event<const AdContent&>& OnAdsClick();
    static engine::Event<const AdContent&>& OnEarnReward();
    static engine::Event<bool>& OnBannerChangeStatus();

    static void RaiseLoadingAds(const AdContent& content);
    static void RaiseAdsLoaded(const AdContent& content);
    static void RaiseAdsFailToLoad(const AdErrorContent& content);
    static void RaiseAdsDisplay(const AdContent& content);
    static void RaiseAdsDisplayFail(const AdDisplayFailContent& content);
    static void RaiseAdsClick(const AdContent& content);
    static void RaiseEarnReward(const AdContent& content);
    static void RaiseBannerChangeStatus(bool shown);

    // Removes every listener (tests, a restarted run).
    static void ClearAll();
};

}  // namespace InAppAdvertising
