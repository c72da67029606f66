/*
 * Walks through a list of orders one at a time: each may hook a scene button, moves the focus
 * frame to a rectangle and asks for a message. Start shows the first order; a press of the hooked
 * button or OnBack then advances the index, and stepping past the last order closes the screen.
 * The focus overlay leaves a hole by placing four blockers around the rectangle, or covers the
 * rectangle with a button.
 */
#include "screens/UI_Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/AudioController.h"

#include <cmath>

UI_Message* UI_Message::Show(const std::string&, ButtonClick) { return nullptr; }
UI_Message* UI_Message::Show(const std::string&, PointPosition, float, ButtonClick) { return nullptr; }

void UI_Message::Start() {
    if (AudioController* audio = AudioController::instance()) audio->Play(SHOW_AUDIO_ID);
}

// With a callback set the balloon does not close itself: the callback receives "Close" and has to
// do it.
void UI_Message::OnBack() {
    if (isClose) return;
    if (_onButtonClick) _onButtonClick(this, "Close");
    else Close();
}

void UI_Message::ContentsRefresh(PointPosition pointPosition, float ratio) {
    _pointPosition = pointPosition;
    _pointPositionRatio = ratio;
}

void UI_Focus::Focus(engine::Rect rect, bool through) {
    const float w = rect.width, h = rect.height;
    if (engine::UIPanel* panel = UI_outsidePanel.get()) {
        panel->clipOffset = engine::Vector2(rect.x, rect.y);
        panel->baseClipRegion = engine::Vector4(panel->baseClipRegion.x, panel->baseClipRegion.y, w, h);
    }
    // The two frames lie 1 unit inside and 1 unit outside the edge on each side: a 200 by 80
    // rectangle gives 198 by 78 and 202 by 82.
    const engine::Vector2 frameSizes[] = {{std::round(w - 2), std::round(h - 2)}, {std::round(w + 2), std::round(h + 2)}};
    for (std::size_t i = 0; i < UI_insdieFrames.size() && i < 2; ++i)
        if (engine::RectTransform* frame = UI_insdieFrames[i].get()) frame->SetSizeDelta(frameSizes[i]);
    auto place = [this](std::size_t i, engine::Vector2 at, engine::Vector2 size) {
        if (i < boxColliders.size())
            if (engine::RectTransform* box = boxColliders[i].get()) {
                box->SetAnchoredPosition(at);
                box->SetSizeDelta(size);
            }
    };
    engine::RectTransform* button = UI_focusButton.get();
    if (through) {
        // Left, right, above and below the hole; the side blockers reach far past the screen.
        place(0, {rect.x - w / 2 - 1500, rect.y}, {3000, h});
        // Each side blocker is 3000 wide and its centre lies 1500 past the edge, so it ends
        // exactly at the hole. For centre x 100 and width 200 the left one spans -3000 to 0 and
        // the right one 200 to 3200.
        place(1, {rect.x + w / 2 + 1500, rect.y}, {3000, h});
        // The side blockers are only as tall as the hole; the 9000 wide ones above and below also
        // close the corners.
        place(2, {rect.x, rect.y + h / 2 + 1000}, {9000, 2000});
        place(3, {rect.x, rect.y - h / 2 - 1000}, {9000, 2000});
        if (button) button->gameObject()->SetActive(false);
    } else {
        if (0 < boxColliders.size() && boxColliders[0])
            boxColliders[0]->SetAnchoredPosition({3000, boxColliders[0]->anchoredPosition().y});
        if (button) {
            button->gameObject()->SetActive(true);
            button->SetAnchoredPosition({rect.x, rect.y});
            button->SetSizeDelta({w, h});
        }
    }
}

UI_Tutorial* UI_Tutorial::Show(const std::vector<Order>&) { return nullptr; }

void UI_Tutorial::Awake() {
    UI_BasicMonitor::Awake();
    instance = this;
}

// The index starts at -1, so this shows order 0; an empty list closes the screen at once.
void UI_Tutorial::Start() { ShowNextOrder(); }

void UI_Tutorial::OnOrderButtonClick() {
    // Unhooked before the next step, so that one press advances once and a later order can hook
    // the same button again without a double call.
    if (engine::Button* b = _orderButton.get()) b->onClick.Remove(engine::Delegate<void()>(this, &UI_Tutorial::OnOrderButtonClick));
    _orderButton = nullptr;
    ShowNextOrder();
}

void UI_Tutorial::ShowNextOrder() {
    ++_orderIndex;
    if (_orderIndex >= static_cast<int>(_orders.size())) {
        Close();
        return;
    }
    const Order& order = _orders[static_cast<std::size_t>(_orderIndex)];
    // A path that finds no object, or an object without a button, hooks nothing; the order is
    // still shown and OnBack can move past it.
    if (!order.uiButton.empty())
        if (engine::GameObject* go = engine::GameObject::Find(order.uiButton))
            if (engine::Button* button = go->GetComponent<engine::Button>()) {
                _orderButton = button;
                button->onClick.Add(engine::Delegate<void()>(this, &UI_Tutorial::OnOrderButtonClick));
            }
    if (UI_Focus* focus = UI_focus.get()) focus->Focus(order.focusRect, order.focusThrough);
    if (UI_Message* message = _ui_Message.get()) message->Close();
    // The callback tests this reference first, so a message that outlives the tutorial does not
    // call into a destroyed screen.
    engine::Ref<UI_Tutorial> self(this);
    _ui_Message = UI_Message::Show(order.messageContents, order.messagePointPosition, order.messagePointPositionRatio,
                                   [self](UI_Message*, const std::string&) {
                                       if (self) self->OnBack();
                                   });
}

void UI_Tutorial::OnBack() {
    UI_BasicMonitor::OnBack();
    // Back moves forward to the next order; with _nextEnable cleared only the base handling runs.
    if (_nextEnable) ShowNextOrder();
}
