#pragma once
// The ad layer's run-long objects, as the first scene holds them: the main-thread scheduler, the
// controller with the game's policy, its networks (simulated on the desktop) and the loading
// shield, and the consent flow's object, which registers the flow with it when it starts. The boot calls BuildAdLayer once.
//
// Settings: "ads.sim.<n>.platform" (network n's name; "max" and "admob"), "ads.sim.<n>.app_open",
// ".inter", ".reward_video", ".banner" (its ad unit ids; empty, the default, is no slot), "ads.priority" (the
// controller's table, 4n whole numbers separated by commas). A headless run leaves the ad units
// out unless "ads.sim.headless" is true, so tests and benchmarks see no ads by accident.
namespace InAppAdvertising {
class IAAController;
}

namespace AdLayer {

constexpr int NETWORK_COUNT = 2;
constexpr const char* DEFAULT_PRIORITY = "1,0, 0,1, 0,1, 0,1";

InAppAdvertising::IAAController* BuildAdLayer();

}  // namespace AdLayer
