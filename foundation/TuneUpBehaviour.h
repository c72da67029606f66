#pragma once
// A base component that keeps references to the other components of its own scene object, filled
// once when the object is authored (a template builder calls Refresh), so subclasses read stored
// references instead of looking them up while the game runs.
//
// The scene object and its transform are the engine's own gameObject() and transform(), which are
// already stored references. Kinds whose engine modules come later (camera, light, renderer,
// particles, animation) are cached by the subclasses that use them: they override
// RefreshReferences and call TuneUp for each of their fields.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

class TuneUpBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audio;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::HingeJoint> hingeJoint;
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
