#pragma once
// A brake lamp (lit or unlit variant): shown or hidden through its renderer.
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

class BrakeLightController : public engine::Behaviour {
public:
    bool _active = false;
    engine::Ref<engine::Renderer> _renderer;

    bool active() const { return _active; }
    void SetActive(bool value) {
        if (_active == value) return;
        _active = value;
        if (engine::Renderer* r = _renderer.get()) r->SetEnabled(value);
    }

    void Awake() override {
        if (!_renderer) _renderer = GetComponent<engine::Renderer>();
        _active = _renderer && _renderer->enabled();
    }
};
