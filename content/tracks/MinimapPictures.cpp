/*
 * Draws a track's road lines into a square picture and keeps the finished sprite under the track's
 * name. Get looks in the cache first, then takes the lines from TrackScenes and passes them to
 * Draw, which scales them with LineBounds and PictureFraction and paints them with Band.
 * PictureFraction fixes the mapping from world to picture, so anything placed on the picture has
 * to use the same bounds and the same quarter turn.
 */
#include "content/tracks/MinimapPictures.h"

#include "content/tracks/TrackScenes.h"
#include "engine/core/PerRun.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "race/SuperMinimap.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using Lines = std::vector<std::pair<engine::Vector3, engine::Vector3>>;

// Paints a round-ended band between two points (in pixels) of the given half width.
void Band(engine::Texture& tex, engine::Vector2 a, engine::Vector2 b, float halfWidth, engine::Color color) {
    const int n = tex.width();
    // The band's bounding box is clipped to the picture, so SetPixel gets no outside coordinates.
    // Width limits y as well, which relies on a square texture.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - halfWidth)));
    const int x1 = std::min(n - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + halfWidth)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - halfWidth)));
    const int y1 = std::min(n - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + halfWidth)));
    const engine::Vector2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const engine::Vector2 p(x + 0.5f, y + 0.5f);
            const engine::Vector2 ap = p - a;
            // t is the nearest place on the segment, held to 0..1 to round the ends. From (10,10)
            // to (20,10), the pixel centre (25.5,10.5) gets t = 1 and lies 5.5 across and 0.5 up
            // from the end, outside a half width of 3. Equal end points give a disc.
            const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
            const engine::Vector2 d = ap - ab * t;
            if (d.x * d.x + d.y * d.y <= halfWidth * halfWidth) tex.SetPixel(x, y, color);
        }
}

std::map<std::string, std::shared_ptr<engine::Sprite>>& cache() {
    static engine::PerRun<std::map<std::string, std::shared_ptr<engine::Sprite>>> pictures;
    return pictures.get();
}

}  // namespace

engine::Bounds MinimapPictures::LineBounds(const Lines& lines) {
    engine::Bounds b;
    bool first = true;
    for (const auto& [left, right] : lines)
        for (const engine::Vector3& p : {left, right}) {
            // The first point seeds the box; encapsulating into a default one could pull the world
            // origin in.
            if (first) {
                b = engine::Bounds(p, engine::Vector3::zero());
                first = false;
            } else {
                b.Encapsulate(p);
            }
        }
    return b;
}

engine::Vector2 MinimapPictures::PictureFraction(const engine::Bounds& lineBounds, engine::Vector3 world) {
    const float w = 2 * lineBounds.extents.x, d = 2 * lineBounds.extents.z;
    // The factor 1.2 leaves a margin: line points land between about 0.083 and 0.917. With w = 200
    // and d = 100 the span is 240, and a point on the right edge at mid depth has dx = 0.417,
    // giving (0.5, 0.917) after the turn.
    const float span = std::max(w, d) * 1.2f;
    if (span <= 0) return {0.5f, 0.5f};
    const float dx = (world.x - lineBounds.center.x) / span, dz = (world.z - lineBounds.center.z) / span;
    // Turned a quarter for a wide track: the holder's quarter turn back puts x right and z up again.
    if (w > d) return {0.5f - dz, 0.5f + dx};
    return {0.5f + dx, 0.5f + dz};
}

std::shared_ptr<engine::Texture> MinimapPictures::Draw(const Lines& lines, int size) {
    auto tex = std::make_shared<engine::Texture>(size, size, "Minimap");
    tex->Fill(engine::Color(0, 0, 0, 0));
    if (lines.size() < 2) {
        tex->Apply();
        return tex;
    }
    const engine::Bounds bounds = LineBounds(lines);
    const float span = std::max(2 * bounds.extents.x, 2 * bounds.extents.z) * 1.2f;
    // The mean road width sets the band. A 10 m road in a 1200 m span at 256 pixels would get a
    // half width of 1.07 pixels, so the minimum of 1.5 applies.
    float width = 0;
    for (const auto& [left, right] : lines) width += (right - left).magnitude();
    width /= static_cast<float>(lines.size());
    // The road at its true width, but never thinner than a readable band.
    const float half = std::max(1.5f, 0.5f * width / span * static_cast<float>(size));
    std::vector<engine::Vector2> centre;
    centre.reserve(lines.size());
    for (const auto& [left, right] : lines)
        centre.push_back(PictureFraction(bounds, (left + right) * 0.5f) * static_cast<float>(size));
    // The whole dark outline is painted before the light road, otherwise each new segment's edge
    // would cover the light end of the one before. The modulo joins the last point to the first.
    for (const auto& [radius, color] : {std::pair{half + 1.5f, engine::Color(0.08f, 0.08f, 0.1f, 0.9f)},
                                        std::pair{half, engine::Color(0.85f, 0.87f, 0.9f, 1)}})
        for (size_t i = 0; i < centre.size(); ++i) Band(*tex, centre[i], centre[(i + 1) % centre.size()], radius, color);
    tex->Apply();
    return tex;
}

std::shared_ptr<engine::Sprite> MinimapPictures::Get(const std::string& minimapName) {
    auto& pictures = cache();
    if (auto it = pictures.find(minimapName); it != pictures.end()) return it->second;
    std::shared_ptr<engine::Sprite> sprite;
    if (const TrackGeometry* g = TrackScenes::Geometry(minimapName)) {
        Lines lines;
        lines.reserve(g->lines.size());
        for (const auto& line : g->lines) lines.emplace_back(line.left, line.right);
        sprite = engine::Sprite::FromTexture(Draw(lines), minimapName);
    }
    // An unknown name is stored as null too, so it is not looked up again during this run, even if
    // its track turns up later.
    pictures[minimapName] = sprite;
    return sprite;
}

void MinimapPictures::Register() { SuperMinimap::pictureSource = &MinimapPictures::Get; }
