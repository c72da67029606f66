#pragma once
// Pictures of the reward panels' items, drawn from their catalogue names: a helmet, a suit, a bike
// in a colour of its own per id, and the decal banners as stripes of the decal's colours. Until the
// shops' own icons land this is the one place the daily tiles and the cards take their pictures
// from (RewardIcons asks RewardPicture).
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace content {

// The picture of "helmet_<id>", "suit_<id>", "moto_<id>" or "decal_banner_<bike>_<decal>"; a plain
// badge for any other name. The same name gives the same picture.
std::shared_ptr<engine::Sprite> RewardPicture(const std::string& name);
// Makes the reward panels take their pictures from RewardPicture (kept once drawn).
void RegisterRewardPictures();

}  // namespace content
