/*
 * Starts the ad SDK once, builds the slots when it reports ready, and passes each show, hide and
 * status call to the slot concerned. The slots come into being in OnInitializationComplete, on the
 * main thread, so until then SlotOf gives null and the show calls return false. Each slot pointer
 * is tested before use, as a slot may be missing for good when its id or switch is not set.
 */
#include "services/admob/AdMobNetworkManager.h"

#include "engine/core/Debug.h"
#include "services/AdMainThreadScheduler.h"

#include <chrono>

namespace InAppAdvertising {

// One event serves all adapters. It is built on the first call, so a subscriber may register
// during static start-up.
engine::Event<AdFormat, const platform::AdValue&, const std::string&, const std::string&>& AdMobNetworkManager::onAdsRevenue() {
    static engine::Event<AdFormat, const platform::AdValue&, const std::string&, const std::string&> event;
    return event;
}

// The starting point of the steady clock is arbitrary: the difference of two readings means
// something, a single reading does not.
double AdMobNetworkManager::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The pointer is borrowed and the adapter keeps ownership. Banner gives null even when a banner
// slot exists, because that slot is not an AdMobFullScreenAds.
AdMobFullScreenAds* AdMobNetworkManager::SlotOf(AdFormat format) const {
    switch (format) {
        case AdFormat::AppOpen: return appOpenAds.get();
        case AdFormat::Interstitial: return interstitialAds.get();
        case AdFormat::Reward: return rewardAds.get();
        case AdFormat::Banner: return nullptr;
    }
    return nullptr;
}

void AdMobNetworkManager::Initialization() {
    // The flag is set before the SDK is looked at, so `sdk` must be assigned before the first
    // call; a later call returns here.
    if (isInitialization) return;
    isInitialization = true;
    if (!sdk) {
        engine::Debug::LogWarning("[AdMobNetworkManager] " + adPlatform + " has no SDK; no ads.");
        return;
    }
    const engine::Ref<AdMobNetworkManager> self(this);
    sdk->Initialize([self] {
        AdMainThreadScheduler::RunOnMainThread(
            [self] {
                if (AdMobNetworkManager* adapter = self.get()) adapter->OnInitializationComplete();
            },
            0, "OnInitializationComplete");
    });
}

// A banner also needs a priority of 0 or more, and the constructor's -1 keeps it off until one is
// set.
void AdMobNetworkManager::OnInitializationComplete() {
    if (useAppOpenAds && !m_AdIdOpenApp.empty()) appOpenAds = std::make_unique<AdMobAppOpenAds>(this, m_AdIdOpenApp, adPlatform);
    if (useInterstitialAds && !m_AdIdInterstitial.empty())
        interstitialAds = std::make_unique<AdMobInterstitialAds>(this, m_AdIdInterstitial, adPlatform);
    if (useRewardsAds && !m_AdIdRewarded.empty()) rewardAds = std::make_unique<AdMobRewardAds>(this, m_AdIdRewarded, adPlatform);
    if (bannerPriority >= 0 && !m_AdIdBanner.empty())
        bannerAds = std::make_unique<AdMobBannerAds>(this, m_AdIdBanner, bannerPriority, adPlatform);
}

// A visible banner does not count as an ad showing.
bool AdMobNetworkManager::IsAdsShowing() {
    for (AdFormat f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Reward})
        if (const AdMobFullScreenAds* s = SlotOf(f); s && s->adStatus == AdsStatus::SHOWING) return true;
    return false;
}

bool AdMobNetworkManager::ShowAppOpenAds(AdAction callback, const std::string& adsPosition) {
    if (!appOpenAds) return false;
    if (appOpenAds->ShowAds(std::move(callback), adsPosition)) return true;
    // Tracking records a show the slot refused. With no slot at all the method has already
    // returned, and nothing is recorded.
    Tracking("app_open", adsPosition);
    return false;
}

bool AdMobNetworkManager::ShowInterstitialAds(AdAction callback, const std::string& adsPosition) {
    if (!interstitialAds) return false;
    if (interstitialAds->ShowAds(std::move(callback), adsPosition)) return true;
    Tracking("inter", adsPosition);
    return false;
}

bool AdMobNetworkManager::ShowRewardsAds(AdAction callback, AdAction reward, const std::string& adsPosition) {
    if (!rewardAds) return false;
    if (rewardAds->ShowAds(std::move(callback), std::move(reward), adsPosition)) return true;
    Tracking("reward_video", adsPosition);
    return false;
}

bool AdMobNetworkManager::ShowBanner(int priority) { return bannerAds && bannerAds->ShowBanner(priority); }

void AdMobNetworkManager::HideBanner() {
    if (bannerAds) bannerAds->HideBanner();
}

// This network has no bid-floor list.
void AdMobNetworkManager::LoadAdsBidFloor() {}

void AdMobNetworkManager::FillGUIContent(LabelGrid& labelContent, int rowIndex) {
    // The negative test comes first, since a cast of -1 to size_t would give a huge index.
    if (rowIndex < 0 || static_cast<std::size_t>(rowIndex) >= labelContent.size()) return;
    auto& row = labelContent[static_cast<std::size_t>(rowIndex)];
    row[0] = adPlatform;
    const AdFormat formats[] = {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Reward};
    for (int i = 0; i < 3; ++i) {
        const AdMobFullScreenAds* s = SlotOf(formats[i]);
        // Formats 0 to 2 fill cells 1 to 3, after the platform name in cell 0. A slot with
        // loadingTime 3 ends in "[3]"; a missing slot clears its cell.
        row[static_cast<std::size_t>(i + 1)] = s ? std::string(ToString(s->adStatus)) + " [" + std::to_string(s->loadingTime) + "]" : "";
    }
    row[4] = bannerAds ? std::string(ToString(bannerAds->adStatus)) + " [" + std::to_string(bannerAds->loadingTime) + "]" : "";
}

void AdMobNetworkManager::OnDestroy() {
    // The slots stay, holding no ad and no callback; what the SDK still delivers finds no adapter.
    for (AdFormat f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Reward})
        if (AdMobFullScreenAds* s = SlotOf(f)) s->Drop();
    if (bannerAds) bannerAds->DestroyInstance();
}

}  // namespace InAppAdvertising
