#pragma once
// What the UI hands the renderer each frame: screen-space vertices (pixels, y up) with texture
// coordinates and colours, and batches that share one texture and one clip rectangle. The list
// knows nothing of OpenGL, so tests read it headless.
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

struct UIVertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

struct UIBatch {
    std::shared_ptr<Texture> texture;  // null: plain white
    bool clipped = false;
    Rect clip;                         // screen pixels
    int firstIndex = 0;
    int indexCount = 0;
    // No texture and every vertex opaque: drawn without sampling or blending.
    bool opaque = true;
};

struct UIDrawList {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UIBatch> batches;
    int width = 0, height = 0;  // the screen it was made for
    int graphicCount = 0;       // graphics that produced geometry

    void Clear();
    // Starts or continues the batch for this texture and clip.
    void Use(const std::shared_ptr<Texture>& texture, bool clipped, const Rect& clip);
    // A quad from four corners (bottom left, top left, top right, bottom right) and their UVs.
    void Quad(const Vector2 (&p)[4], const Vector2 (&uv)[4], Color c);
    // A convex polygon as a fan from its first point.
    void Fan(const std::vector<Vector2>& p, const std::vector<Vector2>& uv, Color c);
};

}  // namespace engine
