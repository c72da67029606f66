#pragma once
// Authoring tools of the widget toolkit, for laying out screens while they are edited: nothing
// calls them while the game runs.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Graphic;
class Transform;
class UIPanel;
}  // namespace engine

class WidgetDepthSettings : public engine::Behaviour {
public:
    float beginZ = 0;
    float zStep = 1;
    int beginDepth = 0;
    bool alwaysTopUILabel = true;
};

class WidgetLayoutTool {
public:
    // Moves every widget directly under `object` (a widget under a plain object leaves it; widgets
    // under widgets or panels stay with them), then deletes the plain objects left empty.
    static void LineupWidget(engine::GameObject* object);
    // The widgets under `object`, by depth; none when there are none.
    static std::vector<engine::Graphic*> CollectWidget(engine::GameObject* object);
    // Depths from beginDepth in depth order; with alwaysTopLabel every label after every other
    // widget.
    static void SortWidgetDepth(engine::GameObject* object, int beginDepth, bool alwaysTopLabel);
    // On an object with a panel: lines up, numbers the depths, and steps z each time the texture
    // changes between neighbours; a texture that comes back after another moves the rest into a
    // new child panel "Panel" one step further on.
    static void ConstructWidget(engine::UIPanel* panel, float beginZ, float zStep, int beginDepth, bool alwaysTopLabel);
    static std::string GetAtlasName(const engine::Graphic* widget);
    static engine::UIPanel* FindMyPanel(engine::Transform* transform);
    static bool IsWidget(const engine::Transform* t);
    static bool IsPanel(const engine::Transform* t);
    static bool IsLabel(const engine::Transform* t);
    static void SetLocalPositionZ(engine::Transform* t, float z);
};
