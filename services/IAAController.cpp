/*
 * Decides when the ad networks start, which of them is offered an ad and how the game goes on
 * after a full-screen one. A priority table orders the networks for each format, and the first to
 * accept a full-screen ad takes it. That ad leaves a CloseGuard in _pendingClose; its close runs
 * the game's callback once, and Update steps in if the close does not come. Awake has to run
 * first, since it sets the instance and builds the table. The networks then start when consent
 * allows it, or at once where none is required.
 */
#include "services/IAAController.h"

#include "engine/core/Debug.h"
#include "engine/time/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Settings.h"
#include "platform/toast/Toast.h"
#include "services/AdMainThreadScheduler.h"
#include "services/IAATableGUI.h"
#include "services/InAppAdvertisingEvent.h"

#include <cmath>
#include <exception>

namespace InAppAdvertising {

namespace {
// Set in Awake and cleared in OnDestroy or ResetForNewRun. Outside that span instance() gives
// null, which the static functions have to check.
engine::Ref<IAAController> g_instance;

// Real time rather than scaled game time, so pausing the game does not stop the ad timers.
float Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

// Shared by the controller and the close function handed to the networks. done lets the callback
// run once, whether the ad's close or HealLostClose gets there first; takenAt is where showTimeout
// starts counting.
struct IAAController::CloseGuard {
    AdAction callback;
    bool done = false;
    float takenAt = 0;
};

IAAController* IAAController::instance() { return g_instance.get(); }

// These statics outlive the controller object. With isInitialization left true, the next run's
// controller would return early and not start its networks.
void IAAController::ResetForNewRun() {
    g_instance.reset();
    consent.reset();
    needInitializationConsent = false;
    isInitialization = false;
    DoneInitMAX = false;
    DoneLoadAdsBidFloor = false;
}

// ---- start-up ----

void IAAController::Awake() {
    // A second controller removes itself before it touches shared state, so the first keeps its
    // table and its pending ad.
    if (g_instance && g_instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    g_instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // Has to precede ValidateTable, which sizes the table by it.
    totalNetworkActive = static_cast<int>(networks.size());
    const double timeout = platform::Settings::GetDouble("ads.showTimeoutSeconds", showTimeout);
    // Zero would make Update give up on an ad in its first frame, and with NaN or infinity the
    // timeout would not come at all, so such settings leave the default in place.
    if (std::isfinite(timeout) && timeout > 0) showTimeout = static_cast<float>(timeout);
    ValidateTable();
    if (baseConfig) baseConfig->OnBeforeDrawDebugGUI([this] { AddGUI(); }, [this] { RemoveGUI(); });
    else engine::Debug::LogWarning("[IAAController] no ad policy asset: full-screen ads are off.");
    if (drawDebugGUI || platform::PlayerPrefs::GetInt("DrawDebugAds", 0) != 0) AddGUI();
}

// Fills _table from the configured list. A value from 0 to n - 1 names a network that is on; the
// same value minus ACTIVE_NUMBER names it switched off. With three networks, 2 is network 2 on and
// 2 - ACTIVE_NUMBER is network 2 off. Anything else, or a null network, stays NO_ENTRY.
void IAAController::ValidateTable() {
    const int n = totalNetworkActive;
    // One row of n cells for each of the four formats, so three networks give 12 cells.
    _table.assign(static_cast<std::size_t>(4 * n), NO_ENTRY);
    if (activeNetwork.size() != static_cast<std::size_t>(4 * n))
        engine::Debug::LogWarning("[IAAController] the priority table has " + std::to_string(activeNetwork.size()) +
                                  " entries for " + std::to_string(n) + " networks; missing entries are skipped.");
    // Both bounds are needed: a short list leaves the remaining cells at NO_ENTRY, and the surplus
    // of a long one is ignored.
    for (std::size_t i = 0; i < activeNetwork.size() && i < _table.size(); ++i) {
        const int v = activeNetwork[i];
        const bool on = v >= 0 && v < n;
        const bool off = v < 0 && v >= -ACTIVE_NUMBER && v < n - ACTIVE_NUMBER;
        const int network = on ? v : v + ACTIVE_NUMBER;
        // The index is meaningful just when on or off holds, so that test has to stand before the
        // lookup.
        if ((on || off) && networks[static_cast<std::size_t>(network)]) {
            _table[i] = v;
        } else {
            engine::Debug::LogWarning("[IAAController] priority entry " + std::to_string(i) + " (" + std::to_string(v) +
                                      ") names no network; skipped.");
        }
    }
}

// Rows lie one after another: with three networks, position 1 of the format numbered 2 is cell 2 *
// 3 + 1 = 7. Before Awake the table is empty and the answer is NO_ENTRY.
int IAAController::Entry(AdFormat block, int position) const {
    const std::size_t i = static_cast<std::size_t>(static_cast<int>(block) * totalNetworkActive + position);
    return i < _table.size() ? _table[i] : NO_ENTRY;
}

void IAAController::Start() {
    if (initializationOnStart) InternalInitialization();
}

void IAAController::Initialization() {
    IAAController* self = instance();
    // Returning once a start has been made keeps the two Done flags below from being wiped under
    // running networks.
    if (!self || isInitialization) return;
    DoneInitMAX = false;
    DoneLoadAdsBidFloor = false;
    self->InternalInitialization();
}

void IAAController::InternalInitialization() {
    // Both the start-on-start path and the ad manager's call lead here; the networks start once.
    if (isInitialization) return;
    // Set when the start is requested, not when it is finished: the networks may still be waiting
    // for consent while this is true.
    isInitialization = true;
    const int n = totalNetworkActive;
    for (int block = 0; block < 4; ++block) {
        for (int i = 0; i < n; ++i) {
            const int v = Entry(static_cast<AdFormat>(block), i);
            // An empty cell leaves the network's switches as they were.
            if (v == NO_ENTRY) continue;
            const bool on = v >= 0;
            // Adding ACTIVE_NUMBER turns a switched-off entry back into the network's index, so
            // that its switch can be cleared.
            AdsNetworkManager* network = networks[static_cast<std::size_t>(on ? v : v + ACTIVE_NUMBER)].get();
            if (!network) continue;
            switch (static_cast<AdFormat>(block)) {
                case AdFormat::AppOpen: network->useAppOpenAds = on; break;
                case AdFormat::Interstitial: network->useInterstitialAds = on; break;
                case AdFormat::Reward: network->useRewardsAds = on; break;
                // The place in the row becomes the priority, 0 for the first; -1 marks a network
                // that shows no banners.
                case AdFormat::Banner: network->bannerPriority = on ? i : -1; break;
            }
        }
    }
    const bool consentRequired = platform::Settings::GetBool("ads.consent.required", true);
    // A registered flow decides alone through CanRequestAds. The setting counts just when there is
    // no flow.
    if (consent ? consent->CanRequestAds() : !consentRequired) {
        InitializationNetwork();
    } else if (consent) {
        engine::Ref<IAAController> self(this);
        consent->HookCallback([self] {
            // The answer may come much later, so the reference is tested before use.
            if (self) self->InitializationNetwork();
        });
    } else {
        // No consent flow yet: the networks wait for the one that registers.
        _waitingForConsent = true;
        engine::Debug::Log("[IAAController] ad networks wait for consent.");
    }
}

void IAAController::InitializationNetwork() {
    _waitingForConsent = false;
    for (auto& network : networks)
        if (network) network->Initialization();
    // From here on ad calls no longer prompt the flow, as both the pointer and the flag are
    // cleared.
    consent.reset();
    needInitializationConsent = false;
}

void IAAController::RegisterConsent(std::shared_ptr<IConsent> flow) {
    if (!flow) return;
    // Stored before the flow starts. If the flow starts the networks right away,
    // InitializationNetwork clears this again; storing it afterwards would bring a finished flow
    // back.
    consent = flow;
    needInitializationConsent = true;
    IAAController* self = instance();
    // A controller that has not asked yet needs no hook here: InternalInitialization will find the
    // stored flow and hook it.
    if (self && self->_waitingForConsent) {
        engine::Ref<IAAController> ref(self);
        flow->HookCallback([ref] {
            if (ref) ref->InitializationNetwork();
        });
    }
    // Comes after the hook, so an answer given inside this call already has a listener.
    flow->Initialization();
}

void IAAController::InitializationConsentIfNeed() {
    // Once per request: the flow itself decides whether to ask the player again.
    // The flow may start the networks, which drops the controller's hold on it: keep it alive here.
    if (std::shared_ptr<IConsent> flow = consent; needInitializationConsent && flow) flow->Initialization();
}

// ---- policy answers ----

bool IAAController::AskAsset(bool (BaseInAppAdvertisingConfig::*question)(), const char* name) {
    IAAController* self = instance();
    // No controller or no policy counts as false, while a policy that throws counts as true: a
    // failing question does not turn ads or banners off.
    if (!self || !self->baseConfig) return false;
    try {
        return (self->baseConfig.get()->*question)();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("[IAAController] ") + name + " failed (" + e.what() + "); counted as true.");
        return true;
    } catch (...) {
        return true;
    }
}

bool IAAController::IsEnableAds() { return AskAsset(&BaseInAppAdvertisingConfig::IsEnableAds, "IsEnableAds"); }
bool IAAController::IsCanShowBanner() { return AskAsset(&BaseInAppAdvertisingConfig::IsCanShowBanner, "IsCanShowBanner"); }

// Asks the policy directly, so an exception reaches the caller, unlike with AskAsset.
bool IAAController::CheckSwapIdBidFloor() {
    IAAController* self = instance();
    return self && self->baseConfig && self->baseConfig->CheckSwapIdBidFloor();
}

// Without a controller or a policy the answer is 15 seconds.
float IAAController::GetTimeRequestInternet() {
    IAAController* self = instance();
    return self && self->baseConfig ? self->baseConfig->GetTimeRequestInternet() : 15.0f;
}

std::string IAAController::GetAdFormatString(AdFormat format) {
    IAAController* self = instance();
    if (!self) return {};
    switch (format) {
        case AdFormat::AppOpen: return self->adFormatAppOpen;
        case AdFormat::Interstitial: return self->adFormatInterstitial;
        case AdFormat::Reward: return self->adFormatReward;
        case AdFormat::Banner: return self->adFormatBanner;
    }
    return {};
}

// ---- full-screen ads ----

bool IAAController::IsAdsShowing() {
    IAAController* self = instance();
    if (!self) return false;
    for (auto it = self->networks.rbegin(); it != self->networks.rend(); ++it)
        if (*it && (*it)->IsAdsShowing()) return true;
    return false;
}

// A pending close counts as busy even while no network reports an ad, which covers the time before
// it appears and after it vanishes. _staleShowing disregards a network that still reports an ad
// after the timeout.
bool IAAController::FullScreenBusy() { return _pendingClose || (!_staleShowing && IsAdsShowing()); }

// Wraps the game's callback for the networks. Copies of the returned function share one guard, so
// the callback runs once however often a close is reported.
AdAction IAAController::GuardClose(AdAction callback) {
    auto guard = std::make_shared<CloseGuard>();
    guard->callback = std::move(callback);
    guard->takenAt = Now();
    _pendingClose = guard;
    // -1 means that no quiet time is being measured.
    _quietSince = -1;
    engine::Ref<IAAController> self(this);
    return [guard, self] {
        if (guard->done) return;
        // Marked before the callback runs, so a close reported from inside it returns at once.
        guard->done = true;
        // A late close of an earlier ad must not clear the guard of the one that is up now.
        if (self && self->_pendingClose == guard) self->_pendingClose.reset();
        AdAction callback = std::move(guard->callback);
        if (callback) callback();
    };
}

// Offers the ad to the networks in table order and returns true when one takes it. On false the
// callback has not been used, and the caller runs it.
bool IAAController::OfferFullScreen(AdFormat block, const AdAction& callback, const std::string& adsPosition, bool ignoreAdsInterval) {
    // After a close at 100 s with a 30 s interval the next time is 130, so a request at 120 is
    // refused. ignoreAdsInterval lets it through, but not while another ad is busy.
    if (!IsEnableAds() || !(Now() >= nextTimeShowAds || (ignoreAdsInterval && !FullScreenBusy()))) return false;
    // Made before the networks are asked, so a close reported inside the show call is covered too.
    AdAction guarded = GuardClose(callback);
    for (int i = 0; i < totalNetworkActive; ++i) {
        const int v = Entry(block, i);
        if (v < 0) continue;
        AdsNetworkManager* network = networks[static_cast<std::size_t>(v)].get();
        if (!network) continue;
        const bool taken = block == AdFormat::AppOpen ? network->ShowAppOpenAds(guarded, adsPosition)
                                                      : network->ShowInterstitialAds(guarded, adsPosition);
        if (taken) {
            // Replaces the next permitted time until DelayShowAdInterstitial sets a real one.
            nextTimeShowAds = SHOWING;
            return true;
        }
    }
    // No network took the ad, so the guard is dropped without running its copy of the callback.
    _pendingClose.reset();
    return false;
}

// The callback runs either way: at the ad's end if one is shown, otherwise before this returns.
// Callers can therefore continue the game from it.
void IAAController::ShowInterstitialAds(AdAction callback, const std::string& adsPosition, bool ignoreAdsInterval) {
    InitializationConsentIfNeed();
    IAAController* self = instance();
    if (self && self->OfferFullScreen(AdFormat::Interstitial, callback, adsPosition, ignoreAdsInterval)) return;
    if (callback) callback();
}

void IAAController::ShowAppOpenAds(AdAction callback, const std::string& adsPosition, bool ignoreAdsInterval) {
    InitializationConsentIfNeed();
    IAAController* self = instance();
    if (self && self->OfferFullScreen(AdFormat::AppOpen, callback, adsPosition, ignoreAdsInterval)) return;
    if (callback) callback();
}

void IAAController::ShowRewardAds(AdAction callback, AdAction reward, const std::string& adsPosition) {
    InitializationConsentIfNeed();
    IAAController* self = instance();
    // No time check for rewarded ads, but never one over an ad that is up.
    if (self && !self->FullScreenBusy()) {
        // The guard covers the close alone. reward goes to the network as it is, and the path
        // without an ad does not run it.
        AdAction guarded = self->GuardClose(callback);
        for (int i = 0; i < self->totalNetworkActive; ++i) {
            const int v = self->Entry(AdFormat::Reward, i);
            if (v < 0) continue;
            AdsNetworkManager* network = self->networks[static_cast<std::size_t>(v)].get();
            if (network && network->ShowRewardsAds(guarded, reward, adsPosition)) {
                self->nextTimeShowAds = SHOWING;
                return;
            }
        }
        self->_pendingClose.reset();
    }
    // Reached when another ad is busy, when no network accepts and when there is no controller.
    Message("广告加载中...");
    if (callback) callback();
}

// Ends a show whose close did not come: restarts the interval, lowers the shield and runs the
// game's callback.
void IAAController::HealLostClose() {
    // Taken out of the member first, so an ad started by the callback can set a guard of its own
    // that stays.
    std::shared_ptr<CloseGuard> guard = std::move(_pendingClose);
    _pendingClose.reset();
    if (!guard || guard->done) return;
    engine::Debug::LogWarning("[IAAController] a full-screen ad never reported its end; the game goes on.");
    DelayShowAdInterstitial();
    HideLoadingShield();
    // A real close that arrives later finds this set and does nothing.
    guard->done = true;
    AdAction callback = std::move(guard->callback);
    if (callback) {
        // This runs from Update, so a failing callback is logged here and does not break the
        // frame.
        try {
            callback();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("[IAAController] a close callback failed: ") + e.what());
        }
    }
}

// Watches a pending close with two clocks: showTimeout counts from the request, and
// LOST_CLOSE_GRACE from the moment no ad is reported and no hide is queued.
void IAAController::Update() {
    if (!_pendingClose) {
        // The network has stopped reporting the old ad, so its answers count again.
        if (_staleShowing && !IsAdsShowing()) _staleShowing = false;
        return;
    }
    const float now = Now();
    if (now - _pendingClose->takenAt >= showTimeout) {
        // Recorded before healing, because a network stuck on showing would otherwise keep
        // FullScreenBusy true and block later ads.
        _staleShowing = IsAdsShowing();
        HealLostClose();
        return;
    }
    // A queued hide step still brings the close, so the quiet time starts over.
    if (IsAdsShowing() || _hidesInFlight > 0) {
        _quietSince = -1;
        return;
    }
    // The first quiet frame just notes the time. If that is 50, healing comes in the first frame
    // where now - 50 reaches LOST_CLOSE_GRACE.
    if (_quietSince < 0) _quietSince = now;
    else if (now - _quietSince >= LOST_CLOSE_GRACE) HealLostClose();
}

// ---- shield and timing ----

void IAAController::ShowLoadingShield() {
    IAAController* self = instance();
    if (!self) return;
    // Kept even when no shield object is assigned, since HideAds chooses its path by this flag.
    self->_shieldActive = true;
    if (self->loadingAdsShield) self->loadingAdsShield->SetActive(true);
}

void IAAController::HideLoadingShield() {
    IAAController* self = instance();
    if (!self) return;
    self->_shieldActive = false;
    if (self->loadingAdsShield) self->loadingAdsShield->SetActive(false);
}

void IAAController::DelayShowAdInterstitial() {
    IAAController* self = instance();
    if (!self) return;
    // The interval, in seconds, when there is no policy to ask.
    float interval = 30;
    if (self->baseConfig) interval = self->baseConfig->InterstitialAdsIntervalTime();
    self->nextTimeShowAds = Now() + interval;
}

void IAAController::OpenAds(AdAction action) {
    // The shield goes up at once, ahead of the action, which may wait for delayShow.
    ShowLoadingShield();
    IAAController* self = instance();
    if (self && self->delayShow > 0) AdMainThreadScheduler::RunOnMainThread(std::move(action), self->delayShow, "OpenAds");
    else AdMainThreadScheduler::RunOnMainThread(std::move(action));
}

void IAAController::OpenAdsNoShield(AdAction action) { AdMainThreadScheduler::RunOnMainThread(std::move(action)); }

void IAAController::HideAdsAction() {
    DelayShowAdInterstitial();
    HideLoadingShield();
}

// Queues the end of an ad on the main thread. With the shield up, the interval restarts and the
// shield drops after the action; without it, the interval restarts right here.
void IAAController::HideAds(AdAction action) {
    IAAController* self = instance();
    if (!self) {
        if (action) action();
        return;
    }
    // Counted until the queued step runs, so Update does not take the wait for a lost close.
    ++self->_hidesInFlight;
    engine::Ref<IAAController> ref(self);
    auto done = [ref] {
        if (ref && ref->_hidesInFlight > 0) --ref->_hidesInFlight;
    };
    if (self->_shieldActive) {
        auto step = [action = std::move(action), done] {
            // Lowered before the action: if that threw first, the count would stay up and the
            // quiet time in Update would not start again.
            done();
            if (action) action();
            HideAdsAction();
        };
        if (self->delayHide > 0) AdMainThreadScheduler::RunOnMainThread(step, self->delayHide, "HideAds");
        else AdMainThreadScheduler::RunOnMainThread(step);
    } else {
        DelayShowAdInterstitial();
        AdMainThreadScheduler::RunOnMainThread([action = std::move(action), done] {
            done();
            if (action) action();
        });
    }
}

// ---- return to the app ----

void IAAController::IgnoreAdReturn() { ignoreAdsReturn = true; }
// Goes through instance(), so it has no effect while there is no controller.
void IAAController::IgnoreAdReturn2() {
    if (IAAController* self = instance()) self->ignoreAdsReturn = true;
}

void IAAController::OnApplicationPause(bool paused) {
    if (paused) return;
    engine::Ref<IAAController> self(this);
    // ShowAdsComeback makes its checks when the delay is over, so an ignore request made in the
    // meantime still counts.
    AdMainThreadScheduler::SingletonExecuteOnMainThread(
        [self] {
            if (self) self->ShowAdsComeback();
        },
        0.3f);
}

void IAAController::ShowAdsComeback() {
    if (ignoreAdsReturn) {
        // Used up by the return it suppresses; the next one may offer an ad again.
        ignoreAdsReturn = false;
        return;
    }
    // Coming back from a full-screen ad can itself look like a return to the app, and must not
    // bring up a second ad.
    if (FullScreenBusy()) return;
    ShowAppOpenAds(nullptr, "return_game", false);
}

// ---- banners ----

engine::Routine IAAController::BannerRoutine(bool show, int priority) {
    // Holds the latest wish. The check after the waiting compares against it, so an overtaken
    // routine ends without touching a banner.
    tempShowBanner = show;
    co_await engine::WaitForNextFrame();
    while (!IsCanShowBanner()) co_await engine::WaitForNextFrame();
    if (tempShowBanner != show) co_return;
    // Hiding is announced once, before the networks act; showing is announced for each network
    // that accepts.
    if (!show) InAppAdvertisingEvent::RaiseBannerChangeStatus(false);
    for (int i = 0; i < totalNetworkActive; ++i) {
        const int v = Entry(AdFormat::Banner, i);
        if (v < 0) continue;
        AdsNetworkManager* network = networks[static_cast<std::size_t>(v)].get();
        if (!network) continue;
        // Unlike full-screen ads, the loop does not stop at the first network: a hide reaches the
        // active ones in turn.
        if (!show) network->HideBanner();
        else if (network->ShowBanner(priority)) InAppAdvertisingEvent::RaiseBannerChangeStatus(true);
    }
}

void IAAController::ShowBanner(int priority) {
    InitializationConsentIfNeed();
    IAAController* self = instance();
    if (!self || !IsEnableAds()) return;
    // One banner routine at a time: the later request replaces the waiting one.
    self->StopCoroutine(self->_bannerRoutine);
    self->_bannerRoutine = self->StartCoroutine(self->BannerRoutine(true, priority));
}

void IAAController::HideBanner() {
    InitializationConsentIfNeed();
    IAAController* self = instance();
    // IsEnableAds is not asked here, so a banner can still be taken down after ads have been
    // turned off.
    if (!self) return;
    self->StopCoroutine(self->_bannerRoutine);
    self->_bannerRoutine = self->StartCoroutine(self->BannerRoutine(false, 0));
}

// ---- bid floor, messages, debug table ----

void IAAController::LoadAdsBidFloor() {
    InitializationConsentIfNeed();
    IAAController* self = instance();
    if (!self || !IsEnableAds()) return;
    // Follows the interstitial row and asks its active networks in turn, without stopping at the
    // first.
    for (int i = 0; i < self->totalNetworkActive; ++i) {
        const int v = self->Entry(AdFormat::Interstitial, i);
        if (v < 0) continue;
        if (AdsNetworkManager* network = self->networks[static_cast<std::size_t>(v)].get()) network->LoadAdsBidFloor();
    }
}

void IAAController::Message(const std::string& text) { platform::Toast::Show(text, 0); }

void IAAController::AddGUI() {
    // Both Awake and the policy's addGUI may ask for the table; the check keeps it to one.
    if (!GetComponent<IAATableGUI>()) gameObject()->AddComponent<IAATableGUI>();
}

void IAAController::RemoveGUI() {
    if (IAATableGUI* table = GetComponent<IAATableGUI>()) engine::Object::Destroy(table);
}

void IAAController::OnDestroy() {
    StopAllCoroutines();
    // A duplicate destroyed by Awake passes through here too, and must not clear the reference to
    // the real controller.
    if (g_instance.get() == this) g_instance.reset();
}

}  // namespace InAppAdvertising
