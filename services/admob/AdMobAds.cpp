/*
 * Drives the AdMob slots: a full-screen slot holds at most one ad and goes through load, ready,
 * show, close and reload, while the banner keeps one view and loads into it. SDK answers and
 * delayed work are posted to the main thread with a reference to the adapter instead of a slot
 * pointer, and find the slot again when they run. Status guards and counters for requests, pending
 * retries and shows turn away work that belongs to an earlier step. A show is accepted only from
 * READY, and its end starts the next load before the caller hears of the close.
 */
#include "services/admob/AdMobAds.h"

#include "engine/core/Debug.h"
#include "platform/language/SystemLanguage.h"
#include "platform/network/Reachability.h"
#include "platform/settings/Settings.h"
#include "services/AdMainThreadScheduler.h"
#include "services/AdSlotTools.h"
#include "services/IAAController.h"
#include "services/IAATableGUI.h"
#include "services/InAppAdvertisingEvent.h"
#include "services/admob/AdMobNetworkManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace InAppAdvertising {

namespace {

// NaN, an infinity or a negative amount would spoil any total it is added to, so it stops here;
// zero passes and reaches the listeners.
void RaiseRevenue(AdFormat format, const platform::AdValue& value, const std::string& id, const std::string& placement) {
    if (!std::isfinite(value.value) || value.value < 0) {
        engine::Debug::LogWarning("[AdMobNetworkManager] an impression reported a revenue that is not a sum; it is not counted.");
        return;
    }
    AdMobNetworkManager::onAdsRevenue().Invoke(format, value, id, placement);
}

}  // namespace

// ---- full-screen slots --------------------------------------------------------------------------

AdMobFullScreenAds::AdMobFullScreenAds(AdMobNetworkManager* owner, AdFormat format, std::string unit, std::string platform)
    : id(std::move(unit)), adPlatform(std::move(platform)), _owner(owner), _sdk(owner ? owner->sdk : nullptr), _format(format),
      _formatText(format == AdFormat::AppOpen ? "app_open" : format == AdFormat::Interstitial ? "inter" : "reward_video") {}

// Runs work on this format's slot after the delay. The closure holds the adapter reference and the
// format, not this, so if the adapter or the slot is gone by then the work is skipped instead of
// touching a dead object.
void AdMobFullScreenAds::OnSlot(float delay, const char* name, std::function<void(AdMobFullScreenAds&)> work) const {
    const engine::Ref<AdMobNetworkManager> owner = _owner;
    const AdFormat format = _format;
    AdMainThreadScheduler::RunOnMainThread(
        [owner, format, work = std::move(work)] {
            AdMobNetworkManager* adapter = owner.get();
            if (AdMobFullScreenAds* slot = adapter ? adapter->SlotOf(format) : nullptr) work(*slot);
        },
        delay, name);
}

void AdMobFullScreenAds::LoadAds() {
    ++loadingTime;
    // A load in flight or an ad in hand makes the call a no-op, so retries, show ends and timers
    // may all call it without starting a second request.
    if (adStatus == AdsStatus::LOADING || adStatus == AdsStatus::READY) return;
    // No request goes out while offline, and retryAttempt is left alone: waiting for the network
    // does not lengthen the back-off.
    if (AdSlotTools::Offline()) {
        adStatus = AdsStatus::LOAD_FAILED;
        DelayLoadAds(IAAController::GetTimeRequestInternet());
        return;
    }
    // The previous ad, already shown or expired, is released only now that a request can really
    // start; the slot never holds two.
    DestroyInstance();
    adStatus = AdsStatus::LOADING;
    InAppAdvertisingEvent::RaiseLoadingAds({_formatText, adPlatform, "", "", ""});
    if (!_sdk) return;
    const int request = ++_request;
    const engine::Ref<AdMobNetworkManager> owner = _owner;
    const AdFormat format = _format;
    _sdk->LoadFullScreenAd(_formatText, id, [owner, format, request](std::shared_ptr<platform::SimulatedAd> ad, const std::string* error) {
        // The error text is copied because the posted work runs later and must not rely on the
        // SDK's pointer.
        std::optional<std::string> message;
        if (error) message = *error;
        AdMainThreadScheduler::RunOnMainThread(
            [owner, format, request, ad, message] {
                AdMobNetworkManager* adapter = owner.get();
                AdMobFullScreenAds* slot = adapter ? adapter->SlotOf(format) : nullptr;
                if (!slot) {
                    // With no slot left to own the ad, it has to be released here.
                    if (ad) ad->Destroy();
                    return;
                }
                slot->OnAdLoaded(request, ad, message ? &*message : nullptr);
            },
            0, "OnAdLoaded");
    });
    // An SDK that never answers would hold the slot for ever: the request ends as a failure.
    OnSlot(AdSlotTools::SecondsSetting("ads.loadTimeoutSeconds", 60), "LoadTimeout", [request](AdMobFullScreenAds& s) {
        static const std::string timedOut = "load timed out";
        // If request 3 times out, the slot leaves LOADING and waits for its retry. An ad that
        // still arrives for 3 is then refused by OnAdLoaded, by status or, once request 4 is out,
        // by number. A timer whose request was already answered finds another status or number and
        // does nothing.
        if (s.adStatus == AdsStatus::LOADING && s._request == request) s.OnAdLoaded(request, nullptr, &timedOut);
    });
}

// Schedules a load and replaces any load already waiting. Two calls in a row take tickets 4 and 5;
// when the first timer fires, _pendingLoad is 5, so only the second one loads. A load in flight
// needs no retry, so the call is then ignored.
void AdMobFullScreenAds::DelayLoadAds(float time) {
    if (adStatus == AdsStatus::LOADING) return;
    adStatus = AdsStatus::WAIT_LOADING;
    const int ticket = ++_pendingLoad;
    OnSlot(time, "LoadAds", [ticket](AdMobFullScreenAds& s) {
        // Loading during a show would destroy the ad on screen; the end of that show starts a load
        // itself.
        if (s._pendingLoad != ticket || s.adStatus == AdsStatus::SHOWING) return;
        s.LoadAds();
    });
}

void AdMobFullScreenAds::OnAdLoaded(int request, std::shared_ptr<platform::SimulatedAd> ad, const std::string* error) {
    // Only the answer to the load in flight counts.
    if (request != _request || adStatus != AdsStatus::LOADING) {
        if (ad) ad->Destroy();
        return;
    }
    // An ad that comes together with an error counts as a failure and is released.
    if (!ad || error) {
        if (ad) ad->Destroy();
        // The status has to leave LOADING first, since DelayLoadAds ignores a slot that is
        // loading. Listeners of the failure event then find the slot already in WAIT_LOADING.
        // Failures in a row raise retryAttempt, and the next loaded ad sets it back to 0.
        adStatus = AdsStatus::LOAD_FAILED;
        retryAttempt += 1;
        DelayLoadAds(AdSlotTools::BackOff(retryAttempt));
        InAppAdvertisingEvent::RaiseAdsFailToLoad({_formatText, adPlatform, "", error ? *error : ""});
        return;
    }
    instance = std::move(ad);
    const engine::Ref<AdMobNetworkManager> owner = _owner;
    const AdFormat format = _format;
    auto post = [owner, format](const char* name, std::function<void(AdMobFullScreenAds&)> work) {
        AdMainThreadScheduler::RunOnMainThread(
            [owner, format, work = std::move(work)] {
                AdMobNetworkManager* adapter = owner.get();
                if (AdMobFullScreenAds* slot = adapter ? adapter->SlotOf(format) : nullptr) work(*slot);
            },
            0, name);
    };
    // Weak, because the handlers are stored inside the ad: a shared pointer there would make the
    // ad own itself and never be freed.
    const std::weak_ptr<platform::SimulatedAd> shown = instance;
    // An event of an ad this slot no longer holds (a late close after a reload) is not this show's.
    instance->events.closed = [post, shown] {
        post("OnAdFullScreenContentClosed", [shown](AdMobFullScreenAds& s) {
            // The test for a held ad comes first because, with both ads gone, two null pointers
            // would compare equal and a stale close would pass.
            if (s.instance && s.instance == shown.lock()) s.OnAdClosed();
        });
    };
    instance->events.failedToShow = [post, shown](const std::string& e) {
        post("OnAdFullScreenContentFailed", [shown, e](AdMobFullScreenAds& s) {
            if (s.instance && s.instance == shown.lock()) s.OnAdFailedToShow(e);
        });
    };
    instance->events.clicked = [post] { post("OnAdClicked", [](AdMobFullScreenAds& s) { s.OnAdClicked(); }); };
    const std::string unit = id;
    // Needs neither the slot nor the ad, so revenue reported after a close, a reload or a drop is
    // still counted. The placement is read when the posted work runs and is the caller's position
    // without the suffix.
    instance->events.paid = [format, unit](const platform::AdValue& value) {
        AdMainThreadScheduler::RunOnMainThread(
            [format, unit, value] {
                const std::string placement = format == AdFormat::AppOpen ? "open_ads"
                                              : format == AdFormat::Interstitial ? AdMobInterstitialAds::placement
                                                                                 : AdMobRewardAds::placement;
                RaiseRevenue(format, value, unit, placement);
            },
            0, "OnAdPaid");
    };
    // Runs before the status turns READY, so an app-open ad has its load time before any show can
    // check its age.
    OnLoadedAd();
    retryAttempt = 0;
    adStatus = AdsStatus::READY;
    InAppAdvertisingEvent::RaiseAdsLoaded({_formatText, adPlatform, "", "", ""});
}

// Common start of a show; the callers have already checked for READY. The status is SHOWING before
// the controller gets the handle, because HandleShowAds refuses any other status even if the
// handle runs at once. With the suffix "_admob", position "shop" is reported in events as
// "shop_admob".
bool AdMobFullScreenAds::BeginShow(AdAction callback, const std::string& adsPosition, const char* suffix, bool withShield) {
    callbackOnShowAds = std::move(callback);
    adStatus = AdsStatus::SHOWING;
    position = adsPosition + suffix;
    const engine::Ref<AdMobNetworkManager> owner = _owner;
    const AdFormat format = _format;
    AdAction handle = [owner, format] {
        AdMobNetworkManager* adapter = owner.get();
        if (AdMobFullScreenAds* slot = adapter ? adapter->SlotOf(format) : nullptr) slot->HandleShowAds();
    };
    if (withShield) IAAController::OpenAds(std::move(handle));
    else IAAController::OpenAdsNoShield(std::move(handle));
    // An ad whose end never comes is ended as a failed display, so the slot loads again.
    const int show = ++_show;
    OnSlot(AdSlotTools::SecondsSetting("ads.showTimeoutSeconds", 120), "ShowTimeout", [show](AdMobFullScreenAds& s) {
        // The number tells shows apart: if show 1 closes normally and show 2 is on screen when the
        // first timer fires, 1 no longer equals _show and show 2 goes on.
        if (s.adStatus == AdsStatus::SHOWING && s._show == show) s.OnAdFailedToShow("show timed out");
    });
    return true;
}

void AdMobFullScreenAds::HandleShowAds() {
    // The controller may call this after the slot was dropped or the show timed out; the ad must
    // not open then.
    if (adStatus != AdsStatus::SHOWING) return;
    // A show without an ad object ends as a failed display, so the caller gets its close.
    if (!instance) {
        OnAdFailedToShow("no ad to show");
        return;
    }
    if (_format == AdFormat::Reward) {
        // The reward goes to the adapter's reward slot without comparing ads, unlike a close,
        // because it may arrive after the close has already replaced the ad.
        const engine::Ref<AdMobNetworkManager> owner = _owner;
        instance->Show([owner] {
            AdMainThreadScheduler::RunOnMainThread(
                [owner] {
                    if (AdMobNetworkManager* adapter = owner.get(); adapter && adapter->rewardAds)
                        adapter->rewardAds->OnUserEarnedReward();
                },
                0, "OnUserEarnedReward");
        });
    } else {
        instance->Show();
    }
}

// The single end of a show, closed or failed. The status leaves SHOWING first, so a second end for
// the same show is turned away by the guards in OnAdClosed and OnAdFailedToShow.
void AdMobFullScreenAds::EndShow(bool failed, const std::string& error) {
    adStatus = failed ? AdsStatus::FAILED_TO_DISPLAY : AdsStatus::HIDING;
    // The reload comes first: its loading event is raised before the close's display event.
    LoadAds();
    // Taken out of the slot before anything else can run, so one show runs its close callback at
    // most once.
    AdAction callback = std::move(callbackOnShowAds);
    callbackOnShowAds = nullptr;
    // An exception while hiding must not keep the caller from its close callback or the hub from
    // its display event.
    try {
        IAAController::HideAdsAction();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[AdMobNetworkManager] hiding the ad failed: ") + e.what());
    } catch (...) {
        engine::Debug::LogError("[AdMobNetworkManager] hiding the ad failed.");
    }
    AdSlotTools::RunGuarded(callback, "AdMobNetworkManager", "a close callback");
    if (failed) {
        InAppAdvertisingEvent::RaiseAdsDisplayFail({_formatText, adPlatform, "", "", "", error, position});
        IAATableGUI::LogError(adPlatform + " " + _formatText + " failed to display: " + error);
    } else {
        InAppAdvertisingEvent::RaiseAdsDisplay({_formatText, adPlatform, "", "", position});
    }
}

void AdMobFullScreenAds::OnAdClosed() {
    // A close that arrives after the show timeout has ended the show finds another status and is
    // ignored.
    if (adStatus != AdsStatus::SHOWING) return;
    EndShow(false, "");
}

void AdMobFullScreenAds::OnAdFailedToShow(const std::string& error) {
    if (adStatus != AdsStatus::SHOWING) return;
    EndShow(true, error);
}

void AdMobFullScreenAds::OnAdClicked() { InAppAdvertisingEvent::RaiseAdsClick({_formatText, adPlatform, "", "", position}); }

void AdMobFullScreenAds::DestroyInstance() {
    if (instance) instance->Destroy();
    instance.reset();
}

// Empties the slot without running the caller's close callback. NONE silences a late close or show
// timeout, and the two counters make a waiting retry and an unanswered request stale even if a new
// load starts afterwards.
void AdMobFullScreenAds::Drop() {
    DestroyInstance();
    adStatus = AdsStatus::NONE;
    callbackOnShowAds = nullptr;
    ++_pendingLoad;
    ++_request;
}

AdMobAppOpenAds::AdMobAppOpenAds(AdMobNetworkManager* owner, std::string unit, std::string platform)
    : AdMobFullScreenAds(owner, AdFormat::AppOpen, std::move(unit), std::move(platform)) {
    LoadAppOpenAd();
}

void AdMobAppOpenAds::OnLoadedAd() {
    if (AdMobNetworkManager* adapter = _owner.get()) appOpenAdLoadTime = adapter->monotonicSeconds();
}

bool AdMobAppOpenAds::ShowAds(AdAction callback, const std::string& adsPosition) {
    if (adStatus != AdsStatus::READY) return false;
    AdMobNetworkManager* adapter = _owner.get();
    // Without the adapter there is no clock, so the age comes out as 0 and the ad counts as fresh.
    const double now = adapter ? adapter->monotonicSeconds() : appOpenAdLoadTime;
    // An ad exactly at the limit is already too old. LoadAds turns away a READY slot, so the
    // status is cleared before the replacement is requested; the caller gets false and its
    // callback is not kept.
    if (now - appOpenAdLoadTime >= MAX_AGE_SECONDS) {
        adStatus = AdsStatus::NONE;
        LoadAppOpenAd();
        return false;
    }
    return BeginShow(std::move(callback), adsPosition, "_openads_admob", false);
}

AdMobInterstitialAds::AdMobInterstitialAds(AdMobNetworkManager* owner, std::string unit, std::string platform)
    : AdMobFullScreenAds(owner, AdFormat::Interstitial, std::move(unit), std::move(platform)) {
    LoadAds();
}

bool AdMobInterstitialAds::ShowAds(AdAction callback, const std::string& adsPosition) {
    if (adStatus != AdsStatus::READY) return false;
    // Kept apart from position, which gets a suffix: revenue is reported under the caller's own
    // name for the place.
    placement = adsPosition;
    return BeginShow(std::move(callback), adsPosition, "_admob", true);
}

AdMobRewardAds::AdMobRewardAds(AdMobNetworkManager* owner, std::string unit, std::string platform)
    : AdMobFullScreenAds(owner, AdFormat::Reward, std::move(unit), std::move(platform)) {
    LoadAds();
}

bool AdMobRewardAds::ShowAds(AdAction callback, AdAction rewardAction, const std::string& adsPosition) {
    if (adStatus != AdsStatus::READY) return false;
    // Stored only after the READY check, so a refused show leaves an earlier show's reward
    // callback in place.
    rewardCallback = std::move(rewardAction);
    placement = adsPosition;
    return BeginShow(std::move(callback), adsPosition, "_admob", false);
}

void AdMobRewardAds::OnUserEarnedReward() {
    // A reward that comes after the close is still this show's: the callback waits for it.
    if (!rewardCallback) return;
    AdSlotTools::RunGuarded(rewardCallback, "AdMobNetworkManager", "a reward callback");
    // A late reward still reports the right place, because position changes only when the next
    // show begins.
    InAppAdvertisingEvent::RaiseEarnReward({"", adPlatform, "", "", position});
}

// Also forgets the reward callback, so a reward arriving after the drop finds nothing to run.
void AdMobRewardAds::Drop() {
    AdMobFullScreenAds::Drop();
    rewardCallback = nullptr;
}

// ---- banner -------------------------------------------------------------------------------------

AdMobBannerAds::AdMobBannerAds(AdMobNetworkManager* owner, std::string id, int priority, std::string platform)
    : AdId(std::move(id)), bannerPriority(priority), adPlatform(std::move(platform)), _owner(owner), _sdk(owner ? owner->sdk : nullptr) {
    // Creation waits, and OnBanner looks the banner up through the adapter, which has to hold this
    // object by the time the delay ends.
    OnBanner(CREATE_DELAY, "CreateBannerView", [](AdMobBannerAds& b) { b.CreateBannerView(); });
}

// The banner's counterpart of OnSlot: work runs only if the adapter still exists and holds a
// banner at that moment.
void AdMobBannerAds::OnBanner(float delay, const char* name, std::function<void(AdMobBannerAds&)> work) const {
    const engine::Ref<AdMobNetworkManager> owner = _owner;
    AdMainThreadScheduler::RunOnMainThread(
        [owner, work = std::move(work)] {
            if (AdMobNetworkManager* adapter = owner.get(); adapter && adapter->bannerAds) work(*adapter->bannerAds);
        },
        delay, name);
}

void AdMobBannerAds::CreateBannerView() {
    IAAController* controller = IAAController::instance();
    // Without a controller, or with a configuration that asks for no banner, no view is made and
    // the later banner calls find nothing to load, show or hide.
    if (!controller || !controller->baseConfig || !controller->baseConfig->IsInitializationBanner()) return;
    if (!_sdk || bannerInstance) return;
    bannerInstance = _sdk->CreateBannerView(AdId);
    const engine::Ref<AdMobNetworkManager> owner = _owner;
    auto post = [owner](const char* name, std::function<void(AdMobBannerAds&)> work) {
        AdMainThreadScheduler::RunOnMainThread(
            [owner, work = std::move(work)] {
                if (AdMobNetworkManager* adapter = owner.get(); adapter && adapter->bannerAds) work(*adapter->bannerAds);
            },
            0, name);
    };
    // The handlers are attached before the first LoadAds below, so even an immediate answer is
    // heard.
    bannerInstance->events.loaded = [post] { post("OnBannerAdLoaded", [](AdMobBannerAds& b) { b.OnBannerLoaded(); }); };
    bannerInstance->events.loadFailed = [post](const std::string& e) {
        post("OnBannerAdLoadFailed", [e](AdMobBannerAds& b) { b.OnBannerLoadFailed(e); });
    };
    bannerInstance->events.clicked = [post] { post("OnBannerClicked", [](AdMobBannerAds& b) { b.OnBannerClicked(); }); };
    const std::string unit = AdId;
    bannerInstance->events.paid = [unit](const platform::AdValue& value) {
        AdMainThreadScheduler::RunOnMainThread([unit, value] { RaiseRevenue(AdFormat::Banner, value, unit, "banner"); }, 0, "OnBannerPaid");
    };
    adStatus = AdsStatus::WAIT_LOADING;
    LoadAds();
    // Only priority 0 asks to be shown as soon as its view exists; other priorities wait for a
    // ShowBanner call with their number.
    if (bannerPriority == 0) IAAController::ShowBanner(0);
}

// Unlike a full-screen slot, a reload goes into the same view, so nothing is destroyed first.
// Offline it waits for the policy's interval, as the full-screen slots do.
void AdMobBannerAds::LoadAds() {
    if (adStatus == AdsStatus::LOADING || adStatus == AdsStatus::READY) return;
    if (AdSlotTools::Offline()) {
        adStatus = AdsStatus::LOAD_FAILED;
        DelayLoadAds(IAAController::GetTimeRequestInternet());
        return;
    }
    if (!bannerInstance) return;
    adStatus = AdsStatus::LOADING;
    InAppAdvertisingEvent::RaiseLoadingAds({"banner", adPlatform, "", "", ""});
    std::map<std::string, std::string> extras;
    // The collapsible form is requested for every system language except Vietnamese, which gets a
    // plain banner.
    if (platform::Language::systemLanguage() != platform::SystemLanguage::Vietnamese) extras["collapsible"] = "bottom";
    bannerInstance->LoadAd(extras);
}

void AdMobBannerAds::DelayLoadAds(float time) {
    if (adStatus == AdsStatus::LOADING) return;
    adStatus = AdsStatus::WAIT_LOADING;
    const int ticket = ++_pendingLoad;
    OnBanner(time, "LoadAds", [ticket](AdMobBannerAds& b) {
        // A later DelayLoadAds or a DestroyInstance raises _pendingLoad, which makes this timer
        // stale.
        if (b._pendingLoad == ticket) b.LoadAds();
    });
}

// A banner has no show step of its own to report, so each load raises both the loaded and the
// display event.
void AdMobBannerAds::OnBannerLoaded() {
    adStatus = AdsStatus::READY;
    ++loadingTime;
    InAppAdvertisingEvent::RaiseAdsLoaded({"banner", adPlatform, "", "", ""});
    InAppAdvertisingEvent::RaiseAdsDisplay({"banner", adPlatform, "", "", ""});
}

// Leaves LOADING, so a later LoadAds is let through again; as with a success, both the load and
// the display are reported.
void AdMobBannerAds::OnBannerLoadFailed(const std::string& error) {
    adStatus = AdsStatus::LOAD_FAILED;
    InAppAdvertisingEvent::RaiseAdsFailToLoad({"banner", adPlatform, "", error});
    InAppAdvertisingEvent::RaiseAdsDisplayFail({"banner", adPlatform, "", "", "", error, ""});
}

void AdMobBannerAds::OnBannerClicked() {
    InAppAdvertisingEvent::RaiseAdsClick({"banner", adPlatform, "", "", ""});
    if (IAAController* controller = IAAController::instance()) controller->ignoreAdsReturn = true;
}

// Shows the view only for its own priority and hides it for any other. A banner of priority 1
// returns true for 1, but hides and returns false for 0. False also comes back while no view
// exists.
bool AdMobBannerAds::ShowBanner(int priority) {
    if (!bannerInstance) return false;
    if (priority == bannerPriority) {
        bannerInstance->Show();
        return true;
    }
    bannerInstance->Hide();
    return false;
}

void AdMobBannerAds::HideBanner() {
    if (bannerInstance) bannerInstance->Hide();
}

// Releases the view but not this object; raising _pendingLoad cancels a load still waiting, and
// NONE allows a fresh start.
void AdMobBannerAds::DestroyInstance() {
    if (bannerInstance) bannerInstance->Destroy();
    bannerInstance.reset();
    adStatus = AdsStatus::NONE;
    ++_pendingLoad;
}

}  // namespace InAppAdvertising
