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

class RoadData;

class UI_InGame_Intro : public UI {
public:
    static constexpr float CURTAIN_TIME1 = 0.15f;

    bool skip = false;  // a tap on the background ends the flight early
    engine::Ref<engine::Toggle> UI_automaticDriving;
    // Flight paths; the first two are used.
    std::vector<engine::Ref<engine::CameraPathAnimator>> resource_cameraPaths;

    void Start() override;

    void UI_OnShadowClick() { skip = true; }
    void UI_OnAutomaticDrivingClick(bool) {}

    // A flight down the track towards the bike: the centres of the lines up to `reach` metres ahead
    // of the bike's nearest line, raised, ending behind the bike; in the space of the bike root's
    // local pose, as the intro places its path copy. Empty without lines.
    static std::vector<engine::CameraPathAnimator::Point> RoadFlight(const RoadData& road, engine::Vector3 bikePosition,
                                                                     engine::Quaternion bikeRotation, float reach = 80);

    // The path copy flying now (none before and after the flight).
    engine::CameraPathAnimator* flight() const { return _flight.get(); }

private:
    engine::Routine IntroProcess();
    engine::Ref<engine::CameraPathAnimator> _flight;
};
