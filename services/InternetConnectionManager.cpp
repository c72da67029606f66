/*
 * Answers whether online actions may start, runs the popup shown when they may not, and decides
 * whether the player is in Vietnam. The popup is driven by fades: Show starts them, and their
 * completion callbacks unlock closing and retrying. A retry first fades the popup out, and only
 * then checks the network and runs the stored onRetry action. The location part is independent of
 * the popup and leaves its answer in a static flag.
 */
#include "services/InternetConnectionManager.h"

#include "data/GameData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UITweens.h"
#include "foundation/RunOnGameThread.h"
#include "platform/http/HttpClient.h"
#include "platform/language/SystemLanguage.h"
#include "platform/network/Reachability.h"
#include "platform/settings/Settings.h"
#include "services/AppEventTracker.h"

#include <nlohmann/json.hpp>

#include <cctype>

// Without game data the level rule is skipped and the network decides. With 3 unlocked levels the
// answer is true even offline; with 4 it depends on reachability.
bool InternetConnectionManager::HasInternetConnection() {
    GameData* data = GameData::instance();
    if (data && data->numLevelUnlock <= 3) return true;
    return platform::Reachability::Current() != platform::NetworkReachability::NotReachable;
}

bool InternetConnectionManager::CanReachToTheWorld() {
    return platform::Reachability::Current() == platform::NetworkReachability::ReachableViaCarrierDataNetwork;
}

// Builds two nested groups: the overlay group covers the dim image and the panel, the inner group
// only the panel, so Show and Close can fade them separately. The returned component belongs to
// the canvas object.
InternetConnectionManager* InternetConnectionManager::CreatePopup(engine::Transform* parent) {
    engine::Canvas* canvas = engine::UIFactory::NewCanvas("InternetRequire");
    canvas->sortingOrder = 20000;
    if (parent) canvas->transform()->SetParent(parent);
    auto* overlay = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
    overlay->alpha = 0;
    // An alpha of 0 only hides the overlay; raycasts must be off as well, or the invisible popup
    // would take the input meant for the screen below.
    overlay->blocksRaycasts = false;
    engine::UIFactory::NewImage("Dim", canvas->transform(), engine::UIPlace::Fill(), engine::Color(0, 0, 0, 0.6f));
    engine::RectTransform* panel = engine::UIFactory::NewNode("Panel", canvas->transform(), engine::UIPlace::At({0.5f, 0.5f}, {}, {900, 420}));
    auto* panelGroup = panel->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::UIFactory::NewImage("Background", panel->transform(), engine::UIPlace::Fill(), engine::Color(0.12f, 0.14f, 0.2f, 1));
    engine::Text* text = engine::UIFactory::NewText("Content", panel->transform(), engine::UIPlace::At({0.5f, 0.65f}, {}, {820, 200}), "", 36);
    text->alignment = engine::TextAnchor::MiddleCenter;
    engine::Button* retry = engine::UIFactory::NewButton("Retry", panel->transform(), engine::UIPlace::At({0.3f, 0.18f}, {}, {260, 90}), "RETRY");
    engine::Button* close = engine::UIFactory::NewButton("Close", panel->transform(), engine::UIPlace::At({0.7f, 0.18f}, {}, {260, 90}), "CLOSE");

    auto* self = canvas->gameObject()->AddComponent<InternetConnectionManager>();
    self->popup = overlay;
    self->rectTransform = panel;
    self->canvasGroup = panelGroup;
    self->retryGO = retry->gameObject();
    self->contentText = text;
    // Awake computes the same two positions but does nothing while rectTransform is unset, so they
    // are set here once the panel is known. The hidden position lies 100 units above the resting
    // one.
    self->startAnchoredPosition = panel->anchoredPosition();
    self->hiddenAnchoredPosition = self->startAnchoredPosition + engine::Vector2(0, 100);
    // The button handlers hold a checked reference instead of a raw pointer, so a click after the
    // component is gone does nothing.
    engine::Ref<InternetConnectionManager> ref(self);
    retry->onClick += [ref] {
        if (ref) ref->Retry();
    };
    close->onClick += [ref] {
        if (ref) ref->OnClickClose();
    };
    return self;
}

void InternetConnectionManager::Awake() {
    if (!rectTransform) return;
    startAnchoredPosition = rectTransform->anchoredPosition();
    hiddenAnchoredPosition = startAnchoredPosition + engine::Vector2(0, 100);
}

// Can be called while an earlier show or close is still animating: the running tweens are killed
// and the panel restarts from alpha 0 and its hidden position. The overlay instead continues from
// its current alpha, so the dim does not flicker.
void InternetConnectionManager::Show(bool showRetry, const std::string& content) {
    if (contentText) contentText->text = content;
    if (retryGO) retryGO->SetActive(showRetry);
    if (popup) {
        // A show within a close's fade-out must not leave the overlay fading to nothing.
        engine::TweenManager::Kill(popup.get());
        engine::UITweens::Fade(popup.get(), 1, FADE_TIME);
        popup->blocksRaycasts = true;
    }
    // Closing stays locked until the panel's fade-in completes, so a retry press during the first
    // 0.35 seconds has no effect.
    canClose = false;
    isShowPopup = true;
    engine::Ref<InternetConnectionManager> self(this);
    if (canvasGroup) {
        engine::TweenManager::Kill(canvasGroup.get());
        canvasGroup->alpha = 0;
        engine::UITweens::Fade(canvasGroup.get(), 1, FADE_TIME)->SetEase(engine::Ease::Linear)->OnComplete([self] {
            if (!self) return;
            self->canClose = true;
            self->isCanRetry = true;
        });
    }
    if (rectTransform) {
        engine::TweenManager::Kill(rectTransform.get());
        rectTransform->SetAnchoredPosition(hiddenAnchoredPosition);
        engine::UITweens::AnchorPos(rectTransform.get(), startAnchoredPosition, FADE_TIME)->SetEase(engine::Ease::Linear);
    }
}

// The fade-out runs only when a completed Show has set canClose, and clearing that flag at once
// makes a second call during the fade harmless. With isRetry the network check waits for the end
// of the fade, and isShowPopup stays true until then. Without isRetry the flag drops immediately,
// even when closing is locked.
void InternetConnectionManager::Close(bool /*isFast*/, bool isRetry) {
    if (canClose) {
        canClose = false;
        engine::Ref<InternetConnectionManager> self(this);
        if (popup) engine::UITweens::Fade(popup.get(), 0, FADE_TIME);
        if (canvasGroup) {
            engine::TweenManager::Kill(canvasGroup.get());
            canvasGroup->alpha = 1;
            engine::UITweens::Fade(canvasGroup.get(), 0, FADE_TIME)->SetEase(engine::Ease::Linear)->OnComplete([self, isRetry] {
                if (!self) return;
                self->isShowPopup = false;
                if (self->popup) self->popup->blocksRaycasts = false;
                if (isRetry) {
                    // This check ends in Close(false, false), which finds canClose already cleared
                    // and so starts no second fade. Retrying is then barred until the next Show
                    // has faded in.
                    self->CheckInternetConnection();
                    self->isCanRetry = false;
                }
            });
        }
        if (rectTransform) {
            engine::TweenManager::Kill(rectTransform.get());
            rectTransform->SetAnchoredPosition(startAnchoredPosition);
            engine::UITweens::AnchorPos(rectTransform.get(), hiddenAnchoredPosition, FADE_TIME)->SetEase(engine::Ease::Linear);
        }
    }
    if (!isRetry) isShowPopup = false;
}

void InternetConnectionManager::Retry() {
    if (isCanRetry) Close(true, true);
}

// The action is moved out and the member cleared before the call, so it runs at most once and may
// store a new onRetry without having it wiped. It is used up even if the network is still
// unreachable.
void InternetConnectionManager::CheckInternetConnection() {
    AppEventTracker::PushEvent_ClickButton("internet_popup", "retry");
    std::function<void()> action = std::move(onRetry);
    onRetry = nullptr;
    if (HasInternetConnection() && action) action();
    Close(false, false);
}

// Input passes through from the click on, while the overlay is still fading; Close keeps blocking
// it until its fade has ended.
void InternetConnectionManager::OnClickClose() {
    if (popup) {
        engine::UITweens::Fade(popup.get(), 0, FADE_TIME);
        popup->blocksRaycasts = false;
    }
    AppEventTracker::PushEvent_ClickButton("internet_popup", "close");
}

// ---- location ----

bool InternetConnectionManager::CheckIsVietNameseLanguage() {
    return platform::Language::systemLanguage() == platform::SystemLanguage::Vietnamese;
}

// A Vietnamese system language settles the question without any network request.
void InternetConnectionManager::CheckLocationVietnam() {
    if (CheckIsVietNameseLanguage()) {
        IsLocationVietNam = true;
        return;
    }
    CheckCountryCode();
}

// With no endpoint configured the flag keeps its current value. The reply is handed to the game
// thread before it is applied, because it writes the shared static flag.
void InternetConnectionManager::CheckCountryCode() {
    const std::string endpoint = platform::Settings::GetString("geoip.endpoint");
    if (endpoint.empty()) {
        engine::Debug::Log("[InternetConnectionManager] no geo-IP endpoint set; location check skipped.");
        return;
    }
    platform::HttpRequestOptions options;
    options.timeoutSeconds = 10;
    options.maxBodyBytes = 16 * 1024;
    platform::HttpClient::Instance().GetAsync(endpoint, options, [](platform::HttpResult result) {
        RunOnGameThread::Run([result = std::move(result)] { ApplyCountryReply(result.errorText, result.body); });
    });
}

// Only a transport error resets the flag to false. An empty body, broken JSON, a missing code or a
// malformed code leaves the earlier answer in place.
void InternetConnectionManager::ApplyCountryReply(const std::string& errorText, const std::string& body) {
    if (!errorText.empty()) {
        engine::Debug::Log("[InternetConnectionManager] " + errorText);
        IsLocationVietNam = false;
        return;
    }
    if (body.empty()) return;
    CountryData data;
    // With exceptions turned off, malformed text yields a discarded value, which is not an object,
    // so both lookups are skipped and the code stays empty.
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_object()) {
        if (auto it = reply.find("country"); it != reply.end() && it->is_string()) data.country = it->get<std::string>();
        if (auto it = reply.find("countryCode"); it != reply.end() && it->is_string()) data.countryCode = it->get<std::string>();
    }
    if (data.countryCode.empty()) return;
    const std::string& code = data.countryCode;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // Both characters are read below, so the length is tested first. "VN" and "vn" give true, "US"
    // gives false, and "VNM" is ignored with a warning.
    if (code.size() != 2 || !letter(code[0]) || !letter(code[1])) {
        engine::Debug::LogWarning("[InternetConnectionManager] the geo-IP reply's country code is not two letters; ignored.");
        return;
    }
    IsLocationVietNam = std::tolower(static_cast<unsigned char>(code[0])) == 'v' && std::tolower(static_cast<unsigned char>(code[1])) == 'n';
}
