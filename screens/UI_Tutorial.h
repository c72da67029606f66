#pragma once
// The step-by-step tutorial of an earlier lobby, its focus overlay and its message balloon. The
// game keeps them but never opens them: both Show operations give no screen.
#include "screens/UI.h"

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class UIPanel;
}  // namespace engine

class UI_Message : public UI {
public:
    enum class PointPosition : int { Top = 0, Bottom = 1, Left = 2, Right = 3 };
    using ButtonClick = std::function<void(UI_Message*, const std::string&)>;

    static constexpr float DEFAULT_AUTO_CLOSE_TIME = 5;
    static constexpr int FRAME_WIDHT_SPACE = 50;
    static constexpr int FRAME_HEIGHT_SPACE = 20;
    static constexpr int ICON_HEIGHT = 35;
    static constexpr int ICON_SPACE = 20;
    static constexpr const char* SHOW_AUDIO_ID = "efx_ui_buy_get_10";

    int _limitWidth = -1;
    PointPosition _pointPosition = PointPosition::Top;
    float _pointPositionRatio = 0;
    ButtonClick _onButtonClick;

    // The balloon is never opened.
    static UI_Message* Show(const std::string& contents, ButtonClick onButtonClick);
    static UI_Message* Show(const std::string& contents, PointPosition pointPosition, float ratio, ButtonClick onButtonClick);

    void Start() override;
    void OnBack();
    void ContentsRefresh(PointPosition pointPosition, float ratio);
    void ContentsRefresh() {}
};

class UI_Focus : public UI_BasicMonitor {
public:
    std::vector<engine::Ref<engine::RectTransform>> boxColliders;  // the four blockers around a hole
    engine::Ref<engine::RectTransform> UI_focusButton;
    engine::Ref<engine::UIPanel> UI_outsidePanel;
    std::vector<engine::Ref<engine::RectTransform>> UI_insdieFrames;  // the inner and outer frame

    // Frames `rect` (centre x, y; width, height). With `through` taps reach the game through the
    // hole; without, the focus button covers it.
    void Focus(engine::Rect rect, bool through);
    void OnFocusClick() {}
    void OnBack() override { Close(); }
};

class UI_Tutorial : public UI_BasicMonitor {
public:
    struct Order {
        std::string uiButton;  // scene path of a button to wait for; empty for none
        engine::Rect focusRect;
        bool focusThrough = false;
        std::string messageContents;
        UI_Message::PointPosition messagePointPosition = UI_Message::PointPosition::Top;
        float messagePointPositionRatio = 0;
        int messageLimitWidth = -1;
        engine::Vector3 messagePosition;
    };

    static constexpr const char* ICON_NAME = "^Image - Explain Rider (256)^";
    static constexpr int ICON_HEIGHT = 80;
    static inline engine::Ref<UI_Tutorial> instance;

    engine::Ref<UI_Focus> UI_focus;
    engine::Ref<engine::Button> UI_nextButton;
    std::vector<Order> _orders;
    int _orderIndex = -1;
    engine::Ref<UI_Message> _ui_Message;
    bool _nextEnable = true;

    // The tutorial is never opened.
    static UI_Tutorial* Show(const std::vector<Order>& orders);

    void Awake() override;
    void Start() override;
    void ShowNextOrder();
    void OnBack() override;
    void OnClose() override { UI_BasicMonitor::OnClose(); }

private:
    void OnOrderButtonClick();
    engine::Ref<engine::Button> _orderButton;
};
