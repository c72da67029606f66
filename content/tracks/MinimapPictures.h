#pragma once
// The race HUD's track pictures, drawn from each track's lines: the road as a light band with a
// dark edge on a clear square. The square is what the minimap camera frames for that track (the
// lines' bounds, 1.2 times their larger side, centred), so the racers' marks land on the road. A
// track wider than deep is drawn turned a quarter, since the minimap turns its holder back.
#include "engine/math/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

class MinimapPictures {
public:
    static constexpr int SIZE = 256;  // pixels a side

    // The picture of a track by its minimap name (the track's name); null for an unknown track.
    // Drawn once per run and kept.
    static std::shared_ptr<engine::Sprite> Get(const std::string& minimapName);
    // Draws road lines (each line's left and right edge) into a new square texture.
    static std::shared_ptr<engine::Texture> Draw(const std::vector<std::pair<engine::Vector3, engine::Vector3>>& lines,
                                                 int size = SIZE);
    // Where a world point lands in such a picture, as fractions (0..1) of its side.
    static engine::Vector2 PictureFraction(const engine::Bounds& lineBounds, engine::Vector3 world);
    // The bounds of the lines' edge points.
    static engine::Bounds LineBounds(const std::vector<std::pair<engine::Vector3, engine::Vector3>>& lines);
    // Makes Get the minimap's picture source.
    static void Register();
};
