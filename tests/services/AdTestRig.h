#pragma once
// A test world holding the ad layer as the first scene does: the scheduler, the controller with a
// policy asset and two networks over simulated SDKs that answer through a manual executor, and the
// consent flow over the desktop consent service in the world's data folder. Tick moves the SDK's
// clock and the world's frames together.
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/crash/CrashReports.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Settings.h"
#include "platform/toast/Toast.h"
#include "services/AdMainThreadScheduler.h"
#include "platform/consent/ConsentService.h"
#include "services/AdmobAdsConsent.h"
#include "services/IAAController.h"
#include "services/InAppAdvertisingConfig.h"
#include "services/InAppAdvertisingEvent.h"
#include "services/admob/AdMobNetworkManager.h"
#include "services/max/MaxNetworkManager.h"

#include <memory>
#include <string>
#include <vector>

namespace adtest {

using namespace InAppAdvertising;

// A policy whose answers a test can change.
class TestPolicy : public InAppAdvertisingConfig {
public:
    bool enableAds = true;
    bool canShowBanner = false;
    bool initializationBanner = false;
    bool IsEnableAds() override { return enableAds; }
    bool IsInitializationBanner() override { return initializationBanner; }
    bool IsCanShowBanner() override { return canShowBanner; }
};

// A fresh run of the ad layer in `world`: no controller yet, an empty hub, a woken scheduler; returns
// the controller's object, inactive, for the caller to fill and activate.
inline engine::GameObject* FreshAdRun(engine::testing::TestWorld& world) {
    IAAController::ResetForNewRun();
    InAppAdvertisingEvent::ClearAll();
    platform::Toast::ClearHistory();
    platform::PlayerPrefs::SetFolder(world.dataDir());
    AdMainThreadScheduler::ResetForNewRun();
    AdMainThreadScheduler::CreateDispatcher();
    engine::GameObject* root = engine::GameObject::Create("IAAController");
    root->SetActive(false);
    return root;
}

// The consent service's answer for the next checks: allowed (no form needed), or refused (a form is
// required and cannot be loaded).
inline void AllowConsent(bool allow) {
    platform::Settings::Set("consent.geography", allow ? "other" : "regulated");
    platform::Settings::Set("consent.formLoad", allow ? "ok" : "error");
}

// The consent flow of the game over the desktop consent service in `folder`.
inline std::shared_ptr<AdmobAdsConsent> ConsentFlowIn(const std::string& folder) {
    platform::ConsentService::SetInstance(std::make_shared<platform::DesktopConsentService>(folder));
    return std::make_shared<AdmobAdsConsent>();
}

inline AdMobNetworkManager* AddAdMobNetwork(engine::GameObject* root, const std::string& name, platform::ManualExecutor& time) {
    engine::GameObject* go = engine::GameObject::Create("Network " + name);
    go->transform()->SetParent(root->transform());
    auto* net = go->AddComponent<AdMobNetworkManager>();
    net->adPlatform = name;
    platform::SimulatedAdNetwork::Options o;
    o.name = name;
    o.startDelay = 0.5;
    o.executor = time.executor();
    net->sdk = std::make_shared<platform::SimulatedAdNetwork>(o);
    return net;
}

struct Units {
    std::string open0{}, inter0{}, reward0{}, open1{}, inter1{}, reward1{};
};

class AdRig {
public:
    explicit AdRig(const Units& units, std::vector<int> table = {1, 0, 0, 1, 0, 1, 0, 1},
                   std::shared_ptr<BaseInAppAdvertisingConfig> policy = std::make_shared<TestPolicy>(), bool registerConsent = true) {
        crash = std::make_shared<platform::RecordingCrashReports>();
        platform::CrashReports::SetInstance(crash);
        engine::GameObject* root = FreshAdRun(world);
        controller = root->AddComponent<IAAController>();
        controller->baseConfig = std::move(policy);
        const std::string ids[2][3] = {{units.open0, units.inter0, units.reward0}, {units.open1, units.inter1, units.reward1}};
        for (int n = 0; n < 2; ++n) {
            auto* net = AddAdMobNetwork(root, n == 0 ? "max" : "admob", sdkTime);
            net->m_AdIdOpenApp = ids[n][0];
            net->m_AdIdInterstitial = ids[n][1];
            net->m_AdIdRewarded = ids[n][2];
            nets.push_back(net);
            controller->networks.push_back(net);
        }
        controller->activeNetwork = std::move(table);
        shield = engine::GameObject::Create("Shield");
        shield->SetActive(false);
        controller->loadingAdsShield = shield;
        root->SetActive(true);
        consent = ConsentFlowIn(world.dataDir());
        consent->firstNetworkSdk = nets[0]->sdk;
        consent->secondNetworkSdk = nets[1]->sdk;
        if (registerConsent) IAAController::RegisterConsent(consent);
    }
    ~AdRig() {
        platform::CrashReports::SetInstance(nullptr);
        platform::ConsentService::SetInstance(nullptr);
        AllowConsent(true);
        InAppAdvertisingEvent::ClearAll();
    }

    // Frames of the world with the SDK's clock moving alongside.
    void Tick(float seconds) {
        const int frames = static_cast<int>(seconds / world.frameTime() + 0.5f);
        for (int i = 0; i < std::max(1, frames); ++i) {
            sdkTime.Advance(world.frameTime());
            world.Step();
        }
    }
    const AdMobFullScreenAds* slot(int network, AdFormat format) const { return nets[static_cast<std::size_t>(network)]->SlotOf(format); }
    AdsStatus status(int network, AdFormat format) const {
        const AdMobFullScreenAds* s = slot(network, format);
        return s ? s->adStatus : AdsStatus::NONE;
    }
    void Script(int network, const std::string& unit, platform::AdUnitScript script) {
        nets[static_cast<std::size_t>(network)]->sdk->SetScript(unit, std::move(script));
    }
    int CountCalls(int network, const std::string& call) const {
        int n = 0;
        for (const auto& c : nets[static_cast<std::size_t>(network)]->sdk->calls())
            if (c == call) ++n;
        return n;
    }

    engine::testing::TestWorld world;
    platform::ManualExecutor sdkTime;
    std::shared_ptr<platform::RecordingCrashReports> crash;
    IAAController* controller = nullptr;
    std::vector<AdMobNetworkManager*> nets;
    std::shared_ptr<AdmobAdsConsent> consent;
    engine::GameObject* shield = nullptr;
};

// The ad layer with the first network's adapter as network 0 (its SDK on the manual clock) and an
// second network without ad units.
struct MaxUnits {
    std::vector<std::string> inter{};  // the normal unit first; more make the bid-floor list
    std::string high{}, reward{};
    bool adlot{false};
};

class MaxRig {
public:
    explicit MaxRig(const MaxUnits& units, std::shared_ptr<BaseInAppAdvertisingConfig> policy = std::make_shared<TestPolicy>()) {
        crash = std::make_shared<platform::RecordingCrashReports>();
        platform::CrashReports::SetInstance(crash);
        engine::GameObject* root = FreshAdRun(world);
        controller = root->AddComponent<IAAController>();
        controller->baseConfig = std::move(policy);
        engine::GameObject* go = engine::GameObject::Create("Network max");
        go->transform()->SetParent(root->transform());
        max = go->AddComponent<MaxNetworkManager>();
        max->adPlatform = "max";
        if (!units.inter.empty()) max->m_AndroidInterstitialAdUnitId = units.inter.front();
        if (units.inter.size() > 1) max->m_AndroidInterstitialAdUnitIdBFs = units.inter;
        max->m_AndroidInterstitialAdUnitIdHigh = units.high;
        max->m_AndroidRewardedAdUnitId = units.reward;
        max->isAdlot = units.adlot;
        platform::SimulatedAdNetwork::Options o;
        o.name = "max";
        o.startDelay = 0.5;
        o.executor = sdkTime.executor();
        max->sdk = std::make_shared<platform::SimulatedAdNetwork>(o);
        controller->networks.push_back(max);
        admob = AddAdMobNetwork(root, "admob", sdkTime);
        controller->networks.push_back(admob);
        controller->activeNetwork = {1, 0, 0, 1, 0, 1, 0, 1};
        shield = engine::GameObject::Create("Shield");
        shield->SetActive(false);
        controller->loadingAdsShield = shield;
        root->SetActive(true);
        consent = ConsentFlowIn(world.dataDir());
        consent->firstNetworkSdk = max->sdk;
        consent->secondNetworkSdk = admob->sdk;
        IAAController::RegisterConsent(consent);
    }
    ~MaxRig() {
        platform::CrashReports::SetInstance(nullptr);
        platform::ConsentService::SetInstance(nullptr);
        InAppAdvertisingEvent::ClearAll();
    }
    void Tick(float seconds) {
        const int frames = static_cast<int>(seconds / world.frameTime() + 0.5f);
        for (int i = 0; i < std::max(1, frames); ++i) {
            sdkTime.Advance(world.frameTime());
            world.Step();
        }
    }
    void Script(const std::string& unit, platform::AdUnitScript script) { max->sdk->SetScript(unit, std::move(script)); }
    int CountCalls(const std::string& call) const {
        int n = 0;
        for (const auto& c : max->sdk->calls())
            if (c == call) ++n;
        return n;
    }
    std::vector<std::string> Loads() const {
        std::vector<std::string> loads;
        for (const auto& c : max->sdk->calls())
            if (c.rfind("Load|", 0) == 0) loads.push_back(c.substr(5));
        return loads;
    }

    engine::testing::TestWorld world;
    platform::ManualExecutor sdkTime;
    std::shared_ptr<platform::RecordingCrashReports> crash;
    IAAController* controller = nullptr;
    MaxNetworkManager* max = nullptr;
    AdMobNetworkManager* admob = nullptr;
    std::shared_ptr<AdmobAdsConsent> consent;
    engine::GameObject* shield = nullptr;
};

}  // namespace adtest
