#pragma once
// A network adapter over the simulated ad network SDK, doing toward the controller what the ad
// slots of a real network do: one slot per full-screen format with an ad unit id, loads with
// back-off (2^min(6, failures) s, and the policy's offline wait while the device has no network),
// shows through the controller's shield steps, hands the close back through HideAds, reports
// "ad_not_ready" and the hub events, and fills its row of the debug table. A format without an ad
// unit id has no slot, so its requests fall through at once. Banners are never created (the
// policy asks for none at start-up).
#include "platform/ads/SimulatedAdNetwork.h"
#include "services/AdsNetworkManager.h"
#include "services/AdsStatus.h"

#include <memory>
#include <string>

namespace InAppAdvertising {

class SimulatedNetworkManager : public AdsNetworkManager {
public:
    struct Slot {
        AdFormat format = AdFormat::Interstitial;
        std::string formatText;
        std::string adId;
        AdsStatus adStatus = AdsStatus::NONE;
        int loadingTime = 0;
        int retryAttempt = 0;
        AdAction callbackOnShowAds;
        AdAction rewardCallback;
        std::string position;
        bool withShield = false;
    };

    // Editor data: the ad unit ids (settings); empty means no slot.
    std::string m_AdIdOpenApp, m_AdIdInterstitial, m_AdIdRewarded;
    std::shared_ptr<platform::SimulatedAdNetwork> sdk;
    bool isInitialization = false;

    void Initialization() override;
    bool IsAdsShowing() override;
    bool ShowAppOpenAds(AdAction callback, const std::string& adsPosition) override;
    bool ShowInterstitialAds(AdAction callback, const std::string& adsPosition) override;
    bool ShowRewardsAds(AdAction callback, AdAction reward, const std::string& adsPosition) override;
    bool ShowBanner(int priority) override;
    void HideBanner() override;
    void LoadAdsBidFloor() override;
    void FillGUIContent(LabelGrid& labelContent, int rowIndex) override;

    const Slot* slot(AdFormat format) const;

private:
    Slot* SlotOf(AdFormat format);
    void CreateSlots();
    void LoadAds(AdFormat format);
    void DelayLoadAds(AdFormat format, float time);
    void OnLoaded(AdFormat format, const platform::SimulatedAdNetwork::LoadResult& result);
    bool Show(AdFormat format, AdAction callback, AdAction reward, const std::string& adsPosition);
    void HandleShowAds(AdFormat format);
    void OnClosed(AdFormat format, bool failed, const std::string& error);
    void OnReward(AdFormat format);

    std::unique_ptr<Slot> _appOpen, _interstitial, _reward;
};

}  // namespace InAppAdvertising
