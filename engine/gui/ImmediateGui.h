#pragma once
// The immediate-mode developer overlay. Behaviours that draw debug controls register as receivers
// and get OnGUI once per drawn frame, over the scene and the UI. In the window the controls are
// Dear ImGui widgets; a headless run draws no pass at all. Nothing is set up, and nothing is paid
// per frame, while no receiver is registered.
#include "engine/math/Rect.h"

#include <functional>
#include <string>

namespace engine {
class Behaviour;
}

namespace engine::gui {

void AddReceiver(Behaviour* receiver);
void RemoveReceiver(Behaviour* receiver);
// Live receivers (destroyed ones are dropped as they are found).
int receiverCount();

// How a pass draws a button: its text and rectangle (pixels, x and y from the top left); true on the
// frame it was clicked.
using ButtonDraw = std::function<bool(const std::string& text, const Rect& rect)>;
// Calls OnGUI of every active, enabled receiver with buttons drawn by `draw`. The window's overlay
// runs it each frame; tests run it with a scripted `draw`.
void RunPass(const ButtonDraw& draw);
// Inside a pass: draws a button; outside one: nothing is drawn and it reads false.
bool Button(const std::string& text, const Rect& rect);

}  // namespace engine::gui
