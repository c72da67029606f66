#pragma once
// Connectivity checks for online-only actions, the reachability user property, and the
// connect-to-the-internet popup that online-only buttons show instead of starting their action.
// The popup is a run-long child of the game manager (CreatePopup builds it).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <functional>
#include <string>

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class InternetConnectionManager : public engine::Behaviour {
public:
    static constexpr float FADE_TIME = 0.35f;

    struct CountryData {
        std::string country;
        std::string countryCode;
    };
    static inline bool IsLocationVietNam = false;

    engine::Ref<engine::CanvasGroup> popup;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Vector2 startAnchoredPosition;
    engine::Vector2 hiddenAnchoredPosition;
    bool isShowPopup = false;
    bool isCanRetry = true;
    bool canClose = false;
    engine::Ref<engine::GameObject> retryGO;
    engine::Ref<engine::Text> contentText;
    std::function<void()> onRetry;

    // True while the player has at most 3 unlocked levels, whatever the network; from the fourth
    // on, whether the network is reachable by any means.
    static bool HasInternetConnection();
    // True only when the device reaches the network over a carrier data network (never on a local
    // network or offline).
    static bool CanReachToTheWorld();

    // Builds the popup (hidden) under `parent`, with its message panel, retry and close buttons.
    static InternetConnectionManager* CreatePopup(engine::Transform* parent);

    void Show(bool showRetry, const std::string& content);
    void Retry();
    void OnClickClose();
    void Close(bool isFast, bool isRetry);
    void CheckInternetConnection();

    // The location check (nothing triggers it): Vietnamese system language, else a geo-IP lookup
    // at the setting "geoip.endpoint" (HTTPS only, time-out, size cap, checked JSON).
    void CheckLocationVietnam();
    static bool CheckIsVietNameseLanguage();
    // The lookup's answer, on the main thread.
    static void ApplyCountryReply(const std::string& errorText, const std::string& body);

    void Awake() override;

private:
    void CheckCountryCode();
};
