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

// The four on-screen race buttons under `parent`, each with its arrow or label: steering under the
// left hand, the pedals under the right (the other way round with the mirror option). The desktop
// keys and the gamepad hold them (DesktopButtonInput on `parent`).
struct RaceButtons {
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
    engine::GameObject* accelerator = nullptr;
    engine::GameObject* brake = nullptr;
};
RaceButtons BuildRaceButtonSet(engine::Transform* parent);

// The race buttons for the scheme the options pick, on their own canvas ("UI_Controller"), for a
// scene without the race HUD: the button scheme has left, right, accelerator and brake buttons,
// the first tilt scheme accelerator and brake, the second a brake; the touch schemes have none.
engine::GameObject* BuildRaceButtons();

}  // namespace content
