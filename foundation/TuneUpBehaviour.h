#pragma once
// A base component that keeps references to the other components of its own scene object, filled
// once when the object is authored (a template builder calls Refresh), so subclasses read stored
// references instead of looking them up while the game runs.
//
// The scene object and its transform are the engine's own gameObject() and transform(), which are
// already stored references. The engine has no 2D physics, constant force or legacy GUI elements,
// so those kinds have no field here. Subclasses cache kinds of their own by overriding
// RefreshReferences and calling TuneUp for each of their fields.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {
class Animation;  // the legacy clip player
}

class TuneUpBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::Animation> animation;
    engine::Ref<engine::AudioSource> audio;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::HingeJoint> hingeJoint;
    engine::Ref<engine::Light> light;
    engine::Ref<engine::ParticleSystem> particleSystem;
    engine::Ref<engine::Renderer> renderer;
    engine::Ref<engine::Rigidbody> rigidbody;
    // The refresh switch: Refresh only looks the references up again while it is set.
    bool updateTuneUpBehaviour = true;

    // Looks every reference up on this object (none where it has no such component) and clears
    // the switch. With the switch off it does nothing.
    void Refresh();

protected:
    // The subclass's own references, looked up during Refresh.
    virtual void RefreshReferences() {}

    template <class T>
    void TuneUp(engine::Ref<T>& field) {
        field = gameObject() ? gameObject()->GetComponent<T>() : nullptr;
    }
};
