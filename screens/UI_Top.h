#pragma once
// The bar across the top of the lobby: the player's level (the number of open campaign levels) and
// cash, a sound when the cash or the helmet count changes, the helmet counter's recharge while a
// bar is active, a request-cash button that opens the cash offer, and a quit button. It is a plain
// component (not a screen of the stack), opened from its template "Prefab/UI/UI_Top" under the
// lobby's root screen. Cash effects fly to its coin target.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/PerRun.h"
#include "engine/math/Vector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/TimeCount.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Transform;
}  // namespace engine

class UI_Top : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    static constexpr const char* LEVEL_PREFIX = "LEVEL ";
    static constexpr const char* COIN_SOUND = "efx_ui_coin_01";
    static constexpr const char* HELMET_SOUND = "efx_ui_helmet_change_01";
    static constexpr float HELMET_CHARGE_PERIOD = 0.5f;

    // Layout of a bar item (UpdateUIPositionItem).
    static inline const engine::Vector3 INFORMATION_BASE_POSITION{560, 330, 0};
    static constexpr float INFORMATION_FRAME_WIDTH_OFFSET = 140;
    static inline const engine::Vector3 INFORMATION_BUTTON_SIZE{0, 60, 0};
    static constexpr float INFORMATION_ITEM_SORT_SECTION_SPACE = 35;
    static constexpr float INFORMATION_ITEM_SORT_SPACE = 10;
    static constexpr float INFORMATION_LEVEL_TITLE_SPACE = 5;

    // The bar that started last; cleared when that bar is destroyed.
    static inline engine::Ref<UI_Top> Instance;
    // The quit flag handed from Show to the next bar created.
    static inline engine::PerRun<bool> __quit{true};

    // Shows the bar under `parent` (the current screen root when null) with its two callbacks. A
    // bar that is up already is moved under `parent` and given the callbacks: there is never a
    // second one. `title` is not shown.
    static UI_Top* Show(const std::string& title, Callback onBackClick, Callback onQuitClick, engine::Component* parent,
                        bool quit);

    // ---- template data ----
    engine::Ref<engine::Text> UI_informationLevelLabel;
    engine::Ref<engine::Text> UI_informationCoinLabel;
    engine::Ref<engine::Button> requestCashBtn;
    engine::Ref<engine::RectTransform> coinTarget;

    // ---- state ----
    bool _quit = true;  // taken from __quit when the bar is created; set: the quit button quits the game
    int _level = -1;
    int _coin = -1;
    int _helmet = -1;
    TimeCount _updateHelmetChargeTimeCount{HELMET_CHARGE_PERIOD, false};
    Callback _onBackClick;
    Callback _onQuitClick;

    // The bar shows no title: reads empty, ignores writes.
    std::string title() const { return {}; }
    void title(const std::string&) {}

    // Button handlers. With the quit flag the quit button quits the game the normal way (the wait
    // screen, the options and the player state saved, the engine stopped) instead of running its
    // callback; without it, it runs the callback.
    void UI_OnBackClick();
    void UI_OnQuitClick();

    // Right-aligns one item (label, icon, button) at basePosition; returns the width it takes.
    static float UpdateUIPositionItem(engine::Vector3 basePosition, engine::Transform* button, float buttonWidthOffset,
                                      engine::Transform* icon, float iconWidth, float iconWidthOffset,
                                      engine::Text* label, float labelWidthOffset);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnRequestCash();
    void ShowLevel();
    void ShowCoin();
};
