#pragma once
// The result screen's reward and standings panels, built under the result canvas: backdrops,
// titles, buttons, the multiplier bar with its zones and curve, the season-complete panel, the
// standings rows with their generated sponsor logos.
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimationCurve;
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

namespace content {

engine::GameObject* BuildRewardPanel(engine::Transform* parent);
engine::GameObject* BuildLeaderboardPanel(engine::Transform* parent);
// The lucky cards and the loot box of the finish canvas, built hidden (RewardCardTemplates.cpp).
engine::GameObject* BuildLuckyCardPanel(engine::Transform* parent);
engine::GameObject* BuildLootBoxPanel(engine::Transform* parent);

// The multiplier bar's zones (upper bound along the bar, multiplier) and its sweep: a pointer that
// runs from one end to the other and back for as long as the bar is shown.
const std::vector<engine::Vector2>& RewardBarZones();
engine::AnimationCurve RewardBarCurve();
constexpr float REWARD_BAR_SPEED = 0.6f;

// A sponsor's logo picture, generated from its sprite name (the same name gives the same picture).
std::shared_ptr<engine::Sprite> SponsorLogo(const std::string& name);

}  // namespace content
