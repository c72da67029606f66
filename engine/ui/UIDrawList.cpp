/*
 * Collects triangles into one vertex and one index array, with batches marking runs of indices
 * that share a texture and clip. Use() picks the current batch; Quad() and Fan() then append
 * geometry and lengthen it, so Use() must come first or the indices belong to no batch.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Out-of-range values are clamped before rounding: 0.5 gives 128, and 1.7 gives 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

void UIDrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    graphicCount = 0;
}

void UIDrawList::Use(const std::shared_ptr<Texture>& texture, bool clipped, const Rect& clip) {
    if (!batches.empty()) {
        UIBatch& b = batches.back();
        if (b.texture == texture && b.clipped == clipped && (!clipped || b.clip == clip)) return;
        // A batch that got no geometry is retargeted; its firstIndex still holds, since no index
        // was added after it opened.
        if (b.indexCount == 0) {
            b.texture = texture;
            b.clipped = clipped;
            b.clip = clip;
            b.opaque = texture == nullptr;
            return;
        }
    }
    UIBatch b;
    b.texture = texture;
    b.clipped = clipped;
    b.clip = clip;
    b.firstIndex = static_cast<int>(indices.size());
    // Starts true without a texture; geometry with alpha under 255 can only clear it.
    b.opaque = texture == nullptr;
    batches.push_back(std::move(b));
}

void UIDrawList::Quad(const Vector2 (&p)[4], const Vector2 (&uv)[4], Color c) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    UIVertex v{};
    v.r = Byte(c.r);
    v.g = Byte(c.g);
    v.b = Byte(c.b);
    v.a = Byte(c.a);
    for (int i = 0; i < 4; ++i) {
        v.x = p[i].x;
        v.y = p[i].y;
        v.u = uv[i].x;
        v.v = uv[i].y;
        vertices.push_back(v);
    }
    // Two triangles sharing the diagonal 0-2; with base 8 they are 8, 9, 10 and 8, 10, 11.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    if (!batches.empty()) {
        batches.back().indexCount += 6;
        if (v.a < 255) batches.back().opaque = false;
    }
}

void UIDrawList::Fan(const std::vector<Vector2>& p, const std::vector<Vector2>& uv, Color c) {
    if (p.size() < 3 || uv.size() != p.size()) return;
    auto base = static_cast<std::uint32_t>(vertices.size());
    UIVertex v{};
    v.r = Byte(c.r);
    v.g = Byte(c.g);
    v.b = Byte(c.b);
    v.a = Byte(c.a);
    for (size_t i = 0; i < p.size(); ++i) {
        v.x = p[i].x;
        v.y = p[i].y;
        v.u = uv[i].x;
        v.v = uv[i].y;
        vertices.push_back(v);
    }
    if (!batches.empty() && v.a < 255) batches.back().opaque = false;
    // n points give n - 2 triangles: five points add nine indices.
    for (std::uint32_t i = 1; i + 1 < p.size(); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
        if (!batches.empty()) batches.back().indexCount += 3;
    }
}

}  // namespace engine
