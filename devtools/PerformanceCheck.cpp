/*
 * Fills the scene with copies of a target object, collects their renderers and draws two buttons
 * over them. Start builds the copies once; after that OnGUI shows the frame rate and passes clicks
 * on to FPS or to ChangeMaterial, which works on the collected renderers.
 */
#include "devtools/PerformanceCheck.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "foundation/EasyGUI.h"
#include "foundation/FPS.h"
#include "foundation/Vector3Tool.h"

#include <string>

void PerformanceCheck::Start() {
    // Registered before the target check, so the buttons appear even when nothing is placed.
    // OnDestroy takes the registration back.
    engine::gui::AddReceiver(this);
    FPS::instance();
    if (!target) {
        engine::Debug::LogWarning("[PerformanceCheck] no target to copy; nothing is placed.");
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Object::Instantiate(target.get(), transform());
        copy->transform()->SetLocalPosition(Vector3Tool::Random(-positionRange, positionRange, false));
        auto* renderer = copy->GetComponentInChildren<engine::Renderer>();
        if (!renderer) {
            engine::Debug::LogWarning("[PerformanceCheck] a copy has no renderer; it is left out of the material swap.");
            continue;
        }
        renderer->SetSharedMaterial(material);
        _renderers.emplace_back(renderer);
    }
    target->SetActive(false);  // only the copies are measured
}

void PerformanceCheck::OnDestroy() { engine::gui::RemoveReceiver(this); }

void PerformanceCheck::ChangeMaterial() {
    // A renderer that has been destroyed since Start leaves a null reference here and is skipped.
    for (auto& r : _renderers)
        if (r) r->SetSharedMaterial(material);
}

void PerformanceCheck::OnGUI() {
    EasyGUI* column = EasyGUI::instance();
    column->Set(0, 0, 100, 50);
    FPS* fps = FPS::instance();
    // Without an FPS object the label reads -/- and its button does nothing.
    const std::string label = fps ? std::to_string(fps->value) + "/" + std::to_string(fps->averageValue) : "-/-";
    column->Button(label, [fps] {
        if (fps) fps->Reset();
    });
    column->Button("Change Material", [this] { ChangeMaterial(); });
}
