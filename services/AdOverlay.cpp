/*
 * Builds a hidden full-screen panel once, then shows and hides it for each simulated ad. Open sets
 * the title and the seconds left, Update counts them down and redraws the label, and Close runs
 * either from the network or when the time is up. The seconds left are also the open state, so
 * zero means closed.
 */
#include "services/AdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "platform/toast/Toast.h"

#include <cmath>

namespace InAppAdvertising {

AdOverlay* AdOverlay::Create() {
    engine::Canvas* canvas = engine::UIFactory::NewCanvas("AdOverlay");
    canvas->sortingOrder = platform::Toast::TOP_LAYER_ORDER;
    engine::Object::DontDestroyOnLoad(canvas->gameObject());
    auto* overlay = canvas->gameObject()->AddComponent<AdOverlay>();
    // The screen: a full-size image that takes every press.
    auto* screen = engine::UIFactory::NewImage("Screen", canvas->transform(), engine::UIPlace::Fill(), engine::Color(0.05f, 0.05f, 0.1f, 0.96f));
    engine::Text* label = engine::UIFactory::NewText("Label", screen->transform(), engine::UIPlace::Fill(40), "", 56);
    label->alignment = engine::TextAnchor::MiddleCenter;
    // Presses must pass through the text to the image behind it, which is what blocks the game.
    label->raycastTarget = false;
    overlay->_root = screen->gameObject();
    overlay->_label = label;
    // Only the child is switched off; the canvas object that carries this component stays active,
    // so Update can run once Open shows the child again.
    screen->gameObject()->SetActive(false);
    return overlay;
}

namespace {
// Lets a network hold a shared pointer to the view without owning the scene object. The reference
// is tested on each call because the overlay may be destroyed first.
class BorrowedOverlay : public IAdOverlayView {
public:
    explicit BorrowedOverlay(AdOverlay* overlay) : _overlay(overlay) {}
    void Open(const std::string& network, const std::string& format, float seconds) override {
        if (_overlay) _overlay->Open(network, format, seconds);
    }
    void Close() override {
        if (_overlay) _overlay->Close();
    }

private:
    engine::Ref<AdOverlay> _overlay;
};
}  // namespace

std::shared_ptr<IAdOverlayView> AdOverlay::Borrow(AdOverlay* overlay) { return std::make_shared<BorrowedOverlay>(overlay); }

void AdOverlay::Open(const std::string& network, const std::string& format, float seconds) {
    _title = "AD  " + network + "  " + format;
    // The floor keeps a zero or negative length from leaving the panel stuck: Update returns early
    // at 0, so it would never close it. With 0.01 the countdown runs out and closes it.
    _remaining = std::max(seconds, 0.01f);
    if (_root) _root->SetActive(true);
    Refresh();
}

void AdOverlay::Close() {
    _remaining = 0;
    if (_root) _root->SetActive(false);
}

void AdOverlay::Refresh() {
    // Rounded up, so 2.3 seconds left shows 3 and the label does not reach 0 while the ad is open.
    if (_label) _label->text = _title + "\n" + std::to_string(static_cast<int>(std::ceil(_remaining)));
}

void AdOverlay::Update() {
    if (_remaining <= 0) return;
    // Unscaled time keeps the countdown going when the game's time scale is 0.
    _remaining -= engine::Time::unscaledDeltaTime();
    if (_remaining <= 0) Close();
    else Refresh();
}

}  // namespace InAppAdvertising
