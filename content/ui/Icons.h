#pragma once
// Small pictures the screens share, painted once at start-up: a five-pointed star, a coin, a
// pointing hand and a padlock, each white-on-clear where the image's colour should tint it, smoothed at the edge.
#include "engine/math/Color.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace content {

// A picture painted pixel by pixel; `paint` gets the pixel and the picture's size.
std::shared_ptr<engine::Sprite> Painted(const std::string& name, int w, int h,
                                        const std::function<engine::Color(int, int, int, int)>& paint);

// White, to be tinted by the image's colour (gold for an earned star, grey for one to earn).
std::shared_ptr<engine::Sprite> StarIcon();
// A gold coin with its rim and a raised inner ring; drawn in its own colours (use a white image).
std::shared_ptr<engine::Sprite> CoinIcon();
// A hand pointing up with its index finger, in skin tone with a dark edge (use a white image).
std::shared_ptr<engine::Sprite> HandIcon();

// A white padlock (shackle over a body with a keyhole cut out), to be tinted.
std::shared_ptr<engine::Sprite> PadlockIcon();

// A white disc and a white ring (a quarter of the radius wide), to be tinted: a gauge's face and
// its radial fill.
std::shared_ptr<engine::Sprite> DiscIcon();
std::shared_ptr<engine::Sprite> RingIcon();

}  // namespace content
