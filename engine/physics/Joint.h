#pragma once
// Joints between a body and a connected body (or the world when none): fixed, hinge and the
// cone-twist character joint that ragdolls use. A joint sits on an object with a Rigidbody.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/math/Mathf.h"

#include <cstdint>

namespace engine {

class Rigidbody;
namespace detail {
class PhysicsWorld;
struct JointEntry;
}  // namespace detail

enum class JointKind { Fixed, Hinge, Character };

struct JointLimits {
    float min = 0;  // degrees
    float max = 0;
};

class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body) { connectedBody_ = body; Changed(); }
    // Anchor point and main axis in this object's local space.
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(Vector3 a) { anchor_ = a; Changed(); }
    Vector3 axis() const { return axis_; }
    void SetAxis(Vector3 a) { axis_ = a; Changed(); }
    // Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool e) { enableCollision_ = e; Changed(); }

    virtual JointKind kind() const = 0;

protected:
    Joint();
    void Changed() { ++version_; }
    void CopyBaseInto(Joint* target) const;

private:
    friend class detail::PhysicsWorld;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 axis_ = Vector3::right();
    bool enableCollision_ = false;
    std::uint64_t version_ = 1;
    detail::PhysicsWorld* world_ = nullptr;
    detail::JointEntry* entry_ = nullptr;
};

class FixedJoint : public Joint {
public:
    JointKind kind() const override { return JointKind::Fixed; }
    Component* CloneInto(GameObject* target) const override;
};

// Turns about `axis`, optionally within `limits` (degrees).
class HingeJoint : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool u) { useLimits_ = u; Changed(); }
    JointLimits limits() const { return limits_; }
    void SetLimits(JointLimits l) { limits_ = l; Changed(); }
    JointKind kind() const override { return JointKind::Hinge; }
    Component* CloneInto(GameObject* target) const override;

private:
    bool useLimits_ = false;
    JointLimits limits_;
};

// Twists about `axis` within the twist limits and swings within a cone: `swing1Limit` about
// `swingAxis`, `swing2Limit` about the axis normal to both (degrees).
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis() const { return swingAxis_; }
    void SetSwingAxis(Vector3 a) { swingAxis_ = a; Changed(); }
    float lowTwistLimit() const { return lowTwist_; }
    float highTwistLimit() const { return highTwist_; }
    void SetTwistLimits(float low, float high) { lowTwist_ = low; highTwist_ = high; Changed(); }
    float swing1Limit() const { return swing1_; }
    float swing2Limit() const { return swing2_; }
    void SetSwingLimits(float swing1, float swing2) { swing1_ = swing1; swing2_ = swing2; Changed(); }
    JointKind kind() const override { return JointKind::Character; }
    Component* CloneInto(GameObject* target) const override;

private:
    Vector3 swingAxis_ = Vector3::up();
    float lowTwist_ = -20, highTwist_ = 70;
    float swing1_ = 40, swing2_ = 0;
};

}  // namespace engine
