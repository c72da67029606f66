/*
 * Builds the adapter's ad slots and passes show, hide and revenue traffic between the game and
 * those slots. Initialization adds one paid listener per format and starts the SDK, whose callback
 * hops to the main thread; there OnSdkStarted picks the interstitial unit and LoadAds creates the
 * slots. With isAdlot set, that path is skipped and only an interstitial slot is made. The show
 * calls return false while their slot does not exist. OnDestroy removes the listeners before
 * dropping the slots.
 */
#include "services/max/MaxNetworkManager.h"

#include "engine/core/Debug.h"
#include "services/AdMainThreadScheduler.h"
#include "services/IAAController.h"
#include "services/IAATableGUI.h"

#include <cmath>

namespace InAppAdvertising {

namespace {

using platform::MediationAdInfo;
using platform::MediationFormat;

// Puts commas only between ids: {"a", "b"} gives "a,b", one id stays as it is, and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + ids[i];
    return out;
}

}  // namespace

// One event shared by all adapters, built on first use, so a listener can be added before an
// adapter exists.
engine::Event<const MediationAdInfo&, const std::string&, const std::string&, bool>& MaxNetworkManager::onAdsRevenue() {
    static engine::Event<const MediationAdInfo&, const std::string&, const std::string&, bool> event;
    return event;
}

// The copy shares the SDK but keeps isInitialization false and its listener ids at 0, so it can
// initialize itself and does not remove the original's listeners. A new setting has to be added to
// this list, or copies silently lose it.
MaxNetworkManager::MaxNetworkManager(const MaxNetworkManager& o)
    : AdsNetworkManager(o), m_AndroidInterstitialAdUnitId(o.m_AndroidInterstitialAdUnitId),
      m_AndroidInterstitialAdUnitIdHigh(o.m_AndroidInterstitialAdUnitIdHigh),
      m_AndroidRewardedAdUnitId(o.m_AndroidRewardedAdUnitId), m_AndroidBannerAdUnitId(o.m_AndroidBannerAdUnitId),
      m_AndroidInterstitialAdUnitIdBFs(o.m_AndroidInterstitialAdUnitIdBFs), isAdlot(o.isAdlot), sdk(o.sdk) {}

// The banner slot is not a MaxBaseAds, so its format yields null. The adapter keeps ownership: the
// pointer dies when LoadAds replaces the slot or OnDestroy drops it.
MaxBaseAds* MaxNetworkManager::SlotOf(MediationFormat format) const {
    switch (format) {
        case MediationFormat::Interstitial: return interstitialAds.get();
        case MediationFormat::Rewarded: return rewardAds.get();
        case MediationFormat::Banner: return nullptr;
    }
    return nullptr;
}

void MaxNetworkManager::Initialization() {
    // Set before any work, so a repeated call returns here and does not add the paid listeners
    // twice.
    if (isInitialization) return;
    isInitialization = true;
    if (isAdlot) {
        InitAdsBidFloor(m_AndroidInterstitialAdUnitIdBFs);
        return;
    }
    if (!sdk) {
        engine::Debug::LogWarning("[MaxNetworkManager] " + adPlatform + " has no SDK; no ads.");
        return;
    }
    // Revenue arrives on the SDK's thread with only the impression's record; the game's placements
    // are read on the main thread.
    const engine::Ref<MaxNetworkManager> self(this);
    // The index i pairs each format with its entry in _paidListeners, so the array, the loop bound
    // and that member must keep the same length.
    const MediationFormat formats[] = {MediationFormat::Interstitial, MediationFormat::Rewarded, MediationFormat::Banner};
    for (int i = 0; i < 3; ++i) {
        platform::MediationListener paid;
        const MediationFormat format = formats[i];
        // The task may run after this callback has returned, so info is captured by value, and the
        // adapter is looked up again because it may be gone by then.
        paid.paid = [self, format](const MediationAdInfo& info) {
            AdMainThreadScheduler::RunOnMainThread(
                [self, format, info] {
                    if (MaxNetworkManager* adapter = self.get()) adapter->Paid(info, format);
                },
                0, "OnAdRevenuePaidEvent");
        };
        _paidListeners[i] = sdk->AddListener(format, std::move(paid));
    }
    const std::vector<std::string> floors = m_AndroidInterstitialAdUnitIdBFs;
    // The SDK is handed this callback; a shared pointer inside it could make the SDK keep itself
    // alive. The floors are copied so that the callback need not read the adapter.
    std::weak_ptr<platform::SimulatedAdNetwork> weakSdk = sdk;
    sdk->Initialize([self, floors, weakSdk] {
        // Needs at least two units. It is set before OnSdkStarted is queued, and so before a slot
        // makes its first request.
        if (floors.size() >= 2)
            if (auto s = weakSdk.lock()) s->SetExtraParameter("disable_b2b_ad_unit_ids", Joined(floors));
        AdMainThreadScheduler::RunOnMainThread(
            [self] {
                if (MaxNetworkManager* adapter = self.get()) adapter->OnSdkStarted();
            },
            0, "OnSdkInitializedEvent");
    });
}

// The per-unit parameters go in before LoadAds, which creates the interstitial slot with loading
// turned on.
void MaxNetworkManager::OnSdkStarted() {
    if (m_AndroidInterstitialAdUnitIdBFs.size() >= 2)
        for (const std::string& id : m_AndroidInterstitialAdUnitIdBFs)
            sdk->SetAdUnitExtraParameter(MediationFormat::Interstitial, id, "disable_auto_retries", "true");
    IAAController::DoneInitMAX = true;
    // If the swap is already asked for, the slot starts on the high unit instead of the ordinary
    // one. An empty id is filtered out by LoadAds: no interstitial slot then, but the rewarded and
    // banner slots are still made.
    if (IAAController::CheckSwapIdBidFloor()) {
        LoadAds({m_AndroidInterstitialAdUnitIdHigh});
        IAAController::DoneLoadAdsBidFloor = true;
        IAAController::LoadAdsBidFloor();
    } else {
        LoadAds({m_AndroidInterstitialAdUnitId});
    }
}

// Empty ids are erased first because the interstitial slot needs at least one unit: {""} becomes
// an empty list and creates nothing. Where a slot already exists, the new one is built before the
// old one is destroyed.
void MaxNetworkManager::LoadAds(std::vector<std::string> ids) {
    ids.erase(std::remove(ids.begin(), ids.end(), std::string()), ids.end());
    if (useInterstitialAds && !ids.empty()) interstitialAds = std::make_unique<MaxInterstitialAds>(this, ids, adPlatform, true);
    if (useRewardsAds && !m_AndroidRewardedAdUnitId.empty())
        rewardAds = std::make_unique<MaxRewardAds>(this, m_AndroidRewardedAdUnitId, adPlatform);
    // bannerPriority starts at -1, so there is no banner until a priority of 0 or more is set.
    if (bannerPriority >= 0 && !m_AndroidBannerAdUnitId.empty())
        banner = std::make_unique<MaxBannerAds>(this, m_AndroidBannerAdUnitId, bannerPriority, adPlatform);
}

void MaxNetworkManager::InitAdsBidFloor(std::vector<std::string> ids) {
    ids.erase(std::remove(ids.begin(), ids.end(), std::string()), ids.end());
    if (!ids.empty()) interstitialAds = std::make_unique<MaxInterstitialAds>(this, std::move(ids), adPlatform, false);
}

// Passes the whole bid-floor list with isAdlot, otherwise just the high unit. The slot itself
// picks the moment of the change, so this may be called while an ad is on screen.
void MaxNetworkManager::LoadAdsBidFloor() {
    if (!interstitialAds) return;
    std::vector<std::string> units = isAdlot ? m_AndroidInterstitialAdUnitIdBFs : std::vector<std::string>{m_AndroidInterstitialAdUnitIdHigh};
    units.erase(std::remove(units.begin(), units.end(), std::string()), units.end());
    interstitialAds->SwapIdAds(std::move(units));
}

// Counts full-screen ads only; a visible banner does not make this true.
bool MaxNetworkManager::IsAdsShowing() {
    return (interstitialAds && interstitialAds->adStatus == AdsStatus::SHOWING) ||
           (rewardAds && rewardAds->adStatus == AdsStatus::SHOWING);
}

// Tracking runs only when the slot exists but could not show; without a slot the call returns
// false and tracks nothing.
bool MaxNetworkManager::ShowAppOpenAds(AdAction callback, const std::string& adsPosition) {
    if (!interstitialAds) return false;
    if (interstitialAds->ShowAds(std::move(callback), adsPosition)) return true;
    Tracking("app_open", adsPosition);
    return false;
}

bool MaxNetworkManager::ShowInterstitialAds(AdAction callback, const std::string& adsPosition) {
    if (!interstitialAds) return false;
    if (interstitialAds->ShowAds(std::move(callback), adsPosition)) return true;
    Tracking("inter", adsPosition);
    return false;
}

bool MaxNetworkManager::ShowRewardsAds(AdAction callback, AdAction reward, const std::string& adsPosition) {
    if (!rewardAds) return false;
    if (rewardAds->ShowAds(std::move(callback), std::move(reward), adsPosition)) return true;
    Tracking("reward_video", adsPosition);
    return false;
}

bool MaxNetworkManager::ShowBanner(int priority) { return banner && banner->ShowBanner(priority); }

void MaxNetworkManager::HideBanner() {
    if (banner) banner->HideBanner();
}

// NaN compares false with 0, so the sign test alone would let it through; isfinite stops it. A
// revenue of 0 is still reported.
void MaxNetworkManager::Paid(const MediationAdInfo& info, MediationFormat format) {
    if (!std::isfinite(info.revenue) || info.revenue < 0) {
        engine::Debug::LogWarning("[MaxNetworkManager] an impression reported a revenue that is not a sum; it is not counted.");
        return;
    }
    switch (format) {
        case MediationFormat::Interstitial:
            // The placement is that of the latest full-screen show, not part of the impression. A
            // unit that the slot does not own is still reported, but with the last argument false.
            onAdsRevenue().Invoke(info, "inter", MaxBaseAds::position, interstitialAds && interstitialAds->Owns(info.adUnitId));
            break;
        case MediationFormat::Rewarded: onAdsRevenue().Invoke(info, "reward_video", MaxRewardAds::placement, true); break;
        case MediationFormat::Banner: onAdsRevenue().Invoke(info, "banner", "banner", true); break;
    }
}

// A row outside the grid is ignored. The number in brackets is the slot's loadingTime, so 3 ends
// the cell with " [3]"; a missing slot leaves its cell empty.
void MaxNetworkManager::FillGUIContent(LabelGrid& labelContent, int rowIndex) {
    if (rowIndex < 0 || static_cast<std::size_t>(rowIndex) >= labelContent.size()) return;
    auto& row = labelContent[static_cast<std::size_t>(rowIndex)];
    row[0] = adPlatform;
    row[1] = "";
    row[2] = interstitialAds ? std::string(ToString(interstitialAds->adStatus)) + "-" + IAATableGUI::MaskAdUnit(interstitialAds->adId) +
                                   " [" + std::to_string(interstitialAds->loadingTime) + "]"
                             : "";
    row[3] = rewardAds ? std::string(ToString(rewardAds->adStatus)) + " [" + std::to_string(rewardAds->loadingTime) + "]" : "";
    row[4] = banner ? std::string(ToString(banner->adStatus)) + " [" + std::to_string(banner->loadingTime) + "]" : "";
}

// A listener id of 0 means none was added, as when Initialization returned early, and is skipped.
void MaxNetworkManager::OnDestroy() {
    // The slots go with the adapter; what the SDK still delivers finds no adapter.
    if (sdk)
        for (int id : _paidListeners)
            if (id) sdk->RemoveListener(id);
    interstitialAds.reset();
    rewardAds.reset();
    banner.reset();
}

}  // namespace InAppAdvertising
