#include "foundation/TuneUpBehaviour.h"

void TuneUpBehaviour::Refresh() {
    if (!updateTuneUpBehaviour) return;
    // The clip player is not part of the engine yet: nothing to find, so the reference is cleared.
    animation = nullptr;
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
