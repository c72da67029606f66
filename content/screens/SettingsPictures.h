#pragma once
// The generated pictures of the options and country screens: a flag for every country of the game
// data (its colours in bands with the name's initials; a globe for "World") and the previews of
// the control schemes.
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace content {

constexpr int FLAG_WIDTH = 96;
constexpr int FLAG_HEIGHT = 64;

// "United-States" -> "US", "World" -> "W": the first letter of each word, at most three.
std::string CountryInitials(const std::string& country);
std::shared_ptr<engine::Sprite> MakeCountryFlag(const std::string& country);
// Draws and registers the flag of every country of the game data (and of "World"); flags
// registered before are kept.
void RegisterCountryFlags();

enum class SchemePicture { Buttons, Touch1, Touch2, Tilt1, Tilt2, Grip, Arrow };
std::shared_ptr<engine::Sprite> MakeSchemePicture(SchemePicture picture);

}  // namespace content
