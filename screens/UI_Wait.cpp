#include "screens/UI_Wait.h"

#include <fmt/format.h>

UI_Wait* UI_Wait::Show(engine::Transform* parent, float autoCloseTime) {
    UI_Wait* wait = UI::Show<UI_Wait>(parent);
    requests().push_back(fmt::format("UI_Wait::autoCloseTime|{}", autoCloseTime));
    return wait;
}
