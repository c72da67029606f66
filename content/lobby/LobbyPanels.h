#pragma once
// Builders of the lobby's panels and bars, each in its own file. The lobby scene calls them and
// puts every returned panel root on its panel stack (giving it a ui_lobby_kid if it has none).
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

engine::GameObject* BuildUpgradePanel(engine::Transform* parent);
engine::GameObject* BuildModePanel(engine::Transform* parent);
engine::GameObject* BuildChapterPanel(engine::Transform* parent);
engine::GameObject* BuildMapPanel(engine::Transform* parent);

// The top bar, the rating prompt and the cash offer, under the lobby canvas.
void BuildTopBar(engine::Transform* parent);

}  // namespace content
