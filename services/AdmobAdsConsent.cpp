/*
 * Runs numbered consent checks against the platform's consent service and releases the hooked
 * network start when ads may be requested. Initialization starts a check, GatherConsent updates
 * the information and shows a form if needed, and EndCheck acts on the outcome. A timer set beside
 * each check clears `checking` if no answer comes. The hooked callback stays in place until a
 * check ends with permission, so a refused or unanswered check can be followed by another.
 */
#include "services/AdmobAdsConsent.h"

#include "engine/core/Debug.h"
#include "platform/consent/ConsentService.h"
#include "platform/network/Reachability.h"
#include "platform/settings/Settings.h"
#include "services/AdMainThreadScheduler.h"

#include <cmath>

namespace InAppAdvertising {

namespace {

float CheckTimeout() {
    const double v = platform::Settings::GetDouble("ads.consent.checkTimeoutSeconds", AdmobAdsConsent::DEFAULT_CHECK_TIMEOUT);
    if (!std::isfinite(v) || v <= 0) {
        engine::Debug::LogWarning("[AdmobAdsConsent] ads.consent.checkTimeoutSeconds is not a usable number of seconds.");
        return AdmobAdsConsent::DEFAULT_CHECK_TIMEOUT;
    }
    return static_cast<float>(v);
}

}  // namespace

bool AdmobAdsConsent::CanRequestAds() { return platform::ConsentService::Instance().CanRequestAds(); }

void AdmobAdsConsent::HookCallback(AdAction callback) { callbackIsAccepted = std::move(callback); }

void AdmobAdsConsent::Initialization() {
    // Offline, or with a check under way, the call does nothing and the hooked callback goes on
    // waiting.
    if (checking || platform::Reachability::Current() == platform::NetworkReachability::NotReachable) return;
    std::shared_ptr<AdmobAdsConsent> self = weak_from_this().lock();
    if (!self) {
        engine::Debug::LogError("[AdmobAdsConsent] a consent flow must be shared to check.");
        return;
    }
    // Set before the request, since an answer that came within the call would otherwise have its
    // reset in EndCheck overwritten.
    checking = true;
    const int check = ++_check;
    if (secondNetworkSdk) secondNetworkSdk->SetRaiseAdEventsOnMainThread(true);
    // The completion keeps the flow alive: the network start it runs may drop every other owner.
    auto done = std::make_shared<bool>(false);
    GatherConsent([self, check, done](const std::optional<std::string>&) {
        // The flag is shared by the copies of this completion, so a second answer to the same
        // check is ignored.
        if (*done) return;
        *done = true;
        self->EndCheck(check);
    });
    // The timer holds the flow weakly, so a pending time-out does not keep a dropped flow alive.
    const std::weak_ptr<AdmobAdsConsent> weak = self;
    AdMainThreadScheduler::RunOnMainThread(
        [weak, check] {
            std::shared_ptr<AdmobAdsConsent> flow = weak.lock();
            // The timer is not cancelled when a check ends, so it must recognise its own. If check
            // 1 was answered and check 2 is running, the timer of check 1 sees 2 != 1 and leaves
            // it alone.
            if (!flow || !flow->checking || flow->_check != check) return;
            engine::Debug::LogWarning("[AdmobAdsConsent] the consent service did not answer; the next ad request asks again.");
            // The number stays the same, so a late answer to this check still reaches EndCheck and
            // can release the network start.
            flow->checking = false;
        },
        CheckTimeout(), "ConsentCheckTimeout");
}

void AdmobAdsConsent::EndCheck(int check) {
    AdAction accepted;
    // The service's permission decides, not the error of the check: after a failed update the
    // start still runs if the service allows requests.
    if (CanRequestAds()) {
        if (firstNetworkSdk) firstNetworkSdk->SetHasUserConsent(true);
        // Taken out before it is called, so two checks that both end with permission run it once.
        accepted = std::move(callbackIsAccepted);
        callbackIsAccepted = nullptr;
    }
    // A late answer of an older check leaves a newer check running.
    if (check == _check) checking = false;
    // Runs last, when the state is settled: the callback may hook another one or start a new check
    // without this method undoing it.
    if (accepted) accepted();
}

void AdmobAdsConsent::GatherConsent(OnComplete onComplete) {
    platform::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = platform::Settings::GetBool("ads.consent.tagForUnderAgeOfConsent", false);
    request.debugGeographyEnabled = false;
    // Weak, because the service may hold these callbacks for long; whoever needs the flow alive
    // captures it in `onComplete`, as Initialization does.
    const std::weak_ptr<AdmobAdsConsent> weak = weak_from_this();
    auto complete = [weak, onComplete = std::move(onComplete)](const std::optional<std::string>& error) {
        if (onComplete) onComplete(error);
        if (auto flow = weak.lock()) flow->UpdateErrorPopup(error);
    };
    platform::ConsentService::Instance().RequestConsentInfoUpdate(request, [complete](const std::optional<std::string>& error) {
        if (error) {
            engine::Debug::LogWarning("[AdmobAdsConsent] consent information could not be updated: " + *error);
            complete(error);
            return;
        }
        platform::ConsentService& service = platform::ConsentService::Instance();
        // Permission already given ends the check here, without loading a form.
        if (service.CanRequestAds()) {
            complete(std::nullopt);
            return;
        }
        service.LoadAndShowConsentFormIfRequired([complete](const std::optional<std::string>& formError) {
            if (formError) engine::Debug::LogWarning("[AdmobAdsConsent] the consent form failed: " + *formError);
            // A form error is passed on rather than stopping the flow, so the check ends either
            // way.
            complete(formError);
        });
    });
}

void AdmobAdsConsent::ShowPrivacyOptionsForm(OnComplete onComplete) {
    engine::Debug::Log("Showing privacy options form.");
    const std::weak_ptr<AdmobAdsConsent> weak = weak_from_this();
    platform::ConsentService::Instance().ShowPrivacyOptionsForm(
        [weak, onComplete = std::move(onComplete)](const std::optional<std::string>& error) {
            if (onComplete) onComplete(error);
            if (auto flow = weak.lock()) flow->UpdateErrorPopup(error);
        });
}

void AdmobAdsConsent::ResetConsentInformation() { platform::ConsentService::Instance().Reset(); }

}  // namespace InAppAdvertising
