#include "vehicle/InGameButtonController.h"

#include "data/VeskManager.h"

void InGameButtonController::Process() {
    // No game manager means no on-screen buttons: nothing held.
    const VeskManager* vesk = VeskManager::Instance.get();
    const float handle = vesk ? static_cast<float>(vesk->inputHandle) : 0.0f;
    const float pedal = vesk ? static_cast<float>(vesk->inputAccleratorBrake) : 0.0f;
    if (onInput) onInput(handle, pedal);
}
