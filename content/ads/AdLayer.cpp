/*
 * Builds the ad controller, its two simulated networks and the loading shield, then wakes the
 * controller once they are wired together. Ad unit ids, network names and the priority table come
 * from settings, and each network gets its own SDK object with a copy of the same view callbacks.
 * The controller's object stays inactive while its fields are filled, so order matters: callbacks
 * before SDKs, networks and table before activation, the consent object last.
 */
#include "content/ads/AdLayer.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "platform/settings/Settings.h"
#include "platform/toast/Toast.h"
#include "services/AdMainThreadScheduler.h"
#include "services/AdOverlay.h"
#include "services/GDPRScript.h"
#include "services/IAAController.h"
#include "services/InAppAdvertisingConfig.h"
#include "services/admob/AdMobNetworkManager.h"
#include "services/max/MaxNetworkManager.h"

#include <memory>
#include <sstream>

namespace AdLayer {

namespace {

using namespace InAppAdvertising;

// Gives one table entry per comma-separated piece, so that each number keeps its position. stoi
// skips leading spaces, so "1,0, 0,1" becomes 1, 0, 0, 1. Empty text gives an empty table.
std::vector<int> ParsePriority(const std::string& text) {
    std::vector<int> table;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ',')) {
        try {
            std::size_t used = 0;
            const int v = std::stoi(piece, &used);
            table.push_back(v);
        } catch (const std::exception&) {
            engine::Debug::LogWarning("[AdLayer] \"" + piece + "\" in ads.priority is not a whole number; that entry names no network.");
            // An empty piece or a number too large for int makes stoi throw too. Pushing a
            // placeholder rather than skipping the piece stops the entries behind it from moving
            // down one place.
            table.push_back(IAAController::NO_ENTRY);
        }
    }
    return table;
}

// Empty pieces are dropped here, unlike in ParsePriority, so "a,,b" gives a and b, and empty text
// gives no ids. Spaces are not trimmed and stay part of the id.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> ids;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ','))
        if (!piece.empty()) ids.push_back(piece);
    return ids;
}

// An invisible full-screen blocker under the ad overlay.
engine::GameObject* BuildShield() {
    engine::Canvas* canvas = engine::UIFactory::NewCanvas("LoadingAdsShield");
    // One step below the top layer's order, so whatever is drawn at that order stays above the
    // shield.
    canvas->sortingOrder = platform::Toast::TOP_LAYER_ORDER - 1;
    engine::Object::DontDestroyOnLoad(canvas->gameObject());
    engine::UIFactory::NewImage("Blocker", canvas->transform(), engine::UIPlace::Fill(), engine::Color(0, 0, 0, 0.35f));
    canvas->gameObject()->SetActive(false);
    return canvas->gameObject();
}

}  // namespace

IAAController* BuildAdLayer() {
    // A repeated call returns the controller already there and builds nothing more.
    if (IAAController* existing = IAAController::instance()) return existing;
    AdMainThreadScheduler::CreateDispatcher();
    const bool headless = engine::Application::isHeadless();
    const bool unitsAllowed = !headless || platform::Settings::GetBool("ads.sim.headless", false);
    // Stays null in a headless run, which leaves both view callbacks below unset.
    std::shared_ptr<IAdOverlayView> overlay;
    if (!headless) {
        overlay = AdOverlay::Borrow(AdOverlay::Create());
    }

    engine::GameObject* root = engine::GameObject::Create("IAAController");
    root->SetActive(false);  // wakes once its networks are in place
    auto* controller = root->AddComponent<IAAController>();
    controller->baseConfig = std::make_shared<InAppAdvertisingConfig>();
    // The simulated SDKs draw their full-screen ads on the overlay, on the main thread.
    platform::SimulatedAdNetwork::View view;
    if (overlay) {
        // The strings are captured by value because the scheduled call may run after this one has
        // returned, when the reference arguments may be gone.
        view.open = [overlay](const std::string& network, const std::string& format, double seconds) {
            AdMainThreadScheduler::RunOnMainThread([overlay, network, format, seconds] { overlay->Open(network, format, static_cast<float>(seconds)); },
                                                  0, "OpenAdView");
        };
        view.close = [overlay] { AdMainThreadScheduler::RunOnMainThread([overlay] { overlay->Close(); }, 0, "CloseAdView"); };
    }
    // Refers to the view above and copies it into each SDK's options, so the callbacks must be set
    // before the first call; a later change to the view would not reach an SDK already made.
    auto makeSdk = [&view](const std::string& name) {
        auto options = platform::SimulatedAdNetwork::OptionsFromSettings(name);
        options.view = view;
        return std::make_shared<platform::SimulatedAdNetwork>(std::move(options));
    };
    const char* names[NETWORK_COUNT] = {"max", "admob"};
    for (int n = 0; n < NETWORK_COUNT; ++n) {
        const std::string key = "ads.sim." + std::to_string(n) + ".";
        engine::GameObject* go = engine::GameObject::Create(std::string("Network ") + names[n]);
        // Parented before its manager is added, so the component joins a hierarchy that is still
        // inactive.
        go->transform()->SetParent(root->transform());
        const std::string adPlatform = platform::Settings::GetString(key + "platform", names[n]);
        // The index picks the manager class, not the configured name: calling network 0 "admob"
        // still makes a MaxNetworkManager, and changes only its name and the SDK options looked
        // up.
        if (n == 0) {
            // The mediation network: its interstitial units, the high unit of the bid-floor switch and
            // the bid-floor list, its rewarded and banner units.
            auto* network = go->AddComponent<MaxNetworkManager>();
            network->adPlatform = adPlatform;
            if (unitsAllowed) {
                network->m_AndroidInterstitialAdUnitId = platform::Settings::GetString(key + "inter");
                network->m_AndroidInterstitialAdUnitIdHigh = platform::Settings::GetString(key + "inter_high");
                network->m_AndroidInterstitialAdUnitIdBFs = SplitList(platform::Settings::GetString(key + "inter_bid_floors"));
                network->m_AndroidRewardedAdUnitId = platform::Settings::GetString(key + "reward_video");
                network->m_AndroidBannerAdUnitId = platform::Settings::GetString(key + "banner");
            }
            network->sdk = makeSdk(adPlatform);
            controller->networks.push_back(network);
            continue;
        }
        auto* network = go->AddComponent<AdMobNetworkManager>();
        network->adPlatform = adPlatform;
        if (unitsAllowed) {
            network->m_AdIdOpenApp = platform::Settings::GetString(key + "app_open");
            network->m_AdIdInterstitial = platform::Settings::GetString(key + "inter");
            network->m_AdIdRewarded = platform::Settings::GetString(key + "reward_video");
            network->m_AdIdBanner = platform::Settings::GetString(key + "banner");
        }
        network->sdk = makeSdk(adPlatform);
        controller->networks.push_back(network);
    }
    controller->activeNetwork = ParsePriority(platform::Settings::GetString("ads.priority", DEFAULT_PRIORITY));
    controller->loadingAdsShield = BuildShield();
    root->SetActive(true);
    // The consent flow registers when its object starts.
    engine::GameObject* gdpr = engine::GameObject::Create("GDPRScript");
    engine::Object::DontDestroyOnLoad(gdpr);
    gdpr->AddComponent<GDPRScript>();
    return controller;
}

}  // namespace AdLayer
