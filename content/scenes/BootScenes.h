#pragma once
// The scenes of the game's main road outside the races: the first scene ("Boot"), the start-up
// scene "Initialize" and the lobby scene "Lobby".
class VeskManager;

namespace content {

constexpr const char* FIRST_SCENE = "Boot";

void RegisterBootScenes();

// The run-long game manager with its overlays (the lobby scene makes it; a second one removes
// itself and the run's manager is returned).
VeskManager* BuildGameManager();

}  // namespace content
