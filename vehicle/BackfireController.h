#pragma once
// One exhaust flash: a burst of 3 to 5 flashes of random size, each shown for 10 to 15 ms.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/Renderer.h"
#include "foundation/floatRandomBox.h"

#include <optional>

class BackfireController : public engine::Behaviour {
public:
    static constexpr int SHOW_MIN_COUNT = 3;
    static constexpr int SHOW_MAX_COUNT = 6;  // exclusive
    static constexpr float SHOW_MIN_DELAY = 0.01f;
    static constexpr float SHOW_MAX_DELAY = 0.015f;

    engine::Vector3 randomMinScale{0.5f, 0.5f, 0.5f};
    engine::Vector3 randomMaxScale{1, 1, 2.5f};
    bool _active = false;
    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<engine::Transform> _transform;

    bool active() const { return _active; }
    // A change shows or hides the flash; setting it while a burst runs starts no second burst.
    void SetActive(bool value);

    void Awake() override;
    void Start() override;

private:
    intRandomBox _count{SHOW_MIN_COUNT, SHOW_MAX_COUNT, 50};
    floatRandomBox _delay{SHOW_MIN_DELAY, SHOW_MAX_DELAY, 50};
    std::optional<Vector3RandomBox> _scale;  // made once the template has set the bounds
    engine::Routine FlashProcess();
};
