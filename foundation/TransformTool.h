#pragma once
// Sets single axes of a transform, and finds objects and descendants.
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

#include <string>
#include <type_traits>

class TransformTool {
public:
    // t1's world position = (t2.x, t2.y, t1's own z).
    static void PositionXY(engine::Transform* t1, const engine::Transform* t2);

    static void LocalPosition(engine::Transform* t, float x, float y);  // keeps the local z
    static void LocalPosition(engine::Transform* t, float x, float y, float z);
    static void LocalPositionX(engine::Transform* t, float value);
    static void LocalPositionY(engine::Transform* t, float value);
    static void LocalPositionZ(engine::Transform* t, float value);

    // One local Euler angle set; the others are read back from the current rotation.
    static void LocalEulerAnglesX(engine::Transform* t, float value);
    static void LocalEulerAnglesY(engine::Transform* t, float value);
    static void LocalEulerAnglesZ(engine::Transform* t, float value);

    static void LocalScale(engine::Transform* t, float x, float y);  // keeps z
    static void LocalScale(engine::Transform* t, float x, float y, float z);
    static void LocalScaleX(engine::Transform* t, float value);
    static void LocalScaleY(engine::Transform* t, float value);
    static void LocalScaleZ(engine::Transform* t, float value);

    // A move along the transform's own axis.
    static void TranslateX(engine::Transform* t, float value);
    static void TranslateY(engine::Transform* t, float value);
    static void TranslateZ(engine::Transform* t, float value);

    // atan2(axis . (from x to), from . to) in degrees, -180..180.
    static float AngleSigned(engine::Vector3 from, engine::Vector3 to, engine::Vector3 axis);
    // From t's up direction to the direction of target, about the world z axis: the pointing
    // angle in a screen-plane layout.
    static float AngleSigned(const engine::Transform* t, const engine::Transform* target);

    // The active scene object of that name, or null.
    static engine::GameObject* Find(const std::string& name);
    // The descendant of t at the relative path ("a/b"), then its component T; null when missing.
    template <class T>
    static T* Find(const engine::Transform* t, const std::string& path) {
        if (!t) return nullptr;
        engine::Transform* child = t->Find(path);
        if (!child) return nullptr;
        if constexpr (std::is_same_v<T, engine::Transform>) return child;
        else return child->gameObject()->GetComponent<T>();
    }
    template <class T>
    static T* FindChild(const engine::Transform* t, const std::string& name) {
        return Find<T>(t, name);
    }
};

class ComponentTool {
public:
    // Adds a new T to the scene object that carries component.
    template <class T>
    static T* AddComponent(const engine::Component* component) {
        if (!component || !component->alive() || !component->gameObject()) return nullptr;
        return component->gameObject()->AddComponent<T>();
    }
};
