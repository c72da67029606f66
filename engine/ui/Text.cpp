/*
 * Lays out a string, measures it and emits a textured quad for each visible glyph. Drawing and
 * bounds go through LayoutIn, which keeps one cached result and reuses it while the text, font and
 * settings stay the same. The preferred sizes are measured apart from that result. Populate picks
 * a bitmap size from the transform's scale, then places the glyph bitmaps back in layout units.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.rect == b.rect && a.wrap == b.wrap && a.alignment == b.alignment &&
           a.overflow == b.overflow && a.lineSpacing == b.lineSpacing;
}
}  // namespace

Outline* Text::outline() const {
    GameObject* go = gameObject();
    if (!go) return nullptr;
    // The component lookup is repeated only when the object's component count changes; whether the
    // outline is active is checked on each call.
    if (outlineScan_ != go->components().size()) {
        outlineScan_ = go->components().size();
        outline_ = Ref<Outline>(go->GetComponent<Outline>());
    }
    Outline* o = outline_.get();
    return o && o->isActiveAndEnabled() ? o : nullptr;
}

Font& Text::resolvedFont() const { return font ? *font : *Font::Default(); }

const std::u32string& Text::Decoded() const {
    if (!cache_.valid || cache_.text != text) {
        cache_.text = text;
        cache_.decoded = DecodeUtf8(text);
        // New text makes the stored layout stale, and clearing the flag is how LayoutIn learns of
        // it.
        cache_.valid = false;
    }
    return cache_.decoded;
}

const TextLayoutResult& Text::LayoutIn(const Rect& rect) const {
    TextSettings s;
    s.fontSize = fontSize;
    s.rect = rect;
    s.wrap = wrap;
    s.alignment = alignment;
    s.overflow = overflow;
    s.lineSpacing = lineSpacing;
    // Must come before the test of cache_.valid, because Decoded clears that flag when the text
    // has changed.
    const std::u32string& d = Decoded();
    Font& f = resolvedFont();
    if (cache_.valid && cache_.font == &f && SameSettings(cache_.settings, s)) return cache_.result;
    cache_.result = LayoutText(f, d, s);
    cache_.settings = s;
    cache_.font = &f;
    cache_.valid = true;
    // The reference points into the cache, so a later call with other inputs overwrites what it
    // shows.
    return cache_.result;
}

const TextLayoutResult& Text::Layout() const {
    RectTransform* rt = rectTransform();
    // With no rectangle of its own, the text gets a box a million units each way.
    return LayoutIn(rt ? rt->rect() : Rect(0, 0, 1e6f, 1e6f));
}

Rect Text::InkBounds(const Rect& rect) const {
    const TextLayoutResult& lay = LayoutIn(rect);
    if (lay.glyphs.empty()) return Rect(rect.center().x, rect.center().y, 0, 0);
    Font& f = resolvedFont();
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (const LaidGlyph& g : lay.glyphs) {
        x0 = std::min(x0, g.x);
        x1 = std::max(x1, g.x + f.Advance(g.c, lay.fontSize));
        // The descender is added, so it is expected to be negative for parts below the baseline.
        y0 = std::min(y0, g.baseline + f.Descender(lay.fontSize));
        y1 = std::max(y1, g.baseline + f.Ascender(lay.fontSize));
    }
    float m = lay.fontSize * 0.1f;  // italic-like overhangs past the advance
    if (Outline* o = outline())
        m += std::max(std::fabs(o->effectDistance.x), std::fabs(o->effectDistance.y));
    return Rect(x0 - m, y0 - m, x1 - x0 + 2 * m, y1 - y0 + 2 * m);
}

float Text::preferredWidth() const { return MeasureText(resolvedFont(), Decoded(), fontSize, lineSpacing).x; }

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().width : 1e6f;
    TextSettings s;
    s.fontSize = fontSize;
    // The real width decides the wrapping, while the huge height keeps the current box height out
    // of the answer.
    s.rect = Rect(0, 0, w, 1e6f);
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    return LayoutText(resolvedFont(), Decoded(), s).height;
}

std::shared_ptr<Texture> Text::mainTexture() const { return resolvedFont().atlas(); }

void Text::Populate(UIDrawList& list, const UIXform& x, const Rect& rect, Color tint) {
    const TextLayoutResult& lay = LayoutIn(rect);
    if (lay.glyphs.empty()) return;
    Font& f = resolvedFont();
    float scale = std::max(1e-4f, x.scaleY());
    int pixels = Font::RasterSize(lay.fontSize * scale);
    // The bitmaps are made at a whole pixel size; stretch them to the laid-out size.
    float fit = lay.fontSize * scale / static_cast<float>(pixels);
    // Snapping suits only text that is neither rotated nor skewed and whose bitmaps are drawn at
    // almost their own size.
    const bool upright = std::fabs(x.axisX.y) < 1e-6f && std::fabs(x.axisY.x) < 1e-6f && std::fabs(fit - 1) < 1e-3f;
    auto emit = [&](int outlinePx, Color c) {
        for (const LaidGlyph& g : lay.glyphs) {
            const AtlasGlyph& ag = f.Glyph(g.c, pixels, outlinePx);
            if (ag.empty) continue;
            // Converts bitmap pixels to layout units. Size 15 at scale 1.1 needs 16.5 pixels; with
            // 16 pixel bitmaps fit is 1.03125 and k is 0.9375, so 16 pixels span 15 units again.
            float k = fit / scale;
            float x0 = g.x + ag.left * k, y1 = g.baseline + ag.top * k;
            float x1 = x0 + ag.width * k, y0 = y1 - ag.height * k;
            Vector2 p[4] = {x.Apply({x0, y0}), x.Apply({x0, y1}), x.Apply({x1, y1}), x.Apply({x1, y0})};
            if (upright) {
                // On whole pixels, so each texel of the glyph lands on one pixel.
                Vector2 snap(std::round(p[0].x) - p[0].x, std::round(p[0].y) - p[0].y);
                for (auto& q : p) q += snap;
            }
            Vector2 uv[4] = {{ag.uv.xMin(), ag.uv.yMin()}, {ag.uv.xMin(), ag.uv.yMax()}, {ag.uv.xMax(), ag.uv.yMax()},
                             {ag.uv.xMax(), ag.uv.yMin()}};
            list.Quad(p, uv, c);
        }
    };
    if (Outline* o = outline()) {
        float d = std::max(std::fabs(o->effectDistance.x), std::fabs(o->effectDistance.y));
        // The distance is rounded to whole screen pixels, so 1 unit at scale 0.4 rounds to 0 and
        // no outline is emitted.
        int px = static_cast<int>(std::lround(d * scale));
        // The outline fades with the text, as the text's own alpha and its groups' do.
        Color oc = o->effectColor;
        oc.a *= tint.a;
        if (px > 0) emit(px, oc);
    }
    // Emitted after the outline so that the fill's quads follow it in the list.
    emit(0, tint);
}

}  // namespace engine
