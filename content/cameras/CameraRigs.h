#pragma once
// The camera rigs of the race scenes: the race camera (chase camera with its five slots, the
// camera hub, culling distances, the wind), the end-of-race rig at "Prefabs/EndGameCamera" and the
// speed-wind particles.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class MotorbikeCamera;

namespace content {

inline constexpr const char* RACE_CAMERA_NAME = "3D Camera (InGame)";
inline constexpr const char* END_GAME_CAMERA_PATH = "Prefabs/EndGameCamera";
inline constexpr const char* WIND_EFFECT_PATH = "Prefab/FX/fx_wind_speed";

// Registers the end-of-race rig and the wind effect templates (once).
void RegisterCameraTemplates();
// The authored settings of the five race camera slots.
void AuthorCameraSlots(MotorbikeCamera& camera);
// The race camera of a race scene, behind the start line (or at the origin without one).
engine::GameObject* BuildRaceCamera(engine::Transform* start);

}  // namespace content
