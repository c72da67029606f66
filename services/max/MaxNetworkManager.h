#pragma once
// The first ad network: a mediation network that picks an ad source per request. The adapter
// starts its SDK, owns an interstitial slot (which also serves app-open requests), a rewarded slot
// and a banner slot, walks the interstitial's bid-floor list of units on no fill, switches to the
// high unit when the remote configuration asks, and hands every paid impression to its revenue
// event on the main thread.
#include "engine/core/Event.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "services/AdsNetworkManager.h"
#include "services/max/MaxAds.h"

#include <memory>
#include <string>
#include <vector>

namespace InAppAdvertising {

// adInfo, adFormat, placement, canPush.
using OnMaxAdsRevenue = engine::Delegate<void(const platform::MediationAdInfo&, const std::string&, const std::string&, bool)>;

class MaxNetworkManager : public AdsNetworkManager {
public:
    static engine::Event<const platform::MediationAdInfo&, const std::string&, const std::string&, bool>& onAdsRevenue();
    static void AddOnAdsRevenue(OnMaxAdsRevenue listener) { onAdsRevenue().Add(std::move(listener)); }
    static void RemoveOnAdsRevenue(const OnMaxAdsRevenue& listener) { onAdsRevenue().Remove(listener); }

    // Settings of the deployment; empty ids get no slot.
    std::string m_AndroidInterstitialAdUnitId;
    std::string m_AndroidInterstitialAdUnitIdHigh;
    std::string m_AndroidRewardedAdUnitId;
    std::string m_AndroidBannerAdUnitId;
    std::vector<std::string> m_AndroidInterstitialAdUnitIdBFs;
    bool isAdlot = false;

    std::unique_ptr<MaxInterstitialAds> interstitialAds;
    std::unique_ptr<MaxRewardAds> rewardAds;
    std::unique_ptr<MaxBannerAds> banner;
    bool isInitialization = false;
    std::shared_ptr<platform::SimulatedAdNetwork> sdk;

    MaxNetworkManager() { bannerPriority = -1; }
    // Slots are not copied with the object: a copy starts without any.
    MaxNetworkManager(const MaxNetworkManager& o);

    void Initialization() override;
    bool IsAdsShowing() override;
    bool ShowAppOpenAds(AdAction callback, const std::string& adsPosition) override;
    bool ShowInterstitialAds(AdAction callback, const std::string& adsPosition) override;
    bool ShowRewardsAds(AdAction callback, AdAction reward, const std::string& adsPosition) override;
    bool ShowBanner(int priority) override;
    void HideBanner() override;
    void LoadAdsBidFloor() override;
    void FillGUIContent(LabelGrid& labelContent, int rowIndex) override;

    // Creates the slots over the interstitial units `ids`.
    void LoadAds(std::vector<std::string> ids);
    // Creates only the interstitial slot over `ids`, without loading.
    void InitAdsBidFloor(std::vector<std::string> ids);

    // The full-screen slot of a format; null when there is none.
    MaxBaseAds* SlotOf(platform::MediationFormat format) const;

    void OnDestroy() override;

private:
    void OnSdkStarted();
    void Paid(const platform::MediationAdInfo& info, platform::MediationFormat format);
    int _paidListeners[3] = {0, 0, 0};
};

}  // namespace InAppAdvertising
