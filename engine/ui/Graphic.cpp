/*
 * Turns images into quads and fans for the UI draw list. Image::Populate first fits the rectangle
 * to the sprite's aspect if asked, then takes one path: nine quads, one quad, a cut quad, or a fan
 * for radial fills. Shapes are worked out in the graphic's own space, where texture coordinates
 * are derived, and UIXform is applied to the points as they are emitted.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Corners run bottom left, top left, top right, bottom right, and the uv array must match that
// order. Empty or negative rectangles add nothing, which lets callers pass collapsed cells.
void AddRect(UIDrawList& list, const UIXform& x, Rect r, Vector2 uv0, Vector2 uv1, Color c) {
    if (r.width <= 0 || r.height <= 0) return;
    Vector2 p[4] = {x.Apply({r.xMin(), r.yMin()}), x.Apply({r.xMin(), r.yMax()}), x.Apply({r.xMax(), r.yMax()}),
                    x.Apply({r.xMax(), r.yMin()})};
    Vector2 uv[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
    list.Quad(p, uv, c);
}

// Where a ray from `c` (inside or on the edge of `r`) at `angle` leaves the rectangle.
Vector2 RayExit(const Rect& r, Vector2 c, float angle) {
    Vector2 d(std::cos(angle), std::sin(angle));
    // Takes the nearest of the sides the ray faces. From (50, 25) in a 100 by 50 rectangle, 45
    // degrees reaches the top first, at t = 35.4, and exits at (75, 50).
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    if (t > 1e29f) t = 0;
    // A ray that points outward from an edge gives zero or a tiny negative distance; the clamp
    // then returns `c` itself.
    return c + d * std::max(0.0f, t);
}

// fmod keeps the sign of its input, so negatives need one more turn: -90 becomes 270.
float Wrap360(float deg) {
    float a = std::fmod(deg, 360.0f);
    return a < 0 ? a + 360 : a;
}

}  // namespace

RectTransform* Graphic::rectTransform() const { return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr; }

void Graphic::Awake() { EnsureRect(gameObject()); }

std::shared_ptr<Texture> Image::mainTexture() const { return sprite ? sprite->texture() : nullptr; }

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) {
        rt->SetWidth(sprite->rect().width);
        rt->SetHeight(sprite->rect().height);
    }
}

void Image::Populate(UIDrawList& list, const UIXform& x, const Rect& rectIn, Color c) {
    Rect rect = rectIn;
    if (preserveAspect && sprite && sprite->rect().height > 0 && rect.height > 0) {
        // The longer side is cut and the rest centred: a square sprite in a 300 by 100 rectangle
        // gets width 100 and moves right by 100.
        float sa = sprite->rect().width / sprite->rect().height, ra = rect.width / rect.height;
        if (ra > sa) {
            float w = rect.height * sa;
            rect.x += (rect.width - w) / 2;
            rect.width = w;
        } else {
            float h = rect.width / sa;
            rect.y += (rect.height - h) / 2;
            rect.height = h;
        }
    }
    // Maps a point of the fitted rectangle to its 0..1 fraction and then into the sprite. A
    // partial fill thus uncovers part of the picture instead of squeezing all of it in.
    auto uvAt = [&](Vector2 pos) {
        Vector2 f((pos.x - rect.x) / std::max(1e-6f, rect.width), (pos.y - rect.y) / std::max(1e-6f, rect.height));
        return sprite ? sprite->UV(f) : f;
    };
    if (type == Type::Sliced && sprite) {
        Vector4 b = sprite->border();  // left, bottom, right, top
        float l = b.x, bo = b.y, r = b.z, t = b.w;
        // Borders shrink together when the rectangle is smaller than they are.
        float sx = (l + r) > rect.width && (l + r) > 0 ? rect.width / (l + r) : 1;
        float sy = (bo + t) > rect.height && (bo + t) > 0 ? rect.height / (bo + t) : 1;
        // With left and right borders of 20 in a width of 30, sx is 0.75: both become 15 wide and
        // the middle column has no width, so AddRect skips it. The texture cuts below use the full
        // borders, so corners are squeezed, not cropped.
        float xs[4] = {rect.xMin(), rect.xMin() + l * sx, rect.xMax() - r * sx, rect.xMax()};
        float ys[4] = {rect.yMin(), rect.yMin() + bo * sy, rect.yMax() - t * sy, rect.yMax()};
        Rect sr = sprite->rect();
        float fx[4] = {0, l / std::max(1e-6f, sr.width), 1 - r / std::max(1e-6f, sr.width), 1};
        float fy[4] = {0, bo / std::max(1e-6f, sr.height), 1 - t / std::max(1e-6f, sr.height), 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                AddRect(list, x, Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]), sprite->UV({fx[i], fy[j]}),
                        sprite->UV({fx[i + 1], fy[j + 1]}), c);
            }
        return;
    }
    // A sliced image without a sprite also ends here, as one plain rectangle.
    if (type != Type::Filled) {
        AddRect(list, x, rect, uvAt({rect.xMin(), rect.yMin()}), uvAt({rect.xMax(), rect.yMax()}), c);
        return;
    }
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect r = rect;
        if (fillMethod == FillMethod::Horizontal) {
            float w = rect.width * amount;
            // Origin 1 keeps the far edge fixed: at amount 0.25 a width of 200 leaves the last 50,
            // textured from 0.75 to 1.
            if (fillOrigin == 1) r.x = rect.xMax() - w;
            r.width = w;
        } else {
            float h = rect.height * amount;
            if (fillOrigin == 1) r.y = rect.yMax() - h;
            r.height = h;
        }
        AddRect(list, x, r, uvAt({r.xMin(), r.yMin()}), uvAt({r.xMax(), r.yMax()}), c);
        return;
    }
    // Radial fills: a fan from the centre of the turn over the part of the rectangle swept.
    Vector2 centre = rect.center();
    float start = 0, total = 360;
    // Brings any origin into 0..3, negatives included: -1 becomes 3.
    int o = ((fillOrigin % 4) + 4) % 4;
    if (fillMethod == FillMethod::Radial360) {
        // Angles are in degrees, counterclockwise from the right, so 270 points down.
        const float starts[4] = {270, 0, 90, 180};  // bottom, right, top, left
        start = starts[o];
    } else if (fillMethod == FillMethod::Radial180) {
        total = 180;
        // The turn sits on the middle of the origin edge and sweeps the half over it.
        const Vector2 centres[4] = {{rect.center().x, rect.yMin()}, {rect.xMin(), rect.center().y},
                                    {rect.center().x, rect.yMax()}, {rect.xMax(), rect.center().y}};
        const float cwStarts[4] = {180, 90, 0, 270};
        centre = centres[o];
        // The counterclockwise sweep starts at the other end of the same half, so both directions
        // cover the same area.
        start = fillClockwise ? cwStarts[o] : Wrap360(cwStarts[o] + 180);
    } else {
        total = 90;
        const Vector2 corners[4] = {{rect.xMin(), rect.yMin()}, {rect.xMin(), rect.yMax()}, {rect.xMax(), rect.yMax()},
                                    {rect.xMax(), rect.yMin()}};
        const float cwStarts[4] = {90, 0, 270, 180};
        centre = corners[o];
        start = fillClockwise ? cwStarts[o] : Wrap360(cwStarts[o] - 90);
    }
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = total * amount;
    std::vector<Vector2> pts{centre, RayExit(rect, centre, start * kPi / 180)};
    struct Corner { float phi; Vector2 p; };
    std::vector<Corner> corners;
    for (Vector2 p : {Vector2(rect.xMin(), rect.yMin()), Vector2(rect.xMin(), rect.yMax()), Vector2(rect.xMax(), rect.yMax()),
                      Vector2(rect.xMax(), rect.yMin())}) {
        // For Radial90 the centre is itself a corner, which has no direction to measure.
        if ((p - centre).sqrMagnitude() < 1e-8f) continue;
        float a = std::atan2(p.y - centre.y, p.x - centre.x) * 180 / kPi;
        // The turn from the start to this corner, in the fill direction. A square filled clockwise
        // from the bottom (start 270) has its corners at 45, 135, 225 and 315. At amount 0.5 the
        // sweep is 180, so the two left corners stay, between rays to the bottom and top middle.
        float phi = Wrap360((a - start) * dir);
        // Corners at the very start or end are left out, because RayExit already supplies those
        // points.
        if (phi > 1e-4f && phi < sweep - 1e-4f) corners.push_back({phi, p});
    }
    // The fan joins neighbouring points, so they must follow the sweep; the corner loop visits
    // them in a fixed order.
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.phi < b.phi; });
    for (auto& k : corners) pts.push_back(k.p);
    pts.push_back(RayExit(rect, centre, (start + dir * sweep) * kPi / 180));
    std::vector<Vector2> screen, uv;
    for (auto& p : pts) {
        screen.push_back(x.Apply(p));
        uv.push_back(uvAt(p));
    }
    list.Fan(screen, uv, c);
}

// uvRect is used directly as texture coordinates: {0.5, 0, 0.5, 1} shows the right half.
void RawImage::Populate(UIDrawList& list, const UIXform& x, const Rect& rect, Color c) {
    AddRect(list, x, rect, {uvRect.x, uvRect.y}, {uvRect.xMax(), uvRect.yMax()}, c);
}

}  // namespace engine
