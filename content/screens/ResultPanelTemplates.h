#pragma once
// The result screen's reward and standings panels, built under the result canvas.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

engine::GameObject* BuildRewardPanel(engine::Transform* parent);
engine::GameObject* BuildLeaderboardPanel(engine::Transform* parent);

}  // namespace content
