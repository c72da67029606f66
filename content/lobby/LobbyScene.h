#pragma once
// The "Lobby" scene: the showroom (floor, light, the stand under the selected bike, the orbiting
// lobby camera), the lobby root screen with its panel stack (the main lobby panel, the header,
// BACK and HOME, the blocker, every panel of the stack) and the services that start with the lobby.
namespace engine {
class Transform;
}

namespace content {

inline constexpr const char* LOBBY_CAMERA_NAME = "Lobby Camera";
inline constexpr const char* LOBBY_SCREEN_NAME = "UI_Lobby";

void BuildLobbyScene();

// The options screen's template (its least form: a close button).
void RegisterLobbyScreenTemplates();

}  // namespace content
