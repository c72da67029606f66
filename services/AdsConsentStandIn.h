#pragma once
// Consent to advertising until the consent flow with its form is built: the answer is the setting
// "ads.consent.allow" (default true, the geography that needs no form), so the networks start at
// the end of the first check. A check while the answer is no leaves the waiting start in place.
#include "services/AdsNetworkManager.h"

namespace InAppAdvertising {

class AdsConsentStandIn : public IConsent {
public:
    bool CanRequestAds() override;
    void Initialization() override;
    void HookCallback(AdAction callback) override;

    int checks() const { return _checks; }

private:
    AdAction _callbackIsAccepted;
    int _checks = 0;
};

}  // namespace InAppAdvertising
