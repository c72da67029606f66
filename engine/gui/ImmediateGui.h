#pragma once
// The immediate-mode developer overlay. Behaviours that draw debug controls register as receivers
// and get OnGUI once per drawn frame, over the scene and the UI. In the window the controls are
// Dear ImGui widgets; a headless run draws no pass at all. Nothing is set up, and nothing is paid
// per frame, while no receiver is registered.
//
// Controls: buttons, labels, boxes, a vertical scroll view and a one-line text field. While a text
// field holds the keyboard, the window keeps key and text events away from the game.
#include "engine/math/Color.h"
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

// What draws a pass: the window's Dear ImGui drawer, or a test's. Rectangles are pixels, x and y
// from the top left; inside a scroll view they are relative to its content.
class Drawer {
public:
    virtual ~Drawer() = default;
    // True on the frame the button was clicked.
    virtual bool Button(const std::string& text, const Rect& rect) = 0;
    virtual void Label(const std::string& text, const Rect& rect, const Color& color, int fontSize) {}
    virtual void Box(const std::string& text, const Rect& rect) {}
    // A view of `contentHeight` pixels of content shown in `rect`, scrolled by scrollY (kept by the
    // caller; the drawer writes back what the player scrolled).
    virtual void BeginScrollView(const std::string& id, const Rect& rect, float contentHeight, float& scrollY) {}
    virtual void EndScrollView() {}
    // Edits text in place; `focus` asks for the keyboard this pass. True on the pass Enter was
    // pressed in it.
    virtual bool TextField(const std::string& id, std::string& text, const Rect& rect, bool focus) { return false; }
};

// How a pass draws a button: its text and rectangle; true on the frame it was clicked.
using ButtonDraw = std::function<bool(const std::string& text, const Rect& rect)>;

// Calls OnGUI of every active, enabled receiver with controls drawn by `drawer`. The window's
// overlay runs it each frame; tests run it with a scripted drawer.
void RunPass(Drawer& drawer);
// The same with buttons only.
void RunPass(const ButtonDraw& draw);

// Inside a pass they draw; outside one nothing is drawn, a button reads false and a field keeps
// its text.
bool Button(const std::string& text, const Rect& rect);
void Label(const std::string& text, const Rect& rect, const Color& color = Color(1, 1, 1, 1), int fontSize = 0);
void Box(const std::string& text, const Rect& rect);
void BeginScrollView(const std::string& id, const Rect& rect, float contentHeight, float& scrollY);
void EndScrollView();
bool TextField(const std::string& id, std::string& text, const Rect& rect, bool focus = false);

// Whether a text field of the overlay holds the keyboard (set by the window's overlay each frame).
bool WantsKeyboard();
void SetWantsKeyboard(bool wants);

}  // namespace engine::gui
