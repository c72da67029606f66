/*
 * One coroutine, begun in Start, waits a frame at a time until SetActive raises the flag, then
 * gives the flash a new random scale for each random delay and lowers the flag itself.
 */
#include "vehicle/BackfireController.h"

#include "engine/core/GameObject.h"

void BackfireController::Awake() {
    _transform = transform();
    if (!_renderer) _renderer = GetComponent<engine::Renderer>();
    if (engine::Renderer* r = _renderer.get()) r->SetEnabled(false);
    _active = false;
    _scale.emplace(randomMinScale, randomMaxScale, 50);
}

void BackfireController::Start() { StartCoroutine(FlashProcess()); }

void BackfireController::SetActive(bool value) {
    if (_active == value) return;
    _active = value;
    if (engine::Renderer* r = _renderer.get()) r->SetEnabled(value);
}

engine::Routine BackfireController::FlashProcess() {
    for (;;) {
        while (!_active) co_await engine::WaitForNextFrame();
        const int flashes = _count.random();
        for (int i = 0; i < flashes; ++i) {
            if (engine::Transform* t = _transform.get(); t && _scale) t->SetLocalScale(_scale->random());
            co_await engine::WaitForSeconds(_delay.random());
        }
        // Hides the flash and sends the loop back to waiting, so each burst needs a new
        // SetActive(true).
        SetActive(false);
    }
}
