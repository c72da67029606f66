#pragma once
// Per-layer culling distances on a camera: small scenery on the named layers stops drawing well
// before the far clip plane.
#include "engine/core/Component.h"

#include <array>
#include <vector>

namespace engine {
class Camera;
}

struct LayerCullingDistanceData {
    int layer = 0;  // a layer mask; its highest layer is the one meant
    float distance = 0;
};

class CameraCullingDistances : public engine::Behaviour {
public:
    std::vector<LayerCullingDistanceData> datas;
    std::array<float, 32> distances{};
    engine::Ref<engine::Camera> camera;

    // The index of the highest set bit of a positive mask; 31 for 0 or less.
    static int ToLayer(int bitmask);
    // Every layer back to the far clip plane, for the rest of the race.
    void TurnOff();

    void Start() override;
};

// A marker component without behaviour.
class CameraLayerCullingDistances : public engine::Behaviour {};
