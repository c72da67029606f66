#include "race/InGameCameraEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void InGameCameraEffect::Awake() {
    instance = this;
    camera = GetComponent<engine::Camera>();
}

void InGameCameraEffect::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}
