/*
 * Lays out debug buttons in columns by moving one rectangle, kept in an instance that its callers
 * share for the run. Set fixes the starting place, Button draws and steps down, and ShiftPosition
 * begins another column.
 */
#include "foundation/EasyGUI.h"

#include "engine/core/PerRun.h"
#include "engine/gui/ImmediateGui.h"

namespace {
std::shared_ptr<EasyGUI>& shared() {
    static engine::PerRun<std::shared_ptr<EasyGUI>> column;
    return column.get();
}
}  // namespace

EasyGUI* EasyGUI::instance() {
    std::shared_ptr<EasyGUI>& column = shared();
    if (!column) column = std::make_shared<EasyGUI>();
    return column.get();
}

bool EasyGUI::exists() { return shared() != nullptr; }

void EasyGUI::Set(float x, float y, float width, float height) {
    _rect = engine::Rect(x, y, width, height);
    _defaultRect = _rect;
}

void EasyGUI::Reset() { _rect = _defaultRect; }

void EasyGUI::ShiftPosition() {
    _rect.x += _rect.width + 3;
    // Only y returns to the default; the shifted x and a changed size carry over.
    _rect.y = _defaultRect.y;
}

void EasyGUI::Button(const std::string& text, const std::function<void()>& proc, float width, float height) {
    if (width != 0) _rect.width = width;
    if (height != 0) _rect.height = height;
    if (engine::gui::Button(text, _rect) && proc) proc();
    _rect.y += _rect.height + 3;
}
