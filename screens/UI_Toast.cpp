/*
 * Shows a short message in a frame and takes it away after a delay. Show creates the toast, fills
 * in the text and starts the closing coroutine, while Start fits the frame to the text.
 */
#include "screens/UI_Toast.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Yielder.h"

namespace {
engine::Routine CloseLater(UI_Toast* toast, float seconds) {
    co_await Yielder::WaitForSeconds(seconds);
    toast->OnBack();
}
}  // namespace

UI_Toast* UI_Toast::Show(engine::Transform* parent, const std::string& contents) {
    UI_Toast* toast = UI::Show<UI_Toast>(parent);
    if (!toast) return nullptr;
    // The text must be in place before Start runs, because Start measures the label.
    if (engine::Text* label = toast->UI_contents.get()) label->text = contents;
    toast->StartCoroutine(CloseLater(toast, DEFAULT_AUTO_CLOSE_TIME));
    return toast;
}

void UI_Toast::OnBack() { Close(); }

void UI_Toast::Start() {
    engine::Text* label = UI_contents.get();
    engine::Image* frame = UI_frame.get();
    if (!label || !frame) return;
    // The margin is added on both sides and the sum cut to whole units: a text 200.6 wide gets
    // 200.6 + 2 * 40 = 280.6, so 280.
    const float w = static_cast<float>(static_cast<int>(label->preferredWidth() + 2 * FRAME_WIDTH_SPACE));
    const float h = static_cast<float>(static_cast<int>(label->preferredHeight() + 2 * FRAME_HEIGHT_SPACE));
    frame->rectTransform()->SetSizeDelta(engine::Vector2(w, h));
}
