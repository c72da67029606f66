/*
 * Colours a row of images up to a clamped count and, on request, refills that row from child
 * objects.
 */
#include "screens/UISectionSlider.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

void UISectionSlider::value(int v) {
    v = std::clamp(v, 0, static_cast<int>(sections.size()));
    if (v == _value) return;
    _value = v;
    // A value of 2 lights indices 0 and 1; empty entries are skipped but still count.
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (engine::Image* section = sections[i].get()) section->color = static_cast<int>(i) < v ? onColor : offColor;
}

void UISectionSlider::EditorUpdate() {
    if (!updateSections) return;
    std::vector<engine::Image*> found;
    for (engine::Transform* child : transform()->children())
        if (engine::Image* image = child->gameObject()->GetComponent<engine::Image>()) found.push_back(image);
    // Names compare as text, so "10" comes before "2"; equal names keep child order.
    std::stable_sort(found.begin(), found.end(),
                     [](const engine::Image* a, const engine::Image* b) { return a->gameObject()->name() < b->gameObject()->name(); });
    sections.assign(found.begin(), found.end());
    updateSections = false;
}
