/*
 * Supplies the ad policy values and turns ad events into analytics and attribution records. The
 * constructor subscribes the listeners and the destructor removes them, so listening lasts as long
 * as the object unless Disable is called earlier. Paid impressions arrive through the mediation's
 * revenue event and end in ImpressionSuccessEvent, which keeps running sums in the player
 * preferences between calls.
 */
#include "services/InAppAdvertisingConfig.h"

#include "engine/core/Debug.h"
#include "platform/analytics/AnalyticsBackend.h"
#include "platform/attribution/Attribution.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Settings.h"
#include "services/IAAController.h"
#include "services/InAppAdvertisingUtility.h"
#include "services/RemoteConfigControl.h"
#include "services/max/MaxNetworkManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace InAppAdvertising {

namespace {

// Writes the shortest text that reads back as the same float, so 0.1f is sent as 0.1.
std::string Number(float v) { return fmt::format("{}", v); }

// The delegates a config subscribes, keyed by the config so they compare equal for removal.
template <class... Args, class F>
engine::Delegate<void(Args...)> Keyed(const void* self, const void* key, F f) {
    // The identity comes from self and key, not from f, because two lambdas could not be compared
    // when a listener is removed.
    return engine::Delegate<void(Args...)>::Keyed(self, key, std::move(f));
}

// Only the addresses matter; the shared value 0 is never read. Separate variables have separate
// addresses, which keeps the two OnAdsDisplay listeners of one config apart.
constexpr char kRequest = 0, kLoaded = 0, kLoadFail = 0, kShow = 0, kShowSuccess = 0, kShowFail = 0, kClick = 0, kReward = 0,
               kBanner = 0, kRevenue = 0;

}  // namespace

InAppAdvertisingConfig::InAppAdvertisingConfig() { Enable(); }

InAppAdvertisingConfig::~InAppAdvertisingConfig() { Disable(); }

float InAppAdvertisingConfig::InterstitialAdsIntervalTime() { return static_cast<float>(RemoteConfigControl::interstitialAds_Interval); }

bool InAppAdvertisingConfig::CheckSwapIdBidFloor() {
    // True only in the window after the first network has started and before the bid-floor ads are
    // marked as loaded. Any remote value other than 1 keeps the switch off.
    return RemoteConfigControl::use_bid_floor == 1 && IAAController::DoneInitMAX && !IAAController::DoneLoadAdsBidFloor;
}

void InAppAdvertisingConfig::Enable() {
    // A second call would otherwise subscribe everything again and count each event twice.
    if (_enabled) return;
    _enabled = true;
    using E = InAppAdvertisingEvent;
    E::OnLoadingAds().Add(Keyed<const AdContent&>(this, &kRequest, &InAppAdvertisingUtility::TrackingAdsRequest));
    E::OnAdsLoaded().Add(Keyed<const AdContent&>(this, &kLoaded, &InAppAdvertisingUtility::TrackingAdsLoaded));
    E::OnAdsFailToLoad().Add(Keyed<const AdErrorContent&>(this, &kLoadFail, &InAppAdvertisingUtility::TrackingAdsLoadFail));
    E::OnAdsDisplay().Add(Keyed<const AdContent&>(this, &kShow, &InAppAdvertisingUtility::TrackingAdsShow));
    // This lambda and those below hold this, so they must be unsubscribed before the config is
    // destroyed.
    E::OnAdsDisplay().Add(Keyed<const AdContent&>(this, &kShowSuccess, [this](const AdContent& c) { AdsInterstitialShowSuccess(c); }));
    E::OnAdsDisplayFail().Add(Keyed<const AdDisplayFailContent&>(this, &kShowFail, &InAppAdvertisingUtility::TrackingAdsShowFail));
    E::OnAdsClick().Add(Keyed<const AdContent&>(this, &kClick, &InAppAdvertisingUtility::TrackingAdsClick));
    E::OnEarnReward().Add(Keyed<const AdContent&>(this, &kReward, [this](const AdContent& c) { InAppAdvertisingEventOnOnEarnReward(c); }));
    E::OnBannerChangeStatus().Add(Keyed<bool>(this, &kBanner, [this](bool shown) { OnBannerChangeStatus(shown); }));
    // The mediation's own banner-loaded callback has nothing to do here; the banner is never made.
    MaxNetworkManager::AddOnAdsRevenue(
        Keyed<const platform::MediationAdInfo&, const std::string&, const std::string&, bool>(
            this, &kRevenue,
            [this](const platform::MediationAdInfo& info, const std::string& format, const std::string& placement, bool canPush) {
                ImpressionSuccessEvent(info, format, placement, canPush);
            }));
}

void InAppAdvertisingConfig::Disable() {
    // Lets the destructor run after an explicit Disable without removing anything twice.
    if (!_enabled) return;
    _enabled = false;
    using E = InAppAdvertisingEvent;
    // Removal matches by config and key, so an empty function stands in for each listener. A
    // subscription added in Enable needs a Remove here with the same event, signature and key.
    auto none = [](auto&&...) {};
    E::OnLoadingAds().Remove(Keyed<const AdContent&>(this, &kRequest, none));
    E::OnAdsLoaded().Remove(Keyed<const AdContent&>(this, &kLoaded, none));
    E::OnAdsFailToLoad().Remove(Keyed<const AdErrorContent&>(this, &kLoadFail, none));
    E::OnAdsDisplay().Remove(Keyed<const AdContent&>(this, &kShow, none));
    E::OnAdsDisplay().Remove(Keyed<const AdContent&>(this, &kShowSuccess, none));
    E::OnAdsDisplayFail().Remove(Keyed<const AdDisplayFailContent&>(this, &kShowFail, none));
    E::OnAdsClick().Remove(Keyed<const AdContent&>(this, &kClick, none));
    E::OnEarnReward().Remove(Keyed<const AdContent&>(this, &kReward, none));
    E::OnBannerChangeStatus().Remove(Keyed<bool>(this, &kBanner, none));
    MaxNetworkManager::RemoveOnAdsRevenue(
        Keyed<const platform::MediationAdInfo&, const std::string&, const std::string&, bool>(this, &kRevenue, none));
}

void InAppAdvertisingConfig::ImpressionSuccessEvent(const platform::MediationAdInfo& adInfo, const std::string& ad_format,
                                                    const std::string& placement, bool canPushInter) {
    // An impression that may not be pushed leaves no trace at all: no sums, no analytics, no
    // attribution.
    if (!canPushInter) return;
    const float revenue = static_cast<float>(adInfo.revenue);
    platform::PlayerPrefs::SetFloat(TOTAL_REVENUE_KEY, platform::PlayerPrefs::GetFloat(TOTAL_REVENUE_KEY, 0) + revenue);
    float cache = platform::PlayerPrefs::GetFloat(TROAS_CACHE_KEY, 0) + revenue;
    auto& backend = platform::AnalyticsBackend::Instance();
    // Small revenues gather until they reach the threshold, equality included. With the default
    // 0.01, impressions of 0.004 and 0.005 leave 0.009 stored; a further 0.003 sends one event of
    // 0.012. The whole sum is sent and the cache restarts at zero, so the excess of 0.002 is not
    // carried over.
    if (!(platform::PlayerPrefs::GetFloat(THRESHOLD_KEY, 0.01f) > cache)) {
        backend.LogEvent("ad_revenue_with_threshold", {{"currency", "usd"}, {"value", Number(cache)}});
        cache = 0;
    }
    // Written in both cases, so the sum survives a restart and a sent amount is not sent again.
    platform::PlayerPrefs::SetFloat(TROAS_CACHE_KEY, cache);
    // The value here is this impression's own revenue, not the gathered sum.
    const platform::AnalyticsParameters impression{
        {"ad_platform", "ADMAX"},          {"currency", "usd"},        {"value", Number(revenue)},
        {"ad_unit_name", adInfo.adUnitId}, {"ad_network", adInfo.networkName}, {"ad_format", ad_format},
        {"placement", placement}};
    backend.LogEvent("paid_ad_impression", impression);
    // The network name must match a list entry exactly, including case.
    const bool admob = std::find(m_Network_AdMob.begin(), m_Network_AdMob.end(), adInfo.networkName) != m_Network_AdMob.end();
    const auto& bidding = RemoteConfigControl::IdsAdmobBidding;
    const bool bidded = std::find(bidding.begin(), bidding.end(), adInfo.networkPlacement) != bidding.end();
    // An AdMob impression gets this second event only if its placement is in the bidding list;
    // other networks always get both events.
    if (!admob || bidded) backend.LogEvent("ad_impression", impression);

    auto& attribution = platform::Attribution::Instance();
    const std::string token = platform::Settings::GetString("attribution.token.ad_revenue", "");
    // Without a configured token only this event is skipped; the revenue record below still goes
    // out.
    if (!token.empty()) attribution.TrackEvent({token});
    // Passes adInfo.revenue itself rather than the float copy used for the sums.
    attribution.TrackAdRevenue({"applovin_max_sdk", adInfo.revenue, "USD", adInfo.networkName, adInfo.adUnitId, adInfo.networkPlacement});
}

}  // namespace InAppAdvertising
