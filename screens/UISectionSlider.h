#pragma once
// A gauge of N section sprites: the first `value` of them in the on colour, the rest off.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <vector>

namespace engine {
class Image;
}

class UISectionSlider : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> sections;
    engine::Color onColor = engine::Color::white();
    engine::Color offColor = engine::Color::black();
    // An authoring request: take the sections from the direct child sprites, by name.
    bool updateSections = false;

    int value() const { return _value; }
    // Clamped to 0..the number of sections; an unchanged value repaints nothing.
    void value(int v);
    // The authoring step: rebuilds `sections` when asked, then clears the request.
    void EditorUpdate();

private:
    int _value = 0;
};
