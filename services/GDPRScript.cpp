/*
 * Builds a consent flow, gives it the SDK objects of the controller's ad networks and registers
 * it.
 */
#include "services/GDPRScript.h"

#include "services/AdmobAdsConsent.h"
#include "services/IAAController.h"
#include "services/admob/AdMobNetworkManager.h"
#include "services/max/MaxNetworkManager.h"

#include <memory>

namespace InAppAdvertising {

void GDPRScript::Start() {
    auto consent = std::make_shared<AdmobAdsConsent>();
    if (IAAController* controller = IAAController::instance()) {
        for (const auto& network : controller->networks) {
            // The first network of each kind wins. A null network fails the cast and is passed
            // over.
            if (auto* max = dynamic_cast<MaxNetworkManager*>(network.get()); max && !consent->firstNetworkSdk)
                consent->firstNetworkSdk = max->sdk;
            if (auto* admob = dynamic_cast<AdMobNetworkManager*>(network.get()); admob && !consent->secondNetworkSdk)
                consent->secondNetworkSdk = admob->sdk;
        }
    }
    // Comes last because registering starts the flow at once, so the SDKs have to be in place by
    // then.
    IAAController::RegisterConsent(consent);
}

}  // namespace InAppAdvertising
