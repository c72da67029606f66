#pragma once
// The screen base. Every screen is a behaviour on the root object of its screen; the base keeps, in
// state shared by all screens, the stack of open full screens (the focused one on top), a pool by
// name and the two roots screens are placed under. It opens screens from their templates
// ("Prefab/UI/" + class name), orders the depths of their widget panels, tells screens when they
// lose or regain the focus, closes them and destroys them one second after closing.
//
// A screen that goes away with its scene (destroyed without a Close) leaves the stack and the
// focus at once and is never called again.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PerRun.h"
#include "engine/scene/Transform.h"
#include "foundation/TypeNameTool.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Button;
class Camera;
class Toggle;
class UIPanel;
class UITweener;
}  // namespace engine

class UI : public engine::Behaviour {
public:
    enum class RootChannel : int { _2D = 0, _3D = 1 };

    static constexpr const char* ASSET_PATH = "Prefab/UI/";
    static constexpr const char* ROOT_2D_NAME = "UI Root (2D)";
    static constexpr const char* ROOT_3D_NAME = "UI Root (3D)";

    // Which root takes new screens (for the run: a new run starts on the 2D root).
    static inline engine::PerRun<RootChannel> rootChannel{RootChannel::_2D};

    // ---- the shared state ----
    static engine::Transform* root2D();
    static engine::Transform* root3D();
    static engine::Transform* root();
    // The camera of the root's child named "Camera"; null when there is none.
    static engine::Camera* camera();
    static UI* focus();
    // Open full screens, bottom first (screens that went away are left out).
    static std::vector<UI*> stack();
    static UI* pooled(const std::string& name);

    // ---- a screen ----
    // The screen's own widget panels (embedded screens' panels are appended at run time).
    std::vector<engine::Ref<engine::UIPanel>> uiPanels;
    bool building = false;    // a screen placed in a scene with this set removes itself
    bool isEmbedded = false;  // lives inside another screen, not on the stack
    bool isPool = false;      // belongs to the pool: never destroyed on close
    bool isClose = false;

    bool visible() const { return _visible; }
    void SetVisible(bool value);
    // Moves the screen within the stack; the new top becomes the focus.
    void SetStackIndex(int value);

    // Opens the screen of class T (named after the class) under `parent`, or the current root
    // when null. A template without the screen opens as a plain object and gives null.
    template <class T>
    static T* Show(engine::Transform* parent = nullptr) {
        engine::GameObject* go = Open(TypeNameTool::Of<T>(), parent);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // The pooled screen of that name, made into the pool from its template when there is none.
    static UI* PutPool(const std::string& name, engine::Transform* parent);
    void Close();
    static bool IsNullOrClose(const UI* ui);

    // A toolkit button's sprite and its colours take the alpha, keeping their red, green and blue.
    static void SetButtonColor(engine::Button* button, float alpha);
    static void SetButtonColor(engine::Button* button, int alpha);

    // Gives every open screen's panels their depths, bottom screen first.
    static void PanelUpdate();

    // One choice among toolkit toggles.
    class ToggleController {
    public:
        std::vector<engine::Ref<engine::Toggle>> toggles;
        // The index of the first toggle that is on; 0 when none is.
        int value() const;
        void SetValue(int index);
        static void Set(const std::vector<engine::Ref<engine::Toggle>>& toggles, int index);
        template <class E>
        E ToEnum() const {
            return static_cast<E>(value());
        }
    };

    // Toolkit tweeners played together.
    class TweenersController {
    public:
        std::vector<engine::Ref<engine::UITweener>> tweeners;
        // Nothing when the first tweener is already enabled; else each is enabled, reset to its
        // beginning and played forward.
        void PlayForward();
        // Nothing when the first tweener is disabled; else each is sampled at its start and disabled.
        void Stop();
    };

    // Tabs: one toggle and one content object per tab.
    class TabController {
    public:
        ToggleController tabs;
        std::vector<engine::Ref<engine::GameObject>> contents;
        int _count = 0;
        void Initialize(int tab);
        void UpdateContents(int tab);
    };

    // ---- hooks ----
    void Awake() override;  // the creation step
    void OnEnable() override;
    void OnDisable() override;  // re-reads the screen's visibility
    void OnDestroy() override;
    void Update() override;
    virtual void OnFocusUpdate() {}
    virtual void OnLeave() {}
    virtual void OnReturn() {}
    virtual void OnClose() {}

private:
    static engine::GameObject* Open(const std::string& name, engine::Transform* parent);
    void Create(bool inScene, engine::Transform* parent, bool pool);
    void Register(bool byCall);
    void Pool(const std::string& name);

    bool _visible = false;
};

// The base of full screens: adds the camera-change and back hooks.
class UI_BasicMonitor : public UI {
public:
    // Calls OnChangeCamera on the frame the "Change Camera" button (C, or the gamepad's Y) goes down.
    void OnFocusUpdate() override;
    virtual void OnChangeCamera() {}
    virtual void OnBack() {}
};
