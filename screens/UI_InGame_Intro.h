#pragma once
// The race intro: lifts a black curtain, flies the race camera along one of two camera paths
// around the player's bike, then opens the race HUD and closes itself. The curtain stays at the
// bottom of the stack, transparent, for the rest of the race.
#include "engine/camerapath/CameraPathAnimator.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "screens/UI.h"

#include <vector>

namespace engine {
class Toggle;
}

class UI_InGame_Intro : public UI {
public:
    static constexpr float CURTAIN_TIME1 = 0.15f;

    bool skip = false;
    engine::Ref<engine::Toggle> UI_automaticDriving;
    // Flight paths; the first two are used.
    std::vector<engine::Ref<engine::CameraPathAnimator>> resource_cameraPaths;

    void Start() override;

    void UI_OnShadowClick() { skip = true; }
    void UI_OnAutomaticDrivingClick(bool) {}

    // The path copy flying now (none before and after the flight).
    engine::CameraPathAnimator* flight() const { return _flight.get(); }

private:
    engine::Routine IntroProcess();
    engine::Ref<engine::CameraPathAnimator> _flight;
};
