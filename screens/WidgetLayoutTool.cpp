/*
 * Arranges the widgets under a panel by rewriting parents, depths and local z in the scene itself;
 * the functions keep no state of their own. ConstructWidget is the full pass: it flattens the
 * hierarchy, numbers the depths, then walks the widgets in that order and steps z at each change
 * of texture. The order matters, since the walk relies on the depths just written. When a texture
 * returns, the remaining widgets go to a child panel and the pass runs again on that panel.
 */
#include "screens/WidgetLayoutTool.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <functional>
#include <set>

// Like the two tests below, answers false for a null transform.
bool WidgetLayoutTool::IsWidget(const engine::Transform* t) { return t && t->gameObject()->GetComponent<engine::Graphic>(); }
bool WidgetLayoutTool::IsPanel(const engine::Transform* t) { return t && t->gameObject()->GetComponent<engine::UIPanel>(); }
bool WidgetLayoutTool::IsLabel(const engine::Transform* t) { return t && t->gameObject()->GetComponent<engine::Text>(); }

void WidgetLayoutTool::SetLocalPositionZ(engine::Transform* t, float z) {
    if (!t) return;
    engine::Vector3 p = t->localPosition();
    p.z = z;
    t->SetLocalPosition(p);
}

// Textures are compared by this name, so widgets without a texture share the empty name and count
// as having the same one.
std::string WidgetLayoutTool::GetAtlasName(const engine::Graphic* widget) {
    const auto texture = widget ? widget->mainTexture() : nullptr;
    return texture ? texture->name() : std::string();
}

engine::UIPanel* WidgetLayoutTool::FindMyPanel(engine::Transform* transform) {
    // The search starts at the parent: a panel on the object itself is not returned.
    for (engine::Transform* t = transform ? transform->parent() : nullptr; t; t = t->parent())
        if (auto* panel = t->gameObject()->GetComponent<engine::UIPanel>()) return panel;
    return nullptr;
}

std::vector<engine::Graphic*> WidgetLayoutTool::CollectWidget(engine::GameObject* object) {
    if (!object) return {};
    std::vector<engine::Graphic*> widgets = object->GetComponentsInChildren<engine::Graphic>(true);
    // The sort is stable, so widgets of equal depth keep the order in which they were collected.
    std::stable_sort(widgets.begin(), widgets.end(), [](const engine::Graphic* a, const engine::Graphic* b) { return a->depth < b->depth; });
    return widgets;
}

void WidgetLayoutTool::LineupWidget(engine::GameObject* object) {
    if (!object) return;
    engine::Transform* root = object->transform();
    for (engine::Graphic* widget : CollectWidget(object)) {
        engine::Transform* t = widget->transform();
        if (t == root || t->parent() == root) continue;
        // Only the direct parent decides. In root > Group > A > B, with A and B widgets and Group
        // plain, A moves under the root, B stays under A, and Group is left empty for the pruning
        // below.
        if (!IsWidget(t->parent()) && !IsPanel(t->parent())) t->SetParent(root, true);
    }
    // Plain objects that held widgets and now hold nothing.
    std::function<void(engine::Transform*)> prune = [&](engine::Transform* t) {
        // A copy, because pruning deletes children during the loop. Children go first, so a chain
        // of empty objects disappears from the bottom up in one pass.
        const std::vector<engine::Transform*> children = t->children();
        for (engine::Transform* child : children) prune(child);
        // An object with more than two components is kept even when it has no children.
        if (t != root && t->childCount() == 0 && !IsWidget(t) && !IsPanel(t) &&
            t->gameObject()->GetComponents<engine::Component>().size() <= 2)
            engine::Object::DestroyImmediate(t->gameObject());
    };
    prune(root);
}

void WidgetLayoutTool::SortWidgetDepth(engine::GameObject* object, int beginDepth, bool alwaysTopLabel) {
    std::vector<engine::Graphic*> widgets = CollectWidget(object);
    // The partition keeps the depth order within both groups. A label at 5 and images at 7 and 9,
    // numbered from 0, end with the images at 0 and 1 and the label at 2.
    if (alwaysTopLabel)
        std::stable_partition(widgets.begin(), widgets.end(), [](const engine::Graphic* w) { return !IsLabel(w->transform()); });
    int depth = beginDepth;
    for (engine::Graphic* w : widgets) w->depth = depth++;
}

// With textures A, A, B, A, beginZ 0, zStep 1 and beginDepth 0, the first three widgets get z 0, 0
// and 1. The fourth brings A back, so it moves into a new panel at z 2 and is laid out there from
// z 0 and depth 3.
void WidgetLayoutTool::ConstructWidget(engine::UIPanel* panel, float beginZ, float zStep, int beginDepth, bool alwaysTopLabel) {
    if (!panel) return;
    engine::GameObject* object = panel->gameObject();
    LineupWidget(object);
    SortWidgetDepth(object, beginDepth, alwaysTopLabel);
    // Collected again, since the depths have just been renumbered.
    std::vector<engine::Graphic*> widgets = CollectWidget(object);
    float z = beginZ;
    std::set<std::string> used;
    std::string previous;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const std::string atlas = GetAtlasName(widgets[i]);
        // The first widget has no neighbour before it, so it never counts as a change.
        if (i > 0 && atlas != previous) {
            z += zStep;
            if (used.count(atlas)) {
                // The texture comes back: the rest goes into a panel of its own, further on.
                engine::GameObject* next = engine::GameObject::Create("Panel", object->transform());
                engine::EnsureRect(next);
                auto* nextPanel = next->AddComponent<engine::UIPanel>();
                nextPanel->depth = panel->depth + 1;
                SetLocalPositionZ(next->transform(), z);
                for (std::size_t j = i; j < widgets.size(); ++j) widgets[j]->transform()->SetParent(next->transform(), true);
                // The new panel's own z already holds the step, so its widgets restart at 0, while
                // the depths carry on from the first moved widget. That call handles the whole
                // rest, hence the return.
                ConstructWidget(nextPanel, 0, zStep, widgets[i]->depth, alwaysTopLabel);
                return;
            }
        }
        used.insert(atlas);
        previous = atlas;
        SetLocalPositionZ(widgets[i]->transform(), z);
    }
}
