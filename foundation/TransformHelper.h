#pragma once
// Remembers a part's rest pose and applies offsets relative to it. Every fixed call starts again
// from the rest pose, so per-frame offsets (suspension, lean) never accumulate.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

class TransformHelper : public engine::Behaviour {
public:
    engine::Vector3 memoryPosition;
    engine::Quaternion memoryRotation;

    // Records the current local pose as the rest pose.
    void Awake() override;

    void SetDefaultPosition();
    void SetDefaultPosition(engine::Vector3 v) { _defaultPosition = v; }
    void SetDefaultRotation();
    void DefaultPosition();
    void DefaultRotation();
    // Sets the local rotation to q; the stored rest rotation is not changed.
    void DefaultRotation(engine::Quaternion q);

    // Local position = rest position + offset.
    void PositionFixed(engine::Vector3 v);
    void PositionFixed(float x, float y, float z) { PositionFixed(engine::Vector3(x, y, z)); }
    // Local position = rest position, then a move by the offset along the part's own axes.
    void TranslateFixed(engine::Vector3 v);
    void TranslateFixed(float x, float y, float z) { TranslateFixed(engine::Vector3(x, y, z)); }
    // Local rotation = rest rotation, then the offset's Euler angles about the part's own axes.
    void RotateFixed(engine::Vector3 v);
    void RotateFixed(float x, float y, float z) { RotateFixed(engine::Vector3(x, y, z)); }

    void Memory();
    void SetMemoryToDefaultPosition() { _defaultPosition = memoryPosition; }
    void SetMemoryToDefaultRotation() { _defaultRotation = memoryRotation; }

    engine::Vector3 defaultPosition() const { return _defaultPosition; }
    engine::Quaternion defaultRotation() const { return _defaultRotation; }

private:
    engine::Vector3 _defaultPosition;
    engine::Quaternion _defaultRotation;
};

// A snapshot of a local pose: position, Euler angles in degrees, scale.
class TransformPRS {
public:
    engine::Vector3 position;
    engine::Vector3 rotation;
    engine::Vector3 scale = engine::Vector3(1, 1, 1);

    TransformPRS() = default;
    explicit TransformPRS(const engine::Transform* t) { Read(t); }
    void Read(const engine::Transform* t);
    // Writes position, Euler angles and scale back, in that order.
    void Set(engine::Transform* t) const;
};
