#include "foundation/TuneUpBehaviour.h"

void TuneUpBehaviour::Refresh() {
    if (!updateTuneUpBehaviour) return;
    TuneUp(audio);
    RefreshReferences();
    updateTuneUpBehaviour = false;
}
