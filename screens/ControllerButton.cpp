/*
 * Shows one of two objects and hides the other, and enlarges the button 2% in width and 5% in
 * height while selected.
 */
#include "screens/ControllerButton.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"

void ControllerButton::Awake() { tr = transform(); }

void ControllerButton::SetSelect(bool selected) {
    _selected = selected;
    if (engine::GameObject* go = selectGO.get()) go->SetActive(selected);
    if (engine::GameObject* go = unSelectGO.get()) go->SetActive(!selected);
    // Before Awake has filled tr, the component's own transform stands in.
    engine::Transform* t = tr.get() ? tr.get() : transform();
    t->SetLocalScale(selected ? oneYBig : one);
}
