#pragma once
// The player's driver template (the control schemes with their tuning) and the on-screen race
// buttons of each scheme.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// Registers the driver template at the game environment's `userInputControllerPath`.
void RegisterControlTemplates();

// The race buttons for the scheme the options pick, on their own canvas ("UI_Controller"), mirrored
// with the option, and held by the desktop keys and gamepad: the button scheme has left, right,
// accelerator and brake buttons, the first tilt scheme accelerator and brake, the second a brake;
// the touch schemes have none.
engine::GameObject* BuildRaceButtons();

}  // namespace content
