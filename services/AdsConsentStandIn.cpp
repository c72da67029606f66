/*
 * Answers consent from a setting and runs the hooked callback in the first check that finds the
 * answer yes.
 */
#include "services/AdsConsentStandIn.h"

#include "platform/settings/Settings.h"

namespace InAppAdvertising {

bool AdsConsentStandIn::CanRequestAds() { return platform::Settings::GetBool("ads.consent.allow", true); }

void AdsConsentStandIn::Initialization() {
    ++_checks;
    if (!CanRequestAds() || !_callbackIsAccepted) return;
    // Taken out first, so a callback that starts another check does not run twice.
    AdAction accepted = std::move(_callbackIsAccepted);
    _callbackIsAccepted = nullptr;
    accepted();
}

void AdsConsentStandIn::HookCallback(AdAction callback) { _callbackIsAccepted = std::move(callback); }

}  // namespace InAppAdvertising
