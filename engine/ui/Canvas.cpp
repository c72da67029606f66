#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> r;
    return r;
}
}  // namespace

Canvas::Canvas() { registry().push_back(this); }

Canvas::~Canvas() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Canvas*>& Canvas::all() { return registry(); }

void Canvas::Awake() {
    EnsureRect(gameObject());
    UISystem::EnsureHooked();
}

float Canvas::ScaleFactorFor(int w, int h) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(1e-4f, constantScaleFactor);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    float lw = std::log2(static_cast<float>(w) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(h) / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::pow(2.0f, lw + (lh - lw) * m);
}

float Canvas::scaleFactor() const { return ScaleFactorFor(Screen::width(), Screen::height()); }

bool Canvas::isRootCanvas() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    for (; p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && c->alive()) return false;
    return true;
}

}  // namespace engine
