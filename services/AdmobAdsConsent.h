#pragma once
// The consent flow: before the ad networks may request ads, a check asks the second network's
// consent service to update what it knows, shows its form when one is required, and at the end,
// when ads may be requested, tells the first network's SDK of the consent and runs the waiting
// network start once. Checks are numbered: one that never answers ends after a time-out (the
// setting "ads.consent.checkTimeoutSeconds"), and a late answer never ends a newer check.
#include "platform/ads/SimulatedAdNetwork.h"
#include "services/AdsNetworkManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace InAppAdvertising {

class AdmobAdsConsent : public IConsent, public std::enable_shared_from_this<AdmobAdsConsent> {
public:
    using OnComplete = std::function<void(const std::optional<std::string>& error)>;
    static constexpr float DEFAULT_CHECK_TIMEOUT = 30;

    AdAction callbackIsAccepted;
    bool checking = false;
    // The SDKs the flow tells: the first network's takes the consent, the second network's raises
    // its ad events on the main thread. Either may be missing.
    std::shared_ptr<platform::SimulatedAdNetwork> firstNetworkSdk;
    std::shared_ptr<platform::SimulatedAdNetwork> secondNetworkSdk;

    bool CanRequestAds() override;
    // Starts a check; the flow must be owned by a shared pointer.
    void Initialization() override;
    void HookCallback(AdAction callback) override;

    void GatherConsent(OnComplete onComplete);
    void ShowPrivacyOptionsForm(OnComplete onComplete);
    void ResetConsentInformation();
    void UpdatePrivacyButton() {}
    void UpdateErrorPopup(const std::optional<std::string>&) {}

    int checks() const { return _check; }

private:
    void EndCheck(int check);
    int _check = 0;
};

}  // namespace InAppAdvertising
