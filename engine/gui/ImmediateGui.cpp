/*
 * Keeps the list of behaviours that want to draw and forwards the free drawing functions to
 * whichever Drawer is running a pass. RunPass sets that drawer, calls OnGUI on each live, enabled
 * and active receiver, and clears it again. Outside a pass the drawing functions do nothing, and
 * those with a result return false.
 */
#include "engine/gui/ImmediateGui.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PerRun.h"

#include <algorithm>
#include <vector>

namespace engine::gui {
namespace {

std::vector<Ref<Behaviour>>& receivers() {
    static PerRun<std::vector<Ref<Behaviour>>> list;
    return list.get();
}

Drawer* g_drawer = nullptr;  // set while a pass runs
bool g_wantsKeyboard = false;

// Forwards buttons to a callback and leaves other drawing to the base class. It holds a reference,
// so the callback must outlive it.
class ButtonsOnly : public Drawer {
public:
    explicit ButtonsOnly(const ButtonDraw& draw) : _draw(draw) {}
    bool Button(const std::string& text, const Rect& rect) override { return _draw && _draw(text, rect); }

private:
    const ButtonDraw& _draw;
};

void DropGone() {
    auto& list = receivers();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Behaviour>& r) { return !r; }), list.end());
}

}  // namespace

void AddReceiver(Behaviour* receiver) {
    if (!receiver) return;
    DropGone();
    auto& list = receivers();
    if (std::none_of(list.begin(), list.end(), [receiver](const Ref<Behaviour>& r) { return r.get() == receiver; }))
        list.emplace_back(receiver);
}

void RemoveReceiver(Behaviour* receiver) {
    auto& list = receivers();
    // Sweeps out references to destroyed receivers along the way.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [receiver](const Ref<Behaviour>& r) { return !r || r.get() == receiver; }),
               list.end());
}

int receiverCount() {
    DropGone();
    return static_cast<int>(receivers().size());
}

void RunPass(Drawer& drawer) {
    DropGone();
    // A pass started from inside an OnGUI returns at once, leaving the outer pass its drawer.
    if (receivers().empty() || g_drawer) return;
    // A receiver may register or leave from its own OnGUI: walk a copy.
    const std::vector<Ref<Behaviour>> now = receivers();
    g_drawer = &drawer;
    for (const Ref<Behaviour>& r : now) {
        Behaviour* b = r.get();
        // Checked just before each call, since an earlier receiver may have destroyed or disabled
        // this one. One added during the pass waits for the next.
        if (b && b->enabled() && b->gameObject()->activeInHierarchy()) b->OnGUI();
    }
    g_drawer = nullptr;
}

void RunPass(const ButtonDraw& draw) {
    ButtonsOnly drawer(draw);
    RunPass(drawer);
}

// The null check comes first, so a button outside a pass counts as not pressed.
bool Button(const std::string& text, const Rect& rect) { return g_drawer && g_drawer->Button(text, rect); }

void Label(const std::string& text, const Rect& rect, const Color& color, int fontSize) {
    if (g_drawer) g_drawer->Label(text, rect, color, fontSize);
}

void Box(const std::string& text, const Rect& rect) {
    if (g_drawer) g_drawer->Box(text, rect);
}

void BeginScrollView(const std::string& id, const Rect& rect, float contentHeight, float& scrollY) {
    if (g_drawer) g_drawer->BeginScrollView(id, rect, contentHeight, scrollY);
}

void EndScrollView() {
    if (g_drawer) g_drawer->EndScrollView();
}

bool TextField(const std::string& id, std::string& text, const Rect& rect, bool focus) {
    return g_drawer && g_drawer->TextField(id, text, rect, focus);
}

// Holds what was last set, which ImGuiOverlay::Frame refreshes after its pass.
bool WantsKeyboard() { return g_wantsKeyboard; }

void SetWantsKeyboard(bool wants) { g_wantsKeyboard = wants; }

}  // namespace engine::gui
