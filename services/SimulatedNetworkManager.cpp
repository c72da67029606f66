/*
 * Loads and shows app-open, interstitial and reward ads through sdk, with one Slot per format
 * holding its status, retry count and pending callbacks. Initialization leads to CreateSlots,
 * which starts LoadAds; OnLoaded marks a slot READY or schedules a retry; Show goes through
 * IAAController to HandleShowAds, and OnClosed schedules the next load. SDK callbacks are moved to
 * the main thread, carry the format instead of a Slot pointer and look the slot up again.
 * Initialization leads to slots only when sdk is set, so methods that find a slot use sdk without
 * a check.
 */
#include "services/SimulatedNetworkManager.h"

#include "engine/core/Debug.h"
#include "platform/network/Reachability.h"
#include "services/AdMainThreadScheduler.h"
#include "services/IAAController.h"
#include "services/IAATableGUI.h"
#include "services/InAppAdvertisingEvent.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace InAppAdvertising {

namespace {

const char* FormatText(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return "app_open";
        case AdFormat::Interstitial: return "inter";
        case AdFormat::Reward: return "reward_video";
        case AdFormat::Banner: return "banner";
    }
    return "";
}

// The action is moved to a local and the caller's variable cleared before the call, so it cannot
// run twice, and a new callback stored in the same variable while it runs is not erased
// afterwards. An exception is logged and goes no further; an empty action does nothing.
void RunDropping(AdAction& action, const char* what) {
    AdAction run = std::move(action);
    action = nullptr;
    if (!run) return;
    try {
        run();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[SimulatedNetworkManager] ") + what + " failed: " + e.what());
    } catch (...) {
        engine::Debug::LogError(std::string("[SimulatedNetworkManager] ") + what + " failed.");
    }
}

}  // namespace

// Null means that the format is a banner, is switched off, has no ad id or has not been set up
// yet, so callers must test the result.
SimulatedNetworkManager::Slot* SimulatedNetworkManager::SlotOf(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return _appOpen.get();
        case AdFormat::Interstitial: return _interstitial.get();
        case AdFormat::Reward: return _reward.get();
        default: return nullptr;
    }
}

// The cast only reuses SlotOf, which changes nothing, and the return type makes the slot const
// again.
const SimulatedNetworkManager::Slot* SimulatedNetworkManager::slot(AdFormat format) const {
    return const_cast<SimulatedNetworkManager*>(this)->SlotOf(format);
}

void SimulatedNetworkManager::Initialization() {
    if (isInitialization) return;
    // Set before the sdk check, so a later call returns at once and does not repeat the warning.
    isInitialization = true;
    if (!sdk) {
        engine::Debug::LogWarning("[SimulatedNetworkManager] " + adPlatform + " has no SDK; no ads.");
        return;
    }
    engine::Ref<SimulatedNetworkManager> self(this);
    sdk->Initialize([self] {
        AdMainThreadScheduler::RunOnMainThread(
            [self] {
                if (self) self->CreateSlots();
            },
            0, "InitializationComplete");
    });
}

void SimulatedNetworkManager::CreateSlots() {
    auto make = [this](AdFormat format, bool use, const std::string& id, bool shield) -> std::unique_ptr<Slot> {
        if (!use || id.empty()) return nullptr;
        auto s = std::make_unique<Slot>();
        s->format = format;
        s->formatText = FormatText(format);
        s->adId = id;
        s->withShield = shield;
        return s;
    };
    _appOpen = make(AdFormat::AppOpen, useAppOpenAds, m_AdIdOpenApp, false);
    _interstitial = make(AdFormat::Interstitial, useInterstitialAds, m_AdIdInterstitial, true);
    _reward = make(AdFormat::Reward, useRewardsAds, m_AdIdRewarded, false);
    for (AdFormat f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Reward})
        if (SlotOf(f)) LoadAds(f);
}

void SimulatedNetworkManager::LoadAds(AdFormat format) {
    Slot* s = SlotOf(format);
    if (!s) return;
    // Counts calls, including those that return just below, so the number shown by FillGUIContent
    // can exceed the number of SDK requests.
    ++s->loadingTime;
    if (s->adStatus == AdsStatus::LOADING || s->adStatus == AdsStatus::READY) return;
    if (platform::Reachability::Current() == platform::NetworkReachability::NotReachable) {
        s->adStatus = AdsStatus::LOAD_FAILED;
        // Being offline does not raise retryAttempt, so the growing delay in OnLoaded is
        // unaffected.
        DelayLoadAds(format, IAAController::GetTimeRequestInternet());
        return;
    }
    s->adStatus = AdsStatus::LOADING;
    InAppAdvertisingEvent::RaiseLoadingAds({s->formatText, adPlatform, "", "", ""});
    engine::Ref<SimulatedNetworkManager> self(this);
    sdk->Load(s->adId, [self, format](const platform::SimulatedAdNetwork::LoadResult& result) {
        AdMainThreadScheduler::RunOnMainThread(
            [self, format, result] {
                if (self) self->OnLoaded(format, result);
            },
            0, "OnAdLoaded");
    });
}

void SimulatedNetworkManager::DelayLoadAds(AdFormat format, float time) {
    Slot* s = SlotOf(format);
    // A slot in LOADING is left alone, because its answer in OnLoaded decides what comes next.
    // Otherwise the status becomes WAIT_LOADING, from which LoadAds may start a request.
    if (!s || s->adStatus == AdsStatus::LOADING) return;
    s->adStatus = AdsStatus::WAIT_LOADING;
    engine::Ref<SimulatedNetworkManager> self(this);
    AdMainThreadScheduler::RunOnMainThread(
        [self, format] {
            if (self) self->LoadAds(format);
        },
        time, "LoadAds");
}

void SimulatedNetworkManager::OnLoaded(AdFormat format, const platform::SimulatedAdNetwork::LoadResult& result) {
    Slot* s = SlotOf(format);
    if (!s) return;
    if (result.filled) {
        s->retryAttempt = 0;
        s->adStatus = AdsStatus::READY;
        InAppAdvertisingEvent::RaiseAdsLoaded({s->formatText, adPlatform, result.source, s->adId, ""});
        return;
    }
    // The status must leave LOADING before DelayLoadAds is called, which would otherwise return
    // without scheduling the retry.
    s->adStatus = AdsStatus::LOAD_FAILED;
    s->retryAttempt += 1;
    // The delay doubles with each failure in a row, 2, 4, 8, 16, 32, 64, and stays at 64 from the
    // sixth on; a filled load resets the count, so the next failure waits 2 again.
    DelayLoadAds(format, std::pow(2.0f, static_cast<float>(std::min(6, s->retryAttempt))));
    InAppAdvertisingEvent::RaiseAdsFailToLoad({s->formatText, adPlatform, "", result.error});
}

bool SimulatedNetworkManager::IsAdsShowing() {
    for (AdFormat f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Reward})
        if (const Slot* s = SlotOf(f); s && s->adStatus == AdsStatus::SHOWING) return true;
    return false;
}

// True means that the show has been started, not that the ad was seen. On false neither callback
// is kept or run, so the caller must carry on by itself.
bool SimulatedNetworkManager::Show(AdFormat format, AdAction callback, AdAction reward, const std::string& adsPosition) {
    Slot* s = SlotOf(format);
    if (!s) return false;
    if (s->adStatus != AdsStatus::READY) {
        Tracking(s->formatText, adsPosition);
        return false;
    }
    s->callbackOnShowAds = std::move(callback);
    s->rewardCallback = std::move(reward);
    // Set before OpenAds, so HandleShowAds passes its status test even if the handler runs at
    // once, and a second Show finds the slot no longer READY.
    s->adStatus = AdsStatus::SHOWING;
    s->position = adsPosition;
    engine::Ref<SimulatedNetworkManager> self(this);
    AdAction handle = [self, format] {
        if (self) self->HandleShowAds(format);
    };
    if (s->withShield) IAAController::OpenAds(std::move(handle));
    else IAAController::OpenAdsNoShield(std::move(handle));
    return true;
}

bool SimulatedNetworkManager::ShowAppOpenAds(AdAction callback, const std::string& adsPosition) {
    return Show(AdFormat::AppOpen, std::move(callback), nullptr, adsPosition);
}
bool SimulatedNetworkManager::ShowInterstitialAds(AdAction callback, const std::string& adsPosition) {
    return Show(AdFormat::Interstitial, std::move(callback), nullptr, adsPosition);
}
bool SimulatedNetworkManager::ShowRewardsAds(AdAction callback, AdAction reward, const std::string& adsPosition) {
    return Show(AdFormat::Reward, std::move(callback), std::move(reward), adsPosition);
}

void SimulatedNetworkManager::HandleShowAds(AdFormat format) {
    Slot* s = SlotOf(format);
    if (!s || s->adStatus != AdsStatus::SHOWING) return;
    engine::Ref<SimulatedNetworkManager> self(this);
    auto post = [self, format](bool failed, std::string error, const char* name) {
        AdMainThreadScheduler::RunOnMainThread(
            [self, format, failed, error] {
                if (self) self->OnClosed(format, failed, error);
            },
            0, name);
    };
    platform::SimulatedAdNetwork::ShowCallbacks callbacks;
    callbacks.closed = [post] { post(false, "", "OnAdHidden"); };
    callbacks.failed = [post](const std::string& error) { post(true, error, "OnAdDisplayFailed"); };
    // The reward is posted with a delay of 0.05 and a close with 0, so OnClosed may run first; it
    // leaves rewardCallback and position in the slot for OnReward.
    if (format == AdFormat::Reward)
        callbacks.rewarded = [self, format] {
            AdMainThreadScheduler::RunOnMainThread(
                [self, format] {
                    if (self) self->OnReward(format);
                },
                0.05f, "Reward");
        };
    sdk->Show(s->adId, std::move(callbacks));
}

void SimulatedNetworkManager::OnClosed(AdFormat format, bool failed, const std::string& error) {
    Slot* s = SlotOf(format);
    if (!s) return;
    s->adStatus = failed ? AdsStatus::FAILED_TO_DISPLAY : AdsStatus::HIDING;
    DelayLoadAds(format, 1);
    // Taken out of the slot before HideAds, so a show started from there can store a new callback.
    // It is handed over after a failed display too, so it tells the caller that the ad is over,
    // not that it was watched.
    AdAction callback = std::move(s->callbackOnShowAds);
    s->callbackOnShowAds = nullptr;
    IAAController::HideAds([callback]() mutable { RunDropping(callback, "a close callback"); });
    if (failed) {
        InAppAdvertisingEvent::RaiseAdsDisplayFail({s->formatText, adPlatform, sdk->name(), s->adId, "", error, s->position});
        IAATableGUI::LogError(adPlatform + " " + s->formatText + " failed to display: " + error);
    } else {
        InAppAdvertisingEvent::RaiseAdsDisplay({s->formatText, adPlatform, sdk->name(), s->adId, s->position});
    }
}

void SimulatedNetworkManager::OnReward(AdFormat format) {
    Slot* s = SlotOf(format);
    if (!s) return;
    // RunDropping accepts an empty callback and catches what a callback throws, so the event below
    // is raised either way.
    RunDropping(s->rewardCallback, "a reward callback");
    InAppAdvertisingEvent::RaiseEarnReward({"", adPlatform, "", "", s->position});
}

// The policy never creates a banner.
bool SimulatedNetworkManager::ShowBanner(int) { return false; }
void SimulatedNetworkManager::HideBanner() {}
void SimulatedNetworkManager::LoadAdsBidFloor() {}

void SimulatedNetworkManager::FillGUIContent(LabelGrid& labelContent, int rowIndex) {
    // The negative test comes first, since the cast would turn -1 into a huge index.
    if (rowIndex < 0 || static_cast<std::size_t>(rowIndex) >= labelContent.size()) return;
    auto& row = labelContent[static_cast<std::size_t>(rowIndex)];
    row[0] = adPlatform;
    const AdFormat formats[] = {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Reward};
    for (int i = 0; i < 3; ++i) {
        const Slot* s = SlotOf(formats[i]);
        // Cell 0 holds the platform, so the formats fill cells 1 to 3 and a row needs at least
        // five cells. A cell joins status, masked ad unit and load count, as in status-unit [3]; a
        // format without a slot gets an empty text.
        row[static_cast<std::size_t>(i + 1)] =
            s ? std::string(ToString(s->adStatus)) + "-" + IAATableGUI::MaskAdUnit(s->adId) + " [" + std::to_string(s->loadingTime) + "]" : "";
    }
    row[4] = "";
}

}  // namespace InAppAdvertising
