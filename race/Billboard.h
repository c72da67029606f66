#pragma once
// Objects that turn to face the main camera, by default only about their vertical axis; and the
// editor's capture set-up for billboard images, which does nothing while the game runs.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
}

class Billboard : public engine::Behaviour {
public:
    bool lookXAngle = false;
    bool lookYAngle = true;
    bool lookZAngle = false;
    engine::Ref<engine::Transform> _mainCamera;
    engine::Ref<engine::Transform> _transform;
    engine::Vector3 _v;

    void Start() override;
    void Update() override;
};

class BillboardCapture : public engine::Behaviour {
public:
    static constexpr const char* RESOURCE_PATH = "Billboard Manager/Resources/";
    engine::Ref<engine::Camera> camera;
    int imageWidth = 512;
    int imageHeight = 512;
    std::vector<engine::Ref<engine::GameObject>> targets;
};
