/*
 * Drives the UI the way a finger would and reports what a user could see. Objects are named by
 * path, which find resolves against the living hierarchy. Check then works out whether a touch at
 * the object's centre would reach its handler, and press and drag send scripted touches only when
 * it passes. Each touch event is followed by a world step, so the input is seen in its own frame.
 * The text, shown and dump methods read state without sending input.
 */
#include "engine/testing/UIDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <fmt/format.h>

#include <sstream>
#include <vector>

namespace engine::testing {
namespace {

// Empty parts are dropped, so "/Canvas//Play" gives "Canvas" and "Play". The leading slash is lost
// here, which is why find tests for it separately.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Compares from the last part upwards, so "Panel/Play" fits any Play directly under a Panel, at
// any depth. With fromRoot the climb must also end above a root, so nothing may be left over.
bool Matches(const GameObject* go, const std::vector<std::string>& parts, bool fromRoot) {
    const Transform* t = go->transform();
    for (size_t i = parts.size(); i-- > 0;) {
        if (!t || t->gameObject()->name() != parts[i]) return false;
        t = t->parent();
    }
    return !fromRoot || t == nullptr;
}

float AlphaChain(const GameObject* go) {
    float a = 1;
    if (auto* g = go->GetComponent<Graphic>(); g && g->enabled()) a *= g->color.a;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        if (auto* cg = o->GetComponent<CanvasGroup>(); cg && cg->enabled()) {
            a *= cg->alpha;
            // Such a group cuts off the canvas groups above it, but panels higher up still count,
            // so they are multiplied in before the climb ends.
            if (cg->ignoreParentGroups) {
                for (const Transform* u = t->parent(); u; u = u->parent())
                    if (auto* p = u->gameObject()->GetComponent<UIPanel>(); p && p->enabled()) a *= p->alpha;
                break;
            }
        }
        if (auto* p = o->GetComponent<UIPanel>(); p && p->enabled()) a *= p->alpha;
    }
    return a;
}

}  // namespace

std::string PressResult::describe() const {
    switch (outcome) {
        case Outcome::Pressed: return "pressed";
        case Outcome::NotFound: return "not found: " + detail;
        case Outcome::Inactive: return "inactive: " + detail;
        case Outcome::NotInteractable: return "not interactable: " + detail;
        case Outcome::Blocked: return "blocked by " + detail;
    }
    return detail;
}

// Has no leading slash, so given back to find it matches as a path ending and may fit another
// object too.
std::string UIDriver::PathOf(const GameObject* go) {
    if (!go) return "(nothing)";
    std::string p = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}

GameObject* UIDriver::find(const std::string& path) const {
    auto parts = Split(path);
    if (parts.empty()) return nullptr;
    bool fromRoot = !path.empty() && path[0] == '/';
    GameObject* inactive = nullptr;
    GameObject* active = nullptr;
    world_.world().ForEachGameObject(true, [&](GameObject* g) {
        if (!Matches(g, parts, fromRoot)) return true;
        if (g->activeInHierarchy()) {
            active = g;
            return false;
        }
        // The first inactive match is only a fallback, used when no active object fits. It lets
        // Check report "inactive" instead of "not found".
        if (!inactive) inactive = g;
        return true;
    });
    return active ? active : inactive;
}

// The tests run from the most basic cause to the most specific, and the first failure is returned,
// so the detail names what to look at first.
PressResult UIDriver::Check(const std::string& path, bool drag) const {
    using O = PressResult::Outcome;
    GameObject* go = find(path);
    if (!go) return {O::NotFound, path};
    if (!go->activeInHierarchy()) {
        // Climbs to the nearest object that is itself switched off, since that may be an ancestor:
        // for a button in a closed dialog the dialog is named, not the button.
        const Transform* t = go->transform();
        while (t && t->gameObject()->activeSelf()) t = t->parent();
        return {O::Inactive, PathOf(t ? t->gameObject() : go)};
    }
    GameObject* owner = nullptr;
    const int kinds = drag ? PointerHandler::Press | PointerHandler::Drag : PointerHandler::Press;
    PointerHandler* handler = UISystem::FindHandler(go, kinds, &owner);
    if (!handler) return {O::NotInteractable, PathOf(go) + " takes no presses"};
    // If the control's own flag is on and it still refuses, the cause lies above it, and the
    // message says so.
    if (auto* sel = dynamic_cast<Selectable*>(handler); sel && !sel->IsInteractable())
        return {O::NotInteractable, PathOf(owner) + (sel->interactable ? " (a canvas group above)" : "")};
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) return {O::NotInteractable, PathOf(go) + " has no rectangle"};
    // Brings the layout up to date before the rectangle is read; changes made since the last frame
    // could otherwise leave an old centre.
    UISystem::Refresh();
    Vector2 c = rt->screenCenter();
    // The right and top limits are exclusive: on a screen 800 wide, x = 799 is inside and 800 is
    // not.
    if (c.x < 0 || c.y < 0 || c.x >= static_cast<float>(Screen::width()) || c.y >= static_cast<float>(Screen::height()))
        return {O::Blocked, fmt::format("the screen's edge (centre at {:.0f}, {:.0f})", c.x, c.y)};
    GameObject* hit = UISystem::Raycast(c);
    if (!hit) return {O::Blocked, "nothing (the centre is clipped or hidden from presses)"};
    GameObject* hitOwner = nullptr;
    UISystem::FindHandler(hit, kinds, &hitOwner);
    // Owners are compared, not the hit objects, because a touch may land on a label inside the
    // button. That still counts as long as both lead to the same handler owner.
    if (hitOwner != owner) return {O::Blocked, PathOf(hit)};
    return {O::Pressed, ""};
}

PressResult UIDriver::press(const std::string& path) {
    PressResult r = check(path);
    if (!r) return r;
    // The lookup needs no null checks: a passed check has just found the object and its rectangle,
    // and no frame has run since.
    Vector2 c = find(path)->GetComponent<RectTransform>()->screenCenter();
    ScriptedInput::TouchDown(kFinger, c);
    // Down and up need separate frames, so that the UI sees the finger held before it lifts.
    world_.Step();
    ScriptedInput::TouchUp(kFinger, c);
    world_.Step();
    return r;
}

PressResult UIDriver::drag(const std::string& path, Vector2 delta, int frames) {
    PressResult r = Check(path, true);
    if (!r) return r;
    // At least one move, which also keeps the division below from dividing by zero.
    frames = std::max(1, frames);
    Vector2 c = find(path)->GetComponent<RectTransform>()->screenCenter();
    ScriptedInput::TouchDown(kFinger, c);
    world_.Step();
    for (int i = 1; i <= frames; ++i) {
        // Measured from the start point, so rounding does not add up: 100 pixels over 4 frames go
        // to 25, 50, 75 and 100. The whole drag takes frames + 2 steps, with one for the touch and
        // one for the release.
        ScriptedInput::TouchMove(kFinger, c + delta * (static_cast<float>(i) / static_cast<float>(frames)));
        world_.Step();
    }
    ScriptedInput::TouchUp(kFinger, c + delta);
    world_.Step();
    return r;
}

// Makes no checks, so it can also press empty space or something that covers a control.
void UIDriver::pressAt(Vector2 screen) {
    ScriptedInput::TouchDown(kFinger, screen);
    world_.Step();
    ScriptedInput::TouchUp(kFinger, screen);
    world_.Step();
}

// The object's own Text wins over an input field's content, and a Text further down, even an
// inactive one, comes last. An empty result can also mean that the object was not found.
std::string UIDriver::text(const std::string& path) const {
    GameObject* go = find(path);
    if (!go) return "";
    if (auto* t = go->GetComponent<Text>()) return t->text;
    if (auto* f = go->GetComponent<InputField>()) return f->text();
    if (auto* t = go->GetComponentInChildren<Text>(true)) return t->text;
    return "";
}

// Tests activity, alpha, the screen and clipping, but not whether something else is drawn on top.
// An object without a rectangle passes once it is active and not transparent.
bool UIDriver::shown(const std::string& path) const {
    GameObject* go = find(path);
    if (!go || !go->activeInHierarchy()) return false;
    if (auto* g = go->GetComponent<Graphic>(); g && !g->enabled()) return false;
    if (AlphaChain(go) <= 0.001f) return false;
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) return true;
    UISystem::Refresh();
    Rect box = rt->screenRect();
    Rect screen(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // A box without area is not tested against the screen, so an empty container at zero size
    // still counts as shown.
    if (box.width > 0 && box.height > 0 && !box.Overlaps(screen)) return false;
    Rect clip;
    if (UISystem::ClipOf(go, clip) && box.width > 0 && !box.Overlaps(clip)) return false;
    return true;
}

std::string UIDriver::dump() const {
    std::ostringstream out;
    UISystem::Refresh();
    // Writes one object per line, indented two spaces per level, such as "  Play [Image] [Button]
    // @(10,20 100x40)".
    auto line = [&](GameObject* g, int depth) {
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << g->name();
        std::vector<std::string> kinds;
        for (auto& c : g->components()) {
            if (!c->alive()) continue;
            std::string k;
            // The first matching type names the component, so the order of the tests matters
            // wherever one type derives from another. Other types leave k empty and are not
            // listed.
            if (dynamic_cast<Canvas*>(c.get())) k = "Canvas";
            else if (dynamic_cast<CanvasGroup*>(c.get())) k = fmt::format("CanvasGroup a={:.2f}", static_cast<CanvasGroup*>(c.get())->alpha);
            else if (auto* p = dynamic_cast<UIPanel*>(c.get())) k = fmt::format("Panel depth={}", p->depth);
            else if (dynamic_cast<Button*>(c.get())) k = "Button";
            else if (auto* tg = dynamic_cast<Toggle*>(c.get())) k = tg->isOn() ? "Toggle on" : "Toggle off";
            else if (auto* s = dynamic_cast<Slider*>(c.get())) k = fmt::format("Slider {:.2f}", s->value());
            else if (auto* sb = dynamic_cast<Scrollbar*>(c.get())) k = fmt::format("Scrollbar {:.2f}", sb->value());
            else if (auto* sr = dynamic_cast<ScrollRect*>(c.get()))
                k = fmt::format("ScrollRect {:.2f},{:.2f}", sr->normalizedPosition().x, sr->normalizedPosition().y);
            else if (auto* f = dynamic_cast<InputField*>(c.get())) k = "InputField '" + f->text() + "'";
            else if (auto* t = dynamic_cast<Text*>(c.get())) k = "Text '" + t->text + "'";
            else if (dynamic_cast<Image*>(c.get())) k = "Image";
            if (!k.empty()) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) k += " (disabled)";
                kinds.push_back(k);
            }
        }
        for (auto& k : kinds) out << " [" << k << "]";
        if (!g->activeSelf()) out << " (inactive)";
        // The rectangle is printed for active objects only.
        if (auto* rt = g->GetComponent<RectTransform>(); rt && g->activeInHierarchy()) {
            Rect r = rt->screenRect();
            out << fmt::format(" @({:.0f},{:.0f} {:.0f}x{:.0f})", r.x, r.y, r.width, r.height);
        }
        out << "\n";
    };
    // A std::function, because a lambda held in auto could not call itself by name.
    std::function<void(GameObject*, int)> walk = [&](GameObject* g, int depth) {
        line(g, depth);
        for (Transform* c : g->transform()->children()) walk(c->gameObject(), depth + 1);
    };
    // Starts at root canvases only. A nested canvas is reached by the walk from its root and would
    // otherwise be printed twice.
    for (Canvas* c : Canvas::all())
        if (c->alive() && c->gameObject() && c->isRootCanvas()) walk(c->gameObject(), 0);
    return out.str();
}

}  // namespace engine::testing
