#pragma once
// Components that only hold references set by a designer (no code reads them), a tween completion
// target and an empty busy marker.
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"

#include <vector>

namespace engine {
class GameObject;
}

class AnimationCurveClipboard : public engine::Behaviour {
public:
    std::vector<engine::AnimationCurve> animationCurves;
};

class SceneObjectLinker : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> objects;
};

class ComponentLinker : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Component>> components;
};

// A completion target that a tween calls by name.
class Callback : public engine::Behaviour {
public:
    void OniTweenComlete() { engine::Debug::Log("Callback.OniTweenComlete"); }
};

class BusyIcon {};
