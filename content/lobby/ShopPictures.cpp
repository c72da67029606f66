/*
 * Draws the shop's pictures on the CPU, pixel by pixel, and hands them to Pictures as sprites.
 * RegisterShopPictures walks the GameData tables and drives the rest. A bike goes through
 * RenderBikeIcon, which builds the model, has Collect flatten it to coloured triangles and
 * Rasterise draw them. Helmets and suits come from shape formulas tested at each pixel, while
 * decals reuse the bike's decal texture. Drawn icons start in Clear and end in AsSprite. GameData
 * must exist before the walk starts.
 */
#include "content/lobby/ShopPictures.h"

#include "content/bikes/BikeDecals.h"
#include "content/bikes/BikeTemplates.h"
#include "data/GameData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Sprite.h"
#include "lobby/Pictures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace content {

namespace {

using engine::Color;
using engine::Vector3;

// Call it after the last pixel is written, as Apply comes first here. The size is read before the
// sprite is made because the texture pointer is moved in that same call, where the order of
// arguments is not fixed.
std::shared_ptr<engine::Sprite> AsSprite(std::shared_ptr<engine::Texture> texture, const std::string& name) {
    texture->Apply();
    const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return std::make_shared<engine::Sprite>(name, std::move(texture), engine::Rect(0, 0, w, h));
}

// Zero alpha everywhere, so pixels that a drawing skips stay see-through.
std::shared_ptr<engine::Texture> Clear(int w, int h, const std::string& name) {
    auto t = std::make_shared<engine::Texture>(w, h, name);
    t->Fill(Color(0, 0, 0, 0));
    return t;
}

// ---- bikes: a small rasteriser of the model's triangles seen from its right side --------------------

struct Triangle {
    Vector3 a, b, c;  // world positions
    Color color;
};

// Flattens the model into world-space triangles with one flat colour each, which is all Rasterise
// needs. Parts without a mesh or a material are passed over.
void Collect(engine::GameObject* root, std::vector<Triangle>& out) {
    for (auto* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        auto* filter = renderer->gameObject()->GetComponent<engine::MeshFilter>();
        const std::shared_ptr<engine::Mesh>& mesh = filter ? filter->sharedMesh() : nullptr;
        const std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
        if (!mesh || !material) continue;
        Color color = material->color();
        if (color.a < 0.99f) continue;  // the shadow and other see-through parts
        // A striped decal shows as its average colour at icon size.
        if (const std::shared_ptr<engine::Texture> tex = material->mainTexture(); tex && tex->width() > 0) {
            Color sum(0, 0, 0, 0);
            // About eight samples a row, with the same spacing down the columns: a 256-wide
            // texture is read every 32 pixels, one narrower than 16 at every pixel.
            const int step = std::max(1, tex->width() / 8);
            int n = 0;
            for (int y = 0; y < tex->height(); y += step)
                for (int x = 0; x < tex->width(); x += step, ++n) sum = sum + tex->GetPixel(x, y);
            // The average tints the material's colour. Alpha is set to 1, since see-through
            // materials were dropped above.
            if (n > 0) color = Color(color.r * sum.r / n, color.g * sum.g / n, color.b * sum.b / n, 1);
        }
        engine::Transform* t = renderer->transform();
        const auto& v = mesh->vertices;
        const auto& tris = mesh->triangles();
        // Adding to i, not subtracting from the unsigned size, keeps an empty list from wrapping
        // round; an incomplete last triple is ignored.
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            // A triangle with an index past the vertex list is dropped, not read out of bounds.
            if (tris[i] >= v.size() || tris[i + 1] >= v.size() || tris[i + 2] >= v.size()) continue;
            out.push_back({t->TransformPoint(v[tris[i]]), t->TransformPoint(v[tris[i + 1]]), t->TransformPoint(v[tris[i + 2]]),
                           color});
        }
    }
}

// Fits the whole model into the picture and fills its triangles through a depth buffer, so their
// order matters only at equal depth. The list must not be empty: the bounds start inverted and
// need a vertex to put them right.
void Rasterise(engine::Texture& image, const std::vector<Triangle>& tris) {
    const int w = image.width(), h = image.height();
    float minZ = std::numeric_limits<float>::max(), maxZ = -minZ, minY = minZ, maxY = -minZ;
    for (const Triangle& t : tris)
        for (const Vector3& p : {t.a, t.b, t.c}) {
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    const float margin = 8;
    // One scale for both axes keeps the proportions, and the tighter axis decides. In a 256 by 144
    // picture a bike 2 long and 1.2 high gets min(240 / 2, 128 / 1.2) = 106.7 pixels a unit, so it
    // is about 213 wide with offX about 21. The 0.01 floor prevents a division by zero on a flat
    // model.
    const float scale = std::min((w - 2 * margin) / std::max(maxZ - minZ, 0.01f), (h - 2 * margin) / std::max(maxY - minY, 0.01f));
    const float offX = (w - (maxZ - minZ) * scale) / 2, offY = (h - (maxY - minY) * scale) / 2;
    // Seen from the bike's right (+x), the front to the right of the picture.
    auto project = [&](const Vector3& p) { return Vector3(offX + (p.z - minZ) * scale, offY + (p.y - minY) * scale, p.x); };
    const Vector3 light = Vector3(0.45f, 0.8f, 0.4f).normalized();
    // Depth is world x, larger being nearer the viewer, so each pixel starts at the lowest float
    // and accepts the first triangle that reaches it.
    std::vector<float> depth(static_cast<std::size_t>(w * h), -std::numeric_limits<float>::max());
    for (const Triangle& t : tris) {
        Vector3 n = Vector3::Cross(t.b - t.a, t.c - t.a);
        // A triangle without area has no normal to normalise.
        if (n.sqrMagnitude() < 1e-12f) continue;
        n = n.normalized();
        if (n.x < 0) n = n * -1.0f;  // both faces: the view shows whichever faces it
        // Half the light is constant, so shade runs from 0.5 on faces turned from the light to 1
        // on those facing it.
        const float shade = 0.5f + 0.5f * std::max(0.0f, Vector3::Dot(n, light));
        const Color c(t.color.r * shade, t.color.g * shade, t.color.b * shade, 1);
        const Vector3 a = project(t.a), b = project(t.b), d = project(t.c);
        // Twice the signed area in the picture. Near zero means a face seen edge-on, which would
        // make the weights below divide by zero. The sign follows the winding and cancels out in
        // the weights, so both windings are filled.
        const float area = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
        if (std::abs(area) < 1e-6f) continue;
        // Only the triangle's bounding box is tested, clamped to the picture so that the depth
        // index stays in range.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, d.x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, d.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, d.y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, d.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Barycentric weights of a, b and d at the pixel's centre; they sum to 1, and a
                // negative one means the pixel is outside. With a (0, 0), b (4, 0) and d (0, 4)
                // the area is 16, and the centre (1.5, 0.5) gets 0.5, 0.375 and 0.125.
                const float w0 = ((b.x - px) * (d.y - py) - (d.x - px) * (b.y - py)) / area;
                const float w1 = ((d.x - px) * (a.y - py) - (a.x - px) * (d.y - py)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Depth is blended per pixel, so triangles that cross are cut along the line where
                // they meet.
                const float z = w0 * a.z + w1 * b.z + w2 * d.z;
                float& best = depth[static_cast<std::size_t>(y * w + x)];
                if (z < best) continue;
                best = z;
                image.SetPixel(x, y, c);
            }
    }
}

// ---- helmets and suits: flat drawings --------------------------------------------------------------

Color ColourOf(const std::string& name) {
    if (name == "Red") return Color(0.86f, 0.16f, 0.14f, 1);
    if (name == "Blue") return Color(0.16f, 0.38f, 0.88f, 1);
    if (name == "Black") return Color(0.12f, 0.12f, 0.14f, 1);
    if (name == "White") return Color(0.93f, 0.93f, 0.95f, 1);
    // Names must match exactly, case included; others fall back to grey.
    return Color(0.55f, 0.56f, 0.6f, 1);
}

// The pattern colour that stands out on the base colour.
Color AccentOf(Color base) {
    // Perceived brightness, with green weighing most. White gives about 0.93 and takes the dark
    // accent; red gives about 0.37 and takes the light one, as does the fallback grey at 0.56.
    const float lum = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
    return lum > 0.6f ? Color(0.1f, 0.1f, 0.12f, 1) : Color(0.96f, 0.96f, 0.96f, 1);
}

// Whether (u, v), both 0..1 over the picture, lies on the family's pattern.
bool OnPattern(int family, float u, float v) {
    switch (family) {
        case 1: return std::abs(u - 0.5f) < 0.07f;                                               // racer: centre stripe
        // Ten by ten checks: u 0.34 and v 0.52 fall in cells 3 and 5, whose sum 8 is even, so the
        // point is on the pattern.
        case 2: return (static_cast<int>(u * 10) + static_cast<int>(v * 10)) % 2 == 0;           // carbon weave
        // 18 radians across the width make nearly three waves, the centre line swinging between v
        // 0.43 and 0.67.
        case 3: return std::abs(v - (0.55f + 0.12f * std::sin(u * 18))) < 0.045f;                // thunder bolt
        case 4: return std::abs(v - 0.45f - 0.25f * u) < 0.06f && u < 0.75f;                      // comet tail
        case 5: return std::abs(u - 0.35f) < 0.03f || std::abs(u - 0.65f) < 0.03f;               // droid seams
        default: return false;                                                                    // classic
    }
}

void Put(engine::Texture& t, int x, int y, Color c) {
    if (x >= 0 && y >= 0 && x < t.width() && y < t.height()) t.SetPixel(x, y, c);
}

}  // namespace

std::shared_ptr<engine::Sprite> RenderBikeIcon(const std::string& modelPath, const std::string& name) {
    const engine::Template* model = engine::Resources::LoadTemplate(modelPath);
    engine::GameObject* go = model ? model->Build() : nullptr;
    if (!go) {
        engine::Debug::LogWarningFormat("[ShopPictures] no bike model at \"{}\"; no icon \"{}\"", modelPath, name);
        return nullptr;
    }
    std::vector<Triangle> tris;
    Collect(go, tris);
    // The triangles hold copies of the positions, so the model can go before the drawing.
    // Destroying it ahead of the empty check means neither way out leaves a bike in the scene.
    engine::Object::DestroyImmediate(go);
    if (tris.empty()) {
        engine::Debug::LogWarningFormat("[ShopPictures] the bike model at \"{}\" shows nothing; no icon \"{}\"", modelPath, name);
        return nullptr;
    }
    auto texture = Clear(BIKE_ICON_WIDTH, BIKE_ICON_HEIGHT, "Icon " + name);
    Rasterise(*texture, tris);
    return AsSprite(std::move(texture), name);
}

// Colours are layered at each pixel: base or accent, then the visor over the pattern, then
// shading, and the outline last, so the rim also darkens the visor where they meet.
std::shared_ptr<engine::Sprite> DrawHelmetIcon(int family, const std::string& colorName, const std::string& name) {
    const int s = ITEM_ICON_SIZE;
    auto texture = Clear(s, s, "Icon " + name);
    const Color base = ColourOf(colorName), accent = AccentOf(base);
    const Color visor(0.08f, 0.1f, 0.16f, 1), visorShine(0.35f, 0.45f, 0.6f, 1);
    // At 128 pixels the centre is (64, 66.56) and the radius 51.2. dx and dy are measured in
    // radii, so the chin cut at -0.78 falls near row 27.
    const float cx = s * 0.5f, cy = s * 0.52f, r = s * 0.4f;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
            const float d = dx * dx + dy * dy;
            if (d > 1 || dy < -0.78f) continue;  // the shell, cut flat at the chin
            // Here u and v span the helmet's circle, not the whole picture, so the pattern stays
            // centred on the shell.
            const float u = (dx + 1) / 2, v = (dy + 1) / 2;
            Color c = OnPattern(family, u, v) ? accent : base;
            // The visor across the front, wider on a droid.
            const bool onVisor = dx > -0.15f && dy > (family == 5 ? -0.45f : -0.25f) && dy < 0.2f;
            if (onVisor) c = (dy > 0.05f && dx > 0.3f) ? visorShine : visor;
            // Fades towards the rim and lightens a little upwards: 1 at the centre, 0.85 at the
            // very top, where d and dy are both 1.
            const float shade = 0.75f + 0.25f * (1 - d) + 0.1f * dy;
            c = Color(std::min(1.0f, c.r * shade), std::min(1.0f, c.g * shade), std::min(1.0f, c.b * shade), 1);
            // d is a squared distance, so 0.9 lies at about 0.95 of the radius and the rim is
            // between two and three pixels wide.
            if (d > 0.9f) c = Color(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1);  // outline
            texture->SetPixel(x, y, c);
        }
    return AsSprite(std::move(texture), name);
}

// Layered like the helmet, but u and v span the whole picture and the outline is a union of simple
// shapes.
std::shared_ptr<engine::Sprite> DrawSuitIcon(int family, const std::string& colorName, const std::string& name) {
    const int s = ITEM_ICON_SIZE;
    auto texture = Clear(s, s, "Icon " + name);
    const Color base = ColourOf(colorName), accent = AccentOf(base);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float u = (x + 0.5f) / s, v = (y + 0.5f) / s;
            const float half = std::abs(u - 0.5f);
            // Torso narrowing to the waist, arms hanging from the shoulders, a collar gap at the top.
            const bool torso = v > 0.18f && v < 0.86f && half < 0.16f + 0.08f * (v - 0.18f) / 0.68f;
            // Arms begin at 0.27, beyond the torso's widest 0.24, which leaves a clear gap between
            // them. The outer edge narrows from 0.37 at the top to about 0.35 at the hand.
            const bool arm = v > 0.3f && v < 0.84f && half > 0.27f && half < 0.37f - 0.04f * (0.84f - v);
            // Bridges the gap between torso and arms along the top.
            const bool shoulder = v > 0.74f && v < 0.86f && half < 0.37f;
            const bool collar = v > 0.8f && half < 0.06f;
            if (!(torso || arm || shoulder) || collar) continue;
            Color c = OnPattern(family, u, v) ? accent : base;
            if (arm && (v < 0.36f)) c = Color(0.1f, 0.1f, 0.1f, 1);  // gloves
            // The arms are 0.1 darker to set them apart: at v 0.5 the torso gets 0.9 and an arm
            // 0.8.
            const float shade = 0.8f + 0.2f * v - (arm ? 0.1f : 0);
            Put(*texture, x, y, Color(std::min(1.0f, c.r * shade), std::min(1.0f, c.g * shade), std::min(1.0f, c.b * shade), 1));
        }
    return AsSprite(std::move(texture), name);
}

// Can be called again: a bike whose icon could not be drawn stays unregistered and is tried anew.
void RegisterShopPictures() {
    GameData* data = GameData::instance();
    // Icons and bikes pair up by index, so both lists must keep the same order; entries beyond the
    // shorter one are ignored.
    for (std::size_t i = 0; i < data->motorbikeIcons.size() && i < data->motorbikeDatas.size(); ++i) {
        const std::string& icon = data->motorbikeIcons[i];
        if (Pictures::Has(icon)) continue;
        if (auto sprite = RenderBikeIcon(BikeTemplates::ModelPath(data->motorbikeDatas[i].name), icon))
            Pictures::Register(icon, std::move(sprite));
    }
    // Serves helmets and suits alike, as both records carry GID and colorName. GID becomes the
    // pattern family, so one outside 1 to 5 is drawn plain.
    auto items = [](const auto& records, const std::vector<std::string>& icons, auto draw) {
        for (std::size_t i = 0; i < icons.size() && i < records.size(); ++i)
            if (!Pictures::Has(icons[i])) Pictures::Register(icons[i], draw(records[i].GID, records[i].colorName, icons[i]));
    };
    items(data->helmetDatas, data->helmetIcons, DrawHelmetIcon);
    items(data->suitDatas, data->suitIcons, DrawSuitIcon);
    for (const GameData::DecalStoreData& store : data->DecalStoreDatas()) {
        const MotorbikeData* bike = data->GetMotorbikeData(store.bikeID);
        // An unknown bike and a bike without tuning both end as null, which costs only this store
        // its icons.
        const BikeTemplates::Tuning* look = bike ? BikeTemplates::Find(bike->name) : nullptr;
        if (!look) {
            engine::Debug::LogWarningFormat("[ShopPictures] the decal table of bike {} names no bike model; no decal icons",
                                            store.bikeID);
            continue;
        }
        for (int d = 0; d < store.StoreSize(); ++d) {
            const auto& entry = store.storeDatas[static_cast<std::size_t>(d)];
            // The entry's position in the store picks the decal, so reordering the table changes
            // the pictures. One texture serves both the icon and the banner.
            const std::shared_ptr<engine::Texture> decal = BikeDecalTexture(look->paint, look->trim, d);
            for (const std::string* picture : {&entry.storeIcon, &entry.rewardBanner})
                if (!picture->empty() && !Pictures::Has(*picture))
                    Pictures::Register(*picture, std::make_shared<engine::Sprite>(
                                                     *picture, decal,
                                                     engine::Rect(0, 0, static_cast<float>(decal->width()),
                                                                  static_cast<float>(decal->height()))));
        }
    }
}

}  // namespace content
