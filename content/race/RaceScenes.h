#pragma once
// What every race scene adds to its circuit: the race manager with the scene's authored fields,
// and the templates the race set-up clones (the computer driver, the minimap finish marker).
namespace RaceScenes {
// Registers the templates and hangs the race manager's set-up on every race scene's build.
void Register();
// The computer driver template at the environment's path (its layer masks and tuning).
void RegisterAIControllerTemplate();
}  // namespace RaceScenes
