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

const ButtonDraw* g_draw = nullptr;  // set while a pass runs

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
    list.erase(std::remove_if(list.begin(), list.end(),
                              [receiver](const Ref<Behaviour>& r) { return !r || r.get() == receiver; }),
               list.end());
}

int receiverCount() {
    DropGone();
    return static_cast<int>(receivers().size());
}

void RunPass(const ButtonDraw& draw) {
    DropGone();
    if (receivers().empty() || g_draw) return;
    // A receiver may register or leave from its own OnGUI: walk a copy.
    const std::vector<Ref<Behaviour>> now = receivers();
    g_draw = &draw;
    for (const Ref<Behaviour>& r : now) {
        Behaviour* b = r.get();
        if (b && b->enabled() && b->gameObject()->activeInHierarchy()) b->OnGUI();
    }
    g_draw = nullptr;
}

bool Button(const std::string& text, const Rect& rect) { return g_draw && *g_draw && (*g_draw)(text, rect); }

}  // namespace engine::gui
