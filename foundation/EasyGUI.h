#pragma once
// A column of immediate-mode debug buttons for developer scenes, drawn over the game by the
// engine's overlay. Call it from OnGUI of a behaviour registered with engine::gui::AddReceiver;
// outside that pass nothing is drawn and no button fires.
#include "engine/math/Rect.h"

#include <functional>
#include <memory>
#include <string>

class EasyGUI {
public:
    // The shared column, made on first use (once per run).
    static EasyGUI* instance();
    // Whether anything has used the column this run.
    static bool exists();

    engine::Rect _defaultRect{0, 0, 200, 100};
    engine::Rect _rect{0, 0, 200, 100};

    // The current and the default rectangle both become this one.
    void Set(float x, float y, float width, float height);
    // Back to the default rectangle.
    void Reset();
    // Starts the next column to the right, at the default top.
    void ShiftPosition();
    // A non-zero width or height replaces the rectangle's (and stays for later buttons); runs
    // `proc` when the button is pressed; then moves down by the height and a 3-pixel gap.
    void Button(const std::string& text, const std::function<void()>& proc = {}, float width = 0, float height = 0);
};
