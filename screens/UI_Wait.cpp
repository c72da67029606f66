#include "screens/UI_Wait.h"

#include "foundation/Yielder.h"

namespace {
engine::Routine CloseLater(UI_Wait* screen, float seconds) {
    co_await Yielder::WaitForSeconds(seconds);
    screen->OnBack();
}
}  // namespace

UI_Wait* UI_Wait::Show(engine::Transform* parent, float autoCloseTime) {
    UI_Wait* wait = UI::Show<UI_Wait>(parent);
    // The routine lives on the screen, so a screen destroyed first drops its close.
    if (wait && autoCloseTime > 0) wait->StartCoroutine(CloseLater(wait, autoCloseTime));
    return wait;
}

void UI_Wait::OnBack() { Close(); }

void UI_Wait::Start() {
    if (engine::GameObject* indicator = UI_androidProgressbar.get()) indicator->SetActive(true);
}
