#pragma once
// The level-group map (every campaign level in one list, by level group), built hidden under
// `parent`; with `creativeFields` it carries the creative build's racer, computer-level and lap
// fields.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

engine::GameObject* BuildLevelGroupPanel(engine::Transform* parent, bool creativeFields);

}  // namespace content
