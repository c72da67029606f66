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

Text::Text() { raycastTarget = false; }

Font& Text::resolvedFont() const { return font ? *font : *Font::Default(); }

const std::u32string& Text::Decoded() const {
    if (!cache_.valid || cache_.text != text) {
        cache_.text = text;
        cache_.decoded = DecodeUtf8(text);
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
    const std::u32string& d = Decoded();
    Font& f = resolvedFont();
    if (cache_.valid && cache_.font == &f && SameSettings(cache_.settings, s)) return cache_.result;
    cache_.result = LayoutText(f, d, s);
    cache_.settings = s;
    cache_.font = &f;
    cache_.valid = true;
    return cache_.result;
}

const TextLayoutResult& Text::Layout() const {
    RectTransform* rt = rectTransform();
    return LayoutIn(rt ? rt->rect() : Rect(0, 0, 1e6f, 1e6f));
}

float Text::preferredWidth() const { return MeasureText(resolvedFont(), Decoded(), fontSize, lineSpacing).x; }

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().width : 1e6f;
    TextSettings s;
    s.fontSize = fontSize;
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
    int pixels = std::max(1, static_cast<int>(std::lround(lay.fontSize * scale)));
    // The bitmaps are made at a whole pixel size; stretch them to the laid-out size.
    float fit = lay.fontSize * scale / static_cast<float>(pixels);
    auto emit = [&](int outlinePx, Color c) {
        for (const LaidGlyph& g : lay.glyphs) {
            const AtlasGlyph& ag = f.Glyph(g.c, pixels, outlinePx);
            if (ag.empty) continue;
            float k = fit / scale;
            float x0 = g.x + ag.left * k, y1 = g.baseline + ag.top * k;
            float x1 = x0 + ag.width * k, y0 = y1 - ag.height * k;
            Vector2 p[4] = {x.Apply({x0, y0}), x.Apply({x0, y1}), x.Apply({x1, y1}), x.Apply({x1, y0})};
            Vector2 uv[4] = {{ag.uv.xMin(), ag.uv.yMin()}, {ag.uv.xMin(), ag.uv.yMax()}, {ag.uv.xMax(), ag.uv.yMax()},
                             {ag.uv.xMax(), ag.uv.yMin()}};
            list.Quad(p, uv, c);
        }
    };
    if (auto* o = GetComponent<Outline>(); o && o->isActiveAndEnabled()) {
        float d = std::max(std::fabs(o->effectDistance.x), std::fabs(o->effectDistance.y));
        int px = static_cast<int>(std::lround(d * scale));
        // The outline fades with the text, as the text's own alpha and its groups' do.
        Color oc = o->effectColor;
        oc.a *= tint.a;
        if (px > 0) emit(px, oc);
    }
    emit(0, tint);
}

Component* Text::CloneInto(GameObject* target) const {
    auto* t = target->AddComponent<Text>();
    t->color = color;
    t->raycastTarget = raycastTarget;
    t->depth = depth;
    t->text = text;
    t->font = font;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->wrap = wrap;
    t->overflow = overflow;
    t->lineSpacing = lineSpacing;
    return t;
}

}  // namespace engine
