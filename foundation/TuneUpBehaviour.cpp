#include "foundation/TuneUpBehaviour.h"

void TuneUpBehaviour::Refresh() {
    if (!updateTuneUpBehaviour) return;
    TuneUp(audio);
    TuneUp(collider);
    TuneUp(hingeJoint);
    TuneUp(rigidbody);
    RefreshReferences();
    updateTuneUpBehaviour = false;
}
