#pragma once
// What a player reads on a screen, checked for fit: every visible label's glyphs (its ink) on the
// screen, clipped by the masks and panels above it, and the labels that run outside their own box
// or into another label.
#include "engine/math/Rect.h"

#include <string>
#include <vector>

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace testsupport {

struct PlacedText {
    const engine::Text* text = nullptr;
    std::string path;
    engine::Rect box;  // the label's rectangle on the screen
    engine::Rect ink;  // where its glyphs fall, clipped
};

// The labels a player sees now on the screen (active, enabled, not blank, not faded out, not
// clipped away; not the ones standing in the world) under `root`, or under every root when null.
std::vector<PlacedText> VisibleTexts(engine::Transform* root = nullptr);

// One line per label whose ink leaves its box by more than `outside` screen pixels (an outline's
// stroke may), and per pair of labels whose inks overlap by more than `overlap` pixels.
std::vector<std::string> LayoutProblems(const std::vector<PlacedText>& texts, float outside = 3, float overlap = 2);

}  // namespace testsupport
