/*
 * Keeps an interstitial and a rewarded slot loaded, shown and reloaded through one shared state
 * machine, and runs a simpler banner slot beside it. A full-screen slot goes from WAIT_LOADING to
 * LOADING, READY and SHOWING, and the end of a show schedules the next load. SDK events and timers
 * reach a slot through main-thread tasks that look it up again when they run, so the slot state is
 * changed without a lock. Since such tasks cannot be recalled, counters for scheduled loads,
 * requests and shows let an outdated one recognise itself and do nothing.
 */
#include "services/max/MaxAds.h"

#include "engine/core/Debug.h"
#include "platform/network/Reachability.h"
#include "platform/settings/Settings.h"
#include "services/AdMainThreadScheduler.h"
#include "services/AdSlotTools.h"
#include "services/IAAController.h"
#include "services/IAATableGUI.h"
#include "services/InAppAdvertisingEvent.h"
#include "services/max/MaxNetworkManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace InAppAdvertising {

namespace {

using platform::MediationAdInfo;
using platform::MediationFormat;

// Runs `work` on the slot of `format` on the main thread, `delay` seconds later, while the adapter lives.
template <class Work>
void OnSlot(const engine::Ref<MaxNetworkManager>& owner, MediationFormat format, float delay, const char* name, Work work) {
    // The task holds the owner and the format, not a slot pointer. The slot is found when the task
    // runs, so one destroyed in the meantime is not touched.
    AdMainThreadScheduler::RunOnMainThread(
        [owner, format, work] {
            MaxNetworkManager* adapter = owner.get();
            if (MaxBaseAds* slot = adapter ? adapter->SlotOf(format) : nullptr) work(*slot);
        },
        delay, name);
}

}  // namespace

// Listeners are not added here: the derived constructors call Subscribe once their unit ids are
// set, because Owns compares events with those ids.
MaxBaseAds::MaxBaseAds(MaxNetworkManager* owner, MediationFormat format, std::string formatText, std::string platform)
    : adFormat(std::move(formatText)), adPlatform(std::move(platform)), _owner(owner), _sdk(owner ? owner->sdk : nullptr),
      _format(format) {}

MaxBaseAds::~MaxBaseAds() {
    if (_sdk)
        for (int id : _listeners) _sdk->RemoveListener(id);
}

// The listeners capture the owner and the format instead of `this`, so an event already on its way
// does not hold a pointer to the slot.
void MaxBaseAds::Subscribe() {
    if (!_sdk) return;
    platform::MediationListener l;
    const engine::Ref<MaxNetworkManager> owner = _owner;
    const MediationFormat format = _format;
    // Each event only posts its data to the main thread.
    l.loaded = [owner, format](const MediationAdInfo& info) {
        OnSlot(owner, format, 0, "OnAdLoadedEvent", [info](MaxBaseAds& s) { s.OnAdLoadedEvent(info); });
    };
    l.loadFailed = [owner, format](const std::string& unit, const std::string& mediation, const std::string& network) {
        OnSlot(owner, format, 0, "OnAdLoadFailedEvent",
               [unit, mediation, network](MaxBaseAds& s) { s.OnAdLoadFailedEvent(unit, mediation, network); });
    };
    l.hidden = [owner, format](const MediationAdInfo& info) {
        OnSlot(owner, format, 0, "OnAdHiddenEvent", [info](MaxBaseAds& s) { s.OnAdHiddenEvent(info); });
    };
    l.displayFailed = [owner, format](const MediationAdInfo& info, const std::string& mediation, const std::string& network) {
        OnSlot(owner, format, 0, "OnAdDisplayFailedEvent",
               [info, mediation, network](MaxBaseAds& s) { s.OnAdDisplayFailedEvent(info, mediation, network); });
    };
    l.clicked = [owner, format](const MediationAdInfo& info) {
        OnSlot(owner, format, 0, "OnAdClickedEvent", [info](MaxBaseAds& s) { s.OnAdClickedEvent(info); });
    };
    // The cast in this listener relies on the Rewarded slot being a MaxRewardAds, hence the test
    // of the format. With its 0.05 s delay the reward may run after a hidden event that came just
    // behind it; Reward does not look at adStatus, so it is still given.
    if (format == MediationFormat::Rewarded)
        l.rewarded = [owner](const MediationAdInfo&) {
            OnSlot(owner, MediationFormat::Rewarded, 0.05f, "Reward", [](MaxBaseAds& s) { static_cast<MaxRewardAds&>(s).Reward(); });
        };
    _listeners.push_back(_sdk->AddListener(format, std::move(l)));
}

void MaxBaseAds::LoadAds() {
    // Counts calls, not seconds, and includes those that return on the next line because a request
    // is running or an ad is ready.
    ++loadingTime;
    if (adStatus == AdsStatus::LOADING || adStatus == AdsStatus::READY) return;
    // Being offline is no failed request: retryAttempt stays as it is and no failure event is
    // raised. DelayLoadAds turns the status into WAIT_LOADING at once.
    if (AdSlotTools::Offline()) {
        adStatus = AdsStatus::LOAD_FAILED;
        DelayLoadAds(IAAController::GetTimeRequestInternet());
        return;
    }
    // The status and the request number are set before the SDK is asked, because answers are
    // judged by them.
    adStatus = AdsStatus::LOADING;
    const int request = ++_request;
    Load();
    // An SDK that never answers would hold the slot for ever: the request ends as a failure.
    OnSlot(_owner, _format, AdSlotTools::SecondsSetting("ads.loadTimeoutSeconds", 60), "LoadTimeout", [request](MaxBaseAds& s) {
        // The number tells requests apart. If request 4 fails early and request 5 is loading when
        // the timer of 4 fires, the status matches but 4 is not 5, so request 5 goes on. The
        // slot's own adId is passed so that the Owns test accepts it.
        if (s.adStatus == AdsStatus::LOADING && s._request == request)
            s.OnAdLoadFailedEvent(s.adId, "", "load timed out");
    });
}

// The newest schedule wins: after tickets 3 and 4 are handed out, the task with 3 finds
// _pendingLoad at 4 and stops. Apart from an unforced call during LOADING, the status is
// overwritten whatever it was, so a call on a READY slot gives up its ad. With `force_load` the
// running request is no longer waited for, and its failure would be ignored.
void MaxBaseAds::DelayLoadAds(float time, bool force_load) {
    if (adStatus == AdsStatus::LOADING && !force_load) return;
    adStatus = AdsStatus::WAIT_LOADING;
    const int ticket = ++_pendingLoad;
    OnSlot(_owner, _format, time, "LoadAds", [ticket](MaxBaseAds& s) {
        // A replaced schedule, or one that finds an ad on screen, does nothing.
        if (s._pendingLoad != ticket || s.adStatus == AdsStatus::SHOWING) return;
        s.LoadAds();
    });
}

void MaxBaseAds::OnAdLoadedEvent(const MediationAdInfo& info) {
    if (!Owns(info.adUnitId)) return;
    // A late answer counts for the request in flight, or for the retry it was waiting to make.
    if (adStatus != AdsStatus::LOADING && adStatus != AdsStatus::WAIT_LOADING) return;
    // Makes the ticket of a waiting retry stale, so it does not run now that an ad is here.
    ++_pendingLoad;
    // A late answer may come from an earlier unit than the one last requested. HandleShowAds shows
    // adId, so it must name the unit that was filled.
    adId = info.adUnitId;
    retryAttempt = 0;
    // The next load starts again at the head of the unit list.
    floor = 0;
    adStatus = AdsStatus::READY;
    InAppAdvertisingEvent::RaiseAdsLoaded({adFormat, adPlatform, info.networkName, info.adUnitId, ""});
}

void MaxBaseAds::OnAdLoadFailedEvent(const std::string& unit, const std::string& mediationError, const std::string& networkError) {
    // A failure counts once per request. An SDK error that follows the timeout finds WAIT_LOADING
    // and cannot move the waterfall a second step.
    if (!Owns(unit) || adStatus != AdsStatus::LOADING) return;
    adStatus = AdsStatus::LOAD_FAILED;
    // The retry is scheduled before the event is raised, so subscribers already see the slot in
    // WAIT_LOADING.
    ScheduleRetry();
    InAppAdvertisingEvent::RaiseAdsFailToLoad({adFormat, adPlatform, mediationError, networkError});
}

void MaxBaseAds::ScheduleRetry() {
    // The count goes back to 0 on a successful load, so the first failure after one backs off with
    // attempt 1.
    retryAttempt += 1;
    DelayLoadAds(AdSlotTools::BackOff(retryAttempt));
}

// True means the show was accepted, not that the ad is visible: the SDK is asked later, when the
// controller runs `handle`. A refused call returns before anything is stored and leaves the
// earlier callback and position alone.
bool MaxBaseAds::BeginShow(AdAction callback, const std::string& adsPosition, bool withShield) {
    if (adStatus != AdsStatus::READY) return false;
    callbackOnShowAds = std::move(callback);
    adStatus = AdsStatus::SHOWING;
    position = adsPosition;
    const int show = ++_show;
    // Gives the show timeout a unit id that passes Owns, as no SDK event supplies one in that
    // case.
    _shown = {adId, "", "", 0};
    const engine::Ref<MaxNetworkManager> owner = _owner;
    const MediationFormat format = _format;
    AdAction handle = [owner, format] {
        if (MaxBaseAds* s = owner ? owner->SlotOf(format) : nullptr) s->HandleShowAds();
    };
    if (withShield) IAAController::OpenAds(std::move(handle));
    else IAAController::OpenAdsNoShield(std::move(handle));
    // An ad whose end never comes is ended as a failed display.
    OnSlot(_owner, _format, AdSlotTools::SecondsSetting("ads.showTimeoutSeconds", 120), "ShowTimeout", [show](MaxBaseAds& s) {
        // The show number keeps the timer of a finished show from ending a later one that is on
        // screen when it fires.
        if (s.adStatus == AdsStatus::SHOWING && s._show == show) s.OnAdDisplayFailedEvent(s._shown, "", "show timed out");
    });
    return true;
}

void MaxBaseAds::HandleShowAds() {
    // The status is tested again because the show may have ended, for example by its timeout,
    // before the controller got here.
    if (adStatus != AdsStatus::SHOWING || !_sdk) return;
    _sdk->ShowAd(_format, adId);
}

// The order matters. AfterAdEnded may replace the unit list, so it runs before the next load is
// scheduled. DelayLoadAds then leaves the status at WAIT_LOADING, so a second end event for the
// same show is dropped, and a close callback that asks for this slot at once is refused.
void MaxBaseAds::EndShow(bool failed, const MediationAdInfo& info, const std::string& mediationError,
                         const std::string& networkError) {
    adStatus = failed ? AdsStatus::FAILED_TO_DISPLAY : AdsStatus::HIDING;
    AfterAdEnded();
    DelayLoadAds(1);
    const engine::Ref<MaxNetworkManager> owner = _owner;
    const MediationFormat format = _format;
    IAAController::HideAds([owner, format] {
        if (MaxBaseAds* s = owner ? owner->SlotOf(format) : nullptr) s->ExecuteCallBack();
    });
    if (failed) {
        InAppAdvertisingEvent::RaiseAdsDisplayFail(
            {adFormat, adPlatform, info.networkName, info.adUnitId, mediationError, networkError, position});
        IAATableGUI::LogError(adPlatform + " " + adFormat + " failed to display: " + networkError);
    } else {
        InAppAdvertisingEvent::RaiseAdsDisplay({adFormat, adPlatform, info.networkName, info.adUnitId, position});
    }
}

void MaxBaseAds::OnAdHiddenEvent(const MediationAdInfo& info) {
    if (!Owns(info.adUnitId) || adStatus != AdsStatus::SHOWING) return;
    EndShow(false, info, "", "");
}

void MaxBaseAds::OnAdDisplayFailedEvent(const MediationAdInfo& info, const std::string& mediationError,
                                        const std::string& networkError) {
    if (!Owns(info.adUnitId) || adStatus != AdsStatus::SHOWING) return;
    EndShow(true, info, mediationError, networkError);
}

void MaxBaseAds::OnAdClickedEvent(const MediationAdInfo& info) {
    // A click is accepted in any status and is reported with the position of the latest show.
    if (!Owns(info.adUnitId)) return;
    InAppAdvertisingEvent::RaiseAdsClick({adFormat, adPlatform, info.networkName, info.adUnitId, position});
}

void MaxBaseAds::ExecuteCallBack() { AdSlotTools::RunGuarded(callbackOnShowAds, "MaxNetworkManager", "a close callback"); }

// ---- interstitial -------------------------------------------------------------------------------

MaxInterstitialAds::MaxInterstitialAds(MaxNetworkManager* owner, std::vector<std::string> id, std::string platform, bool loadAds)
    : MaxBaseAds(owner, MediationFormat::Interstitial, "inter", std::move(platform)) {
    adIdBidFloors = std::move(id);
    floor = 0;
    // The list is in the order of trying; the first unit stands in until Load picks one.
    adId = adIdBidFloors.empty() ? "" : adIdBidFloors.front();
    Subscribe();
    // Without `loadAds` the slot stays idle until LoadAds, DelayLoadAds or SwapIdAds is called.
    if (loadAds) DelayLoadAds(0.5f);
}

// Every unit of the list is accepted, not just the current adId, so a late fill from an earlier
// waterfall step can still be used.
bool MaxInterstitialAds::Owns(const std::string& unit) const {
    return std::find(adIdBidFloors.begin(), adIdBidFloors.end(), unit) != adIdBidFloors.end();
}

void MaxInterstitialAds::Load() {
    // Must come before the clamp, whose upper bound would be -1 for an empty list.
    if (adIdBidFloors.empty()) return;
    adId = adIdBidFloors[static_cast<std::size_t>(std::clamp(floor, 0, static_cast<int>(adIdBidFloors.size()) - 1))];
    if (_sdk) _sdk->LoadAd(MediationFormat::Interstitial, adId);
    InAppAdvertisingEvent::RaiseLoadingAds({"inter", adPlatform, "", adId, ""});
}

void MaxInterstitialAds::ScheduleRetry() {
    // The waterfall: the next unit after 0.2 s; the back-off once the whole list had no fill.
    if (adIdBidFloors.size() <= 1) return MaxBaseAds::ScheduleRetry();
    floor += 1;
    if (floor >= static_cast<int>(adIdBidFloors.size())) {
        floor = 0;
        MaxBaseAds::ScheduleRetry();
    } else {
        DelayLoadAds(0.2f);
    }
}

bool MaxInterstitialAds::ShowAds(AdAction callback, const std::string& adsPosition) {
    return BeginShow(std::move(callback), adsPosition, true);
}

// `ids` must not be empty, since front() has no meaning then. SwapIdAds turns empty lists away,
// for direct use and for the list it puts aside.
void MaxInterstitialAds::Apply(std::vector<std::string> ids) {
    adIdBidFloors = std::move(ids);
    floor = 0;
    adId = adIdBidFloors.front();
}

void MaxInterstitialAds::SwapIdAds(std::vector<std::string> id) {
    if (id.empty()) return;
    // A ready ad of a single new unit, or an ad on screen, keeps its unit until it has ended.
    if ((adStatus == AdsStatus::READY && id.size() == 1) || adStatus == AdsStatus::SHOWING) {
        newIds = std::move(id);
        swapIdsAfterShow = true;
        return;
    }
    Apply(std::move(id));
    // Forced, because a request for the old list may still be running; its answer is dropped
    // unless the new list holds that unit too. A READY ad is given up here when several new units
    // arrive.
    DelayLoadAds(0.5f, true);
}

void MaxInterstitialAds::AfterAdEnded() {
    if (!swapIdsAfterShow) return;
    swapIdsAfterShow = false;
    Apply(std::move(newIds));
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    newIds.clear();
}

// ---- rewarded -----------------------------------------------------------------------------------

MaxRewardAds::MaxRewardAds(MaxNetworkManager* owner, std::string id, std::string platform)
    : MaxBaseAds(owner, MediationFormat::Rewarded, "reward_video", std::move(platform)) {
    adId = std::move(id);
    Subscribe();
    DelayLoadAds(1);
}

void MaxRewardAds::Load() {
    if (_sdk) _sdk->LoadAd(MediationFormat::Rewarded, adId);
    InAppAdvertisingEvent::RaiseLoadingAds({"reward_video", adPlatform, "", "", ""});
}

bool MaxRewardAds::ShowAds(AdAction callback, AdAction rewardAction, const std::string& adsPosition) {
    // BeginShow makes the same test, but too late for this method: a refused call would already
    // have replaced the reward of the ad on screen.
    if (adStatus != AdsStatus::READY) return false;
    rewardCallback = std::move(rewardAction);
    placement = adsPosition;
    return BeginShow(std::move(callback), adsPosition, false);
}

void MaxRewardAds::Reward() {
    AdSlotTools::RunGuarded(rewardCallback, "MaxNetworkManager", "a reward callback");
    InAppAdvertisingEvent::RaiseEarnReward({"", adPlatform, "", "", position});
}

// ---- banner -------------------------------------------------------------------------------------

MaxBannerAds::MaxBannerAds(MaxNetworkManager* owner, std::string id, int priority, std::string platform)
    : adId(std::move(id)), adPriority(priority), adPlatform(std::move(platform)), _owner(owner), _sdk(owner ? owner->sdk : nullptr) {
    if (_sdk) {
        platform::MediationListener l;
        const engine::Ref<MaxNetworkManager> ref = _owner;
        // Does for the banner what OnSlot does for the other slots: the banner is looked up when
        // the task runs, and nothing happens if it or the adapter is gone.
        auto onBanner = [ref](const char* name, auto work) {
            AdMainThreadScheduler::RunOnMainThread(
                [ref, work] {
                    if (MaxNetworkManager* a = ref.get(); a && a->banner) work(*a->banner);
                },
                0, name);
        };
        l.loaded = [onBanner](const MediationAdInfo& info) {
            onBanner("BannerLoaded", [info](MaxBannerAds& b) { b.OnAdLoadedEvent(info); });
        };
        l.loadFailed = [onBanner](const std::string&, const std::string& mediation, const std::string& network) {
            onBanner("BannerLoadFailed", [mediation, network](MaxBannerAds& b) { b.OnAdLoadFailedEvent(mediation, network); });
        };
        l.clicked = [onBanner](const MediationAdInfo& info) {
            onBanner("BannerClicked", [info](MaxBannerAds& b) { b.OnAdClickedEvent(info); });
        };
        _listener = _sdk->AddListener(MediationFormat::Banner, std::move(l));
    }
    const engine::Ref<MaxNetworkManager> ref = _owner;
    // The task goes through the owner's `banner`, which is not yet assigned while this constructor
    // runs, so the start has to come later.
    AdMainThreadScheduler::RunOnMainThread(
        [ref] {
            if (MaxNetworkManager* a = ref.get(); a && a->banner) a->banner->InitBannerWithAmazon();
        },
        2, "InitBannerWithAmazon");
}

MaxBannerAds::~MaxBannerAds() {
    // A zero `_listener` means none was added.
    if (_sdk && _listener) _sdk->RemoveListener(_listener);
}

void MaxBannerAds::InitBannerWithAmazon() {
    IAAController* controller = IAAController::instance();
    // Ends the start without a new attempt when the controller, its config or the config's consent
    // to a banner is missing.
    if (!controller || !controller->baseConfig || !controller->baseConfig->IsInitializationBanner()) return;
    if (AdSlotTools::Offline()) {
        adStatus = AdsStatus::LOAD_FAILED;
        const engine::Ref<MaxNetworkManager> ref = _owner;
        // Comes back through the whole method, so the config and the connection are both tested
        // again, as often as the device is found offline.
        AdMainThreadScheduler::RunOnMainThread(
            [ref] {
                if (MaxNetworkManager* a = ref.get(); a && a->banner) a->banner->InitBannerWithAmazon();
            },
            IAAController::GetTimeRequestInternet(), "InitBannerWithAmazon");
        return;
    }
    InitBanner();
}

void MaxBannerAds::InitBanner() {
    if (!_sdk) return;
    _sdk->CreateBanner(adId);
    // Set between creation and the first load, so that load already has the parameter.
    _sdk->SetAdUnitExtraParameter(MediationFormat::Banner, adId, "adaptive_banner", "true");
    _sdk->LoadAd(MediationFormat::Banner, adId);  // the automatic refresh starts with a first load
    // A banner of another priority is loaded but not put forward here, and its status stays as it
    // was until a load event arrives.
    if (adPriority != 0) return;
    adStatus = AdsStatus::LOADING;
    IAAController::ShowBanner(0);
    InAppAdvertisingEvent::RaiseLoadingAds({"banner", adPlatform, "", "", ""});
}

bool MaxBannerAds::ShowBanner(int priority) {
    if (!_sdk) return false;
    if (priority == adPriority) {
        _sdk->ShowBanner(adId);
        return true;
    }
    // A request for another priority hides this banner: with adPriority 1, ShowBanner(0) hides it
    // and returns false.
    _sdk->HideBanner(adId);
    return false;
}

void MaxBannerAds::HideBanner() {
    if (_sdk) _sdk->HideBanner(adId);
}

void MaxBannerAds::OnAdLoadedEvent(const MediationAdInfo& info) {
    adStatus = AdsStatus::READY;
    // Counts successful loads here, whereas the full-screen slots count calls to LoadAds.
    ++loadingTime;
    InAppAdvertisingEvent::RaiseAdsLoaded({"banner", adPlatform, info.networkName, info.adUnitId, ""});
    // A loaded banner is reported as displayed as well, so each further load that succeeds raises
    // both events again.
    InAppAdvertisingEvent::RaiseAdsDisplay({"banner", adPlatform, info.networkName, info.adUnitId, ""});
}

void MaxBannerAds::OnAdLoadFailedEvent(const std::string& mediationError, const std::string& networkError) {
    // Unlike the full-screen slots, the banner schedules no retry of its own here. The failure is
    // reported both as a load and as a display failure, the counterpart of the two events of a
    // successful load.
    adStatus = AdsStatus::LOAD_FAILED;
    InAppAdvertisingEvent::RaiseAdsFailToLoad({"banner", adPlatform, mediationError, networkError});
    InAppAdvertisingEvent::RaiseAdsDisplayFail({"banner", adPlatform, "", "", mediationError, networkError, ""});
}

void MaxBannerAds::OnAdClickedEvent(const MediationAdInfo& info) {
    // Set before the click event is raised, so subscribers already find the flag on. The click
    // handler of the full-screen slots does not touch it.
    if (IAAController* controller = IAAController::instance()) controller->ignoreAdsReturn = true;
    InAppAdvertisingEvent::RaiseAdsClick({"banner", adPlatform, info.networkName, info.adUnitId, ""});
}

}  // namespace InAppAdvertising
