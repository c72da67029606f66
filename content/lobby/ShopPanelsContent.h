#pragma once
// Builders of the lobby's shop panels: the garage, the racer panel (helmets and suits), the
// customise menu and the decal shop. Each returns its panel root, inactive, for the lobby's stack.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class LobbyCameraController;
class ui_lobby_processor;

namespace content {

engine::GameObject* BuildGaragePanel(engine::Transform* parent, ui_lobby_processor* processor,
                                     LobbyCameraController* camera, engine::Transform* stand);
engine::GameObject* BuildRacerPanel(engine::Transform* parent, LobbyCameraController* camera);
engine::GameObject* BuildCustomizePanel(engine::Transform* parent, ui_lobby_processor* processor,
                                        LobbyCameraController* camera);
engine::GameObject* BuildDecalPanel(engine::Transform* parent);

}  // namespace content
