#pragma once
// The selectable look of a control-scheme button of the options: a selected and an unselected
// look, and a slight growth while selected.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class ControllerButton : public engine::Behaviour {
public:
    static inline const engine::Vector3 one{1, 1, 1};
    static inline const engine::Vector3 oneYBig{1.02f, 1.05f, 1};

    engine::Ref<engine::GameObject> selectGO;
    engine::Ref<engine::GameObject> unSelectGO;
    engine::Ref<engine::Transform> tr;

    void Awake() override;
    void SetSelect(bool selected);
    bool selected() const { return _selected; }

private:
    bool _selected = false;
};
