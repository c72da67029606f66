#pragma once
// The single entry point of every advertisement: interstitials, rewarded ads, app-open ads and
// banners. It picks the network by one priority list per format, applies the show policy (the
// ads-enabled gate, one earliest time for the next full-screen ad, no ad over an ad), puts up the
// loading shield, holds the networks back until consent allows, shows an app-open ad on return to
// the app, and always hands control back: when nothing is shown the close callback runs at once,
// before the call returns.
//
// A close that a network loses never blocks the game: every close callback a network takes is
// wrapped to run once, and when no network reports an ad on screen any more (for a short grace) or
// the show time-out passes, the controller restores the interval, drops the shield and runs it.
//
// The networks start only once a consent flow allows ads (the setting "ads.consent.required",
// default true, makes them wait for one that registers).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "services/AdsNetworkManager.h"
#include "services/AdsStatus.h"
#include "services/BaseInAppAdvertisingConfig.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace InAppAdvertising {

class IAAController : public engine::Behaviour {
public:
    static constexpr int ACTIVE_NUMBER = 100;
    static constexpr float LOST_CLOSE_GRACE = 1.0f;  // seconds with no ad on screen and no close on its way
    static constexpr float SHOWING = std::numeric_limits<float>::max();

    // Editor data of the scene's controller.
    std::vector<engine::Ref<AdsNetworkManager>> networks;
    // Four blocks of n entries: app-open, interstitial, rewarded, banner. v >= 0 names network v,
    // v < 0 network v + 100 with that format off.
    std::vector<int> activeNetwork;
    std::shared_ptr<BaseInAppAdvertisingConfig> baseConfig;
    bool drawDebugGUI = false;
    bool initializationOnStart = true;
    float delayShow = -10;
    float delayHide = -10;
    engine::Ref<engine::GameObject> loadingAdsShield;
    // Seconds after which a full-screen ad that never reported its end counts as closed
    // (the setting "ads.showTimeoutSeconds").
    float showTimeout = 120;

    std::string adFormatAppOpen = "app_open";
    std::string adFormatInterstitial = "inter";
    std::string adFormatReward = "reward_video";
    std::string adFormatBanner = "banner";

    float nextTimeShowAds = 0;  // real seconds since start; SHOWING while an ad is up
    bool tempShowBanner = false;
    int totalNetworkActive = 0;
    bool ignoreAdsReturn = false;

    static inline std::shared_ptr<IConsent> consent;
    static inline bool needInitializationConsent = false;
    static inline bool isInitialization = false;
    static inline bool DoneInitMAX = false;
    static inline bool DoneLoadAdsBidFloor = false;

    static IAAController* instance();

    static void ShowInterstitialAds(AdAction callback, const std::string& adsPosition, bool ignoreAdsInterval);
    static void ShowRewardAds(AdAction callback, AdAction reward, const std::string& adsPosition);
    static void ShowAppOpenAds(AdAction callback, const std::string& adsPosition, bool ignoreAdsInterval);
    static void ShowBanner(int priority);
    static void HideBanner();
    static bool IsAdsShowing();

    static void Initialization();
    static void RegisterConsent(std::shared_ptr<IConsent> consent);
    static void LoadAdsBidFloor();
    static bool CheckSwapIdBidFloor();
    static float GetTimeRequestInternet();
    static bool IsCanShowBanner();
    static bool IsEnableAds();
    // The format's text; empty when there is no controller.
    static std::string GetAdFormatString(AdFormat format);

    static void OpenAds(AdAction action);
    static void OpenAdsNoShield(AdAction action);
    static void HideAds(AdAction action);
    static void HideAdsAction();
    static void ShowLoadingShield();
    static void HideLoadingShield();
    static void DelayShowAdInterstitial();

    void IgnoreAdReturn();
    static void IgnoreAdReturn2();
    // The platform's short message.
    static void Message(const std::string& text);

    void AddGUI();
    void RemoveGUI();
    // Runs the networks' start (consent allowing).
    void InitializationNetwork();

    static constexpr int NO_ENTRY = std::numeric_limits<int>::min();
    // The entry of a block at a position; NO_ENTRY when it names no existing network (skipped).
    int Entry(AdFormat block, int position) const;
    // A full-screen ad taken and not yet handed back.
    bool closePending() const { return static_cast<bool>(_pendingClose); }
    bool shieldActive() const { return _shieldActive; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Clears the run's static state (tests, a restarted run).
    static void ResetForNewRun();

private:
    struct CloseGuard;
    static void InitializationConsentIfNeed();
    void InternalInitialization();
    void ValidateTable();
    AdAction GuardClose(AdAction callback);
    // Offers an interstitial or app-open request to the block's networks; true when one took it.
    bool OfferFullScreen(AdFormat block, const AdAction& callback, const std::string& adsPosition, bool ignoreAdsInterval);
    void HealLostClose();
    bool FullScreenBusy();
    void ShowAdsComeback();
    static bool AskAsset(bool (BaseInAppAdvertisingConfig::*question)(), const char* name);
    engine::Routine BannerRoutine(bool show, int priority);

    std::vector<int> _table;  // activeNetwork, checked when the controller wakes
    std::shared_ptr<CloseGuard> _pendingClose;
    float _quietSince = -1;
    int _hidesInFlight = 0;
    bool _shieldActive = false;
    bool _waitingForConsent = false;
    // After a time-out, a network that still says it shows an ad is not believed until it stops.
    bool _staleShowing = false;
    engine::RoutineHandle _bannerRoutine;
};

}  // namespace InAppAdvertising
