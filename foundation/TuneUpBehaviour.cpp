/*
 * Fills one object's stored references, the subclass's own last, then clears the switch so that
 * later calls return at once.
 */
#include "foundation/TuneUpBehaviour.h"

#include "engine/anim/Animation.h"

void TuneUpBehaviour::Refresh() {
    if (!updateTuneUpBehaviour) return;
    TuneUp(animation);
    TuneUp(audio);
    TuneUp(camera);
    TuneUp(collider);
    TuneUp(hingeJoint);
    TuneUp(light);
    TuneUp(particleSystem);
    TuneUp(renderer);
    TuneUp(rigidbody);
    RefreshReferences();
    updateTuneUpBehaviour = false;
}
