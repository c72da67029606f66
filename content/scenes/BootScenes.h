#pragma once
// The scenes of the game's main road outside the races: the first scene ("Boot"), the start-up
// scene "Initialize" and the lobby scene "Lobby".
namespace content {

constexpr const char* FIRST_SCENE = "Boot";

void RegisterBootScenes();

}  // namespace content
