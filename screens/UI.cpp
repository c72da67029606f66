/*
 * Keeps the stack of open screens, the focused screen and a pool of hidden ones in file-wide
 * variables. Open and PutPool fill g_slots and instantiate a template; the new screen's Awake
 * takes the slots, Create places it, and Register puts it on the stack or, if embedded, joins its
 * panels to a host screen. Close removes a screen and passes the focus to the one below. The slots
 * must be filled directly before Instantiate, because the next screen to wake consumes them.
 */
#include "screens/UI.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITweener.h"

#include <algorithm>


namespace {

// The creation slots: what Show hands to the creation step of the screen it instantiates. A
// screen the engine makes as part of a scene finds them at their defaults.
struct CreationSlots {
    bool inScene = true;
    std::string name;
    engine::Transform* parent = nullptr;
    bool pool = false;
};
CreationSlots g_slots;

engine::Ref<engine::Transform> g_root2D, g_root3D;
engine::Ref<UI> g_focus;
// An entry gives null once its screen is destroyed, so dead entries are dropped before the stack
// is walked or its top is read.
std::vector<engine::Ref<UI>> g_stack;
std::map<std::string, engine::Ref<UI>> g_pool;

void DropDeadEntries() {
    g_stack.erase(std::remove_if(g_stack.begin(), g_stack.end(), [](const engine::Ref<UI>& s) { return !s.get(); }),
                  g_stack.end());
}

// The index holds only until the stack next changes; -1 means the screen is not on it.
int StackIndexOf(const UI* ui) {
    for (std::size_t i = 0; i < g_stack.size(); ++i)
        if (g_stack[i].get() == ui) return static_cast<int>(i);
    return -1;
}

UI* Top() {
    DropDeadEntries();
    return g_stack.empty() ? nullptr : g_stack.back().get();
}

// Tries the cached reference, then an object of that name, then a template, and last a bare
// canvas.
engine::Transform* FindOrMakeRoot(engine::Ref<engine::Transform>& cache, const char* name) {
    if (engine::Transform* cached = cache.get()) return cached;
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go) {
        if (const engine::Template* t = engine::Resources::LoadTemplate(std::string(UI::ASSET_PATH) + name)) {
            go = engine::Object::Instantiate(t);
        } else {
            engine::Debug::LogWarningFormat("[UI] no root template \"{}{}\"; a plain canvas stands in.", UI::ASSET_PATH, name);
            go = engine::GameObject::Create(name);
            go->AddComponent<engine::Canvas>();
        }
        if (go) go->SetName(name);
    }
    cache = go ? go->transform() : nullptr;
    return cache.get();
}

}  // namespace

engine::Transform* UI::root2D() { return FindOrMakeRoot(g_root2D, ROOT_2D_NAME); }
engine::Transform* UI::root3D() { return FindOrMakeRoot(g_root3D, ROOT_3D_NAME); }
engine::Transform* UI::root() { return rootChannel.get() == RootChannel::_3D ? root3D() : root2D(); }

engine::Camera* UI::camera() {
    engine::Transform* r = root();
    engine::Transform* child = r ? r->Find("Camera") : nullptr;
    return child ? child->gameObject()->GetComponent<engine::Camera>() : nullptr;
}

UI* UI::focus() { return g_focus.get(); }

std::vector<UI*> UI::stack() {
    DropDeadEntries();
    std::vector<UI*> out;
    for (const auto& s : g_stack) out.push_back(s.get());
    return out;
}

UI* UI::pooled(const std::string& name) {
    auto it = g_pool.find(name);
    return it == g_pool.end() ? nullptr : it->second.get();
}

// A closed screen lives on for a second before it is destroyed, and a pooled one stays hidden;
// both count as closed here.
bool UI::IsNullOrClose(const UI* ui) { return !ui || !ui->alive() || ui->isClose; }

engine::GameObject* UI::Open(const std::string& name, engine::Transform* parent) {
    // A pooled screen is shown again without a new Awake. If it is still on the stack, Register
    // returns early and the call only moves it to the given parent.
    if (UI* pooledScreen = pooled(name)) {
        pooledScreen->Create(false, parent, false);
        return pooledScreen->gameObject();
    }
    const engine::Template* t = engine::Resources::LoadTemplate(ASSET_PATH + name);
    if (!t) {
        engine::Debug::LogErrorFormat("[UI] error: no screen template \"{}{}\".", ASSET_PATH, name);
        return nullptr;
    }
    g_slots = CreationSlots{false, name, parent, false};
    engine::GameObject* go = engine::Object::Instantiate(t);
    // Without a UI on the object, no Awake of its own takes the slots. They are reset so that a
    // later screen does not inherit them, and the object is placed here as Create would do it.
    if (go && !go->GetComponent<UI>()) {
        g_slots = CreationSlots{};
        go->transform()->SetParent(parent ? parent : root(), false);
        go->transform()->SetLocalPosition(engine::Vector3());
    }
    return go;
}

UI* UI::PutPool(const std::string& name, engine::Transform* parent) {
    // One instance per name: a second call returns the first one and ignores the parent.
    if (UI* pooledScreen = pooled(name)) return pooledScreen;
    const engine::Template* t = engine::Resources::LoadTemplate(ASSET_PATH + name);
    if (!t) {
        engine::Debug::LogErrorFormat("[UI] error: no screen template \"{}{}\".", ASSET_PATH, name);
        return nullptr;
    }
    // With pool set, Awake places the screen and hides it without registering it, so the stack and
    // the focus stay untouched.
    g_slots = CreationSlots{false, name, parent, true};
    engine::GameObject* go = engine::Object::Instantiate(t);
    g_slots = CreationSlots{};
    return go ? go->GetComponent<UI>() : nullptr;
}

void UI::Awake() {
    // Copied and reset first, so that a screen waking after this one counts as part of a scene
    // instead of taking this one's name and parent.
    const CreationSlots slots = g_slots;
    g_slots = CreationSlots{};
    if (uiPanels.empty())
        for (engine::UIPanel* panel : gameObject()->GetComponentsInChildren<engine::UIPanel>(true)) uiPanels.emplace_back(panel);
    if (slots.inScene) {
        Create(true, transform()->parent(), false);
    } else {
        Create(false, slots.parent, slots.pool);
        if (slots.pool && !slots.name.empty()) Pool(slots.name);
    }
}

void UI::Create(bool inScene, engine::Transform* parent, bool pool) {
    if (inScene) {
        // A scene screen is embedded unless it hangs directly under its channel's root. Register
        // gives stack entries and focus only to screens that are not embedded.
        isEmbedded = transform()->parent() != root();
        if (building) {
            engine::Object::Destroy(gameObject());
            return;
        }
        Register(false);
        return;
    }
    isEmbedded = parent != nullptr;
    transform()->SetParent(parent ? parent : root(), false);
    transform()->SetLocalPosition(engine::Vector3());
    if (!pool) Register(true);
}

void UI::Register(bool byCall) {
    // A screen already on the stack is left alone, which prevents a double entry.
    if (StackIndexOf(this) >= 0) return;
    isClose = false;
    gameObject()->SetActive(true);
    _visible = true;
    if (isEmbedded) {
        UI* rootScreen = nullptr;
        for (engine::Transform* t = transform()->parent(); t && !rootScreen; t = t->parent())
            rootScreen = t->gameObject()->GetComponent<UI>();
        // With no screen among its ancestors, an embedded screen joins the focused one.
        if (!rootScreen) rootScreen = focus();
        if (!rootScreen || rootScreen == this) return;
        // The host's list now includes these panels, so PanelUpdate numbers them after the host's
        // own.
        if (byCall) rootScreen->uiPanels.insert(rootScreen->uiPanels.end(), uiPanels.begin(), uiPanels.end());
    } else {
        // Told before g_focus changes, so focus() still names the leaving screen inside OnLeave.
        if (UI* old = focus(); old && old != this) old->OnLeave();
        g_stack.emplace_back(this);
        g_focus = this;
    }
    PanelUpdate();
}

void UI::Pool(const std::string& name) {
    isPool = true;
    isClose = true;
    gameObject()->SetActive(false);
    _visible = false;
    g_pool[name] = this;
}

// Depth counts on through the stack from the bottom up: if the first screen has two panels and the
// second three, they get 0 and 1, then 2, 3 and 4. Panels of upper screens thus always have the
// higher depths.
void UI::PanelUpdate() {
    DropDeadEntries();
    int depth = 0;
    for (const auto& entry : g_stack) {
        UI* screen = entry.get();
        auto& panels = screen->uiPanels;
        panels.erase(std::remove_if(panels.begin(), panels.end(),
                                    [](const engine::Ref<engine::UIPanel>& p) { return !p.get(); }),
                     panels.end());
        for (const auto& panel : panels) panel->depth = depth++;
    }
}

void UI::Close() {
    if (isClose) return;
    // Set before any callback runs, so a nested Close on the same screen returns at once.
    isClose = true;
    SetVisible(false);
    UI* newTop = nullptr;
    if (!isEmbedded) {
        const int index = StackIndexOf(this);
        if (index < 0) return;
        g_stack.erase(g_stack.begin() + index);
        UI* top = Top();
        if (!top) {
            g_focus = nullptr;
        } else if (top != focus()) {
            g_focus = top;
            newTop = top;
        }
    }
    // The focus has already moved when OnClose runs; the screen that gained it hears OnReturn
    // afterwards.
    OnClose();
    if (newTop) newTop->OnReturn();
    // A pooled screen is kept for the next Open.
    if (!isPool) engine::Object::Destroy(gameObject(), 1.0f);
}

void UI::SetVisible(bool value) {
    if (value == _visible) return;
    gameObject()->SetActive(value);
    _visible = gameObject()->activeSelf();
}

void UI::SetStackIndex(int value) {
    const int i = StackIndexOf(this);
    if (i < 0) return;
    engine::Ref<UI> self = g_stack[static_cast<std::size_t>(i)];
    g_stack.erase(g_stack.begin() + i);
    // The value counts positions before the removal, so it drops by one when the screen moves up.
    // With three screens, moving the first to 3 inserts at 2 and puts it on top; moving it to 2
    // inserts at 1, between the other two. Values out of range end up at the nearest end.
    int at = i < value ? value - 1 : value;
    at = std::clamp(at, 0, static_cast<int>(g_stack.size()));
    g_stack.insert(g_stack.begin() + at, self);
    PanelUpdate();
    UI* top = Top();
    if (top && top != focus()) {
        // OnLeave runs while the old screen is still the focus, OnReturn once the new one is.
        if (UI* old = focus()) old->OnLeave();
        g_focus = top;
        top->OnReturn();
    }
}

void UI::OnEnable() { _visible = gameObject()->activeSelf(); }

void UI::OnDisable() { _visible = gameObject()->activeSelf(); }

void UI::OnDestroy() {
    // A screen that went with its scene: out of the stack and the pool, and no longer the focus.
    const int index = StackIndexOf(this);
    if (index >= 0) g_stack.erase(g_stack.begin() + index);
    for (auto it = g_pool.begin(); it != g_pool.end();) it = (it->second.get() == this) ? g_pool.erase(it) : std::next(it);
    if (g_focus.get() == this) g_focus = nullptr;
    // The screen left on top takes the focus silently, without OnReturn.
    if (!g_focus.get()) g_focus = Top();
}

// A derived screen that overrides Update has to call this one, or its OnFocusUpdate no longer
// runs.
void UI::Update() {
    if (focus() == this) OnFocusUpdate();
}

void UI::SetButtonColor(engine::Button* button, float alpha) {
    if (!button) return;
    const float saved = button->colors.fadeDuration;
    button->colors.fadeDuration = 0;
    if (engine::Graphic* target = button->targetGraphic.get()) {
        // A colour tween still running on the graphic would overwrite the new alpha.
        engine::TweenManager::Kill(target);
        target->color.a = alpha;
    }
    button->colors.normalColor.a = alpha;
    button->colors.highlightedColor.a = alpha;
    button->colors.pressedColor.a = alpha;
    button->colors.fadeDuration = saved;
}

// Whole numbers use the 0 to 255 scale: 128 gives about 0.5. Mind the literal, since 1 means
// nearly transparent here while 1.0f means opaque.
void UI::SetButtonColor(engine::Button* button, int alpha) { SetButtonColor(button, static_cast<float>(alpha) / 255.0f); }

int UI::ToggleController::value() const {
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (engine::Toggle* t = toggles[i].get(); t && t->isOn()) return static_cast<int>(i);
    // Also the answer when no toggle is on, so 0 does not prove that the first one is.
    return 0;
}

void UI::ToggleController::SetValue(int index) { Set(toggles, index); }

// An index that matches no toggle, such as -1, switches them all off.
void UI::ToggleController::Set(const std::vector<engine::Ref<engine::Toggle>>& toggles, int index) {
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        engine::Toggle* t = toggles[i].get();
        if (!t) continue;
        engine::ToggleGroup* group = t->group();
        const bool allowed = group ? group->allowSwitchOff : false;
        // A group that forbids switching off would keep its last active toggle on, so the
        // permission is granted for this one change and then restored.
        if (group) group->allowSwitchOff = true;
        t->SetIsOn(static_cast<int>(i) == index);
        if (group) group->allowSwitchOff = allowed;
    }
}

void UI::TweenersController::PlayForward() {
    // The first tweener stands for the whole set: while it is enabled, another call does not
    // restart the animation.
    if (tweeners.empty() || !tweeners[0] || tweeners[0]->enabled()) return;
    for (const auto& t : tweeners) {
        if (engine::UITweener* tweener = t.get()) {
            tweener->SetEnabled(true);
            tweener->ResetToBeginning();
            tweener->PlayForward();
        }
    }
}

void UI::TweenersController::Stop() {
    if (tweeners.empty() || !tweeners[0] || !tweeners[0]->enabled()) return;
    for (const auto& t : tweeners) {
        if (engine::UITweener* tweener = t.get()) {
            // Returns the widget to its starting look; disabling alone would freeze it midway.
            tweener->Sample(0, false);
            tweener->SetEnabled(false);
        }
    }
}

void UI::TabController::Initialize(int tab) {
    // Counted once here, so toggles added later are ignored until Initialize runs again.
    _count = static_cast<int>(tabs.toggles.size());
    tabs.SetValue(tab);
    UpdateContents(tab);
}

// A tab outside the range hides every content object that is covered.
void UI::TabController::UpdateContents(int tab) {
    for (int i = 0; i < _count && i < static_cast<int>(contents.size()); ++i)
        if (engine::GameObject* go = contents[static_cast<std::size_t>(i)].get()) go->SetActive(i == tab);
}

// Reached through UI::Update only while this screen has the focus, so the camera key does nothing
// under another screen.
void UI_BasicMonitor::OnFocusUpdate() {
    using engine::Input;
    if (Input::GetKeyDown(engine::KeyCode::C) || Input::GetGamepadButtonDown(engine::GamepadButton::Y)) OnChangeCamera();
}
