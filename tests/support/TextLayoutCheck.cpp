/*
 * Finds the labels a player can read and reports those that do not fit. VisibleTexts refreshes the
 * layout, walks the node tree and records for each label its full box and its clipped ink, both as
 * upright screen rectangles. LayoutProblems then compares only those rectangles, so a list
 * gathered before the screen changed describes the old layout. The list keeps raw Text pointers,
 * which must still be alive when the problems are described.
 */
#include "support/TextLayoutCheck.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace testsupport {

namespace {

using engine::Rect;

// All four corners are mapped, since two would not bound a turned label: a 100x20 label rotated by
// 90 degrees gives a 20x100 rectangle.
Rect ScreenBounds(const engine::RectTransform* rt, const Rect& local) {
    const engine::UIXform x = rt->screenXform();
    const engine::Vector2 corners[] = {x.Apply({local.x, local.y}), x.Apply({local.xMax(), local.y}),
                                       x.Apply({local.x, local.yMax()}), x.Apply({local.xMax(), local.yMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Rectangles that do not meet give zero size, not a negative one: spans 0..10 and 20..30 give x0 =
// 20 and x1 = 10, so the width is clamped from -10 to 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
}

// The laid-out text's rectangle in the node's space: the glyphs' advances across, ascender to
// descender up and down (the engine's ink bounds add a margin for overhangs on top).
Rect TextRect(const engine::Text& text, const Rect& rect) {
    const engine::TextLayoutResult& lay = text.LayoutIn(rect);
    if (lay.glyphs.empty()) return Rect();
    engine::Font& f = text.resolvedFont();
    // Starts inside out so that the first glyph sets all four edges; the early return above keeps
    // these extremes from leaking out when there are no glyphs.
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (const engine::LaidGlyph& g : lay.glyphs) {
        x0 = std::min(x0, g.x);
        x1 = std::max(x1, g.x + f.Advance(g.c, lay.fontSize));
        y0 = std::min(y0, g.baseline + f.Descender(lay.fontSize));
        y1 = std::max(y1, g.baseline + f.Ascender(lay.fontSize));
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The label's visible ink on the screen, or an empty rect when it is faded out or clipped away.
Rect VisibleInk(const engine::Text* text) {
    const auto* rt = text->gameObject()->GetComponent<engine::RectTransform>();
    // An empty rectangle is how a faded label is dropped: it fails the size test in VisibleTexts.
    if (!rt || engine::UISystem::EffectiveAlpha(text->gameObject()) < 0.05f) return Rect();
    Rect ink = ScreenBounds(rt, TextRect(*text, rt->rect()));
    if (Rect clip; engine::UISystem::ClipOf(text->gameObject(), clip)) ink = Intersect(ink, clip);
    return ink;
}

// Labels standing in the world (the tags over the riders) move with the scene, not the screen.
bool InWorld(const engine::Text* text) {
    for (engine::Transform* t = text->transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject()->GetComponent<engine::Canvas>(); canvas && canvas->isWorldSpace()) return true;
    return false;
}

}  // namespace

std::vector<PlacedText> VisibleTexts(engine::Transform* root) {
    engine::UISystem::Refresh();  // laid out as the next frame draws it
    std::vector<PlacedText> out;
    std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
        engine::GameObject* go = t->gameObject();
        // An inactive node hides its whole subtree, so the children are not visited either. A
        // label rejected below still has its children visited.
        if (!go->activeInHierarchy()) return;
        if (auto* text = go->GetComponent<engine::Text>(); text && text->isActiveAndEnabled() && !Blank(text->text) && !InWorld(text)) {
            const Rect ink = VisibleInk(text);
            // Drops empty rectangles and also slivers of half a pixel or less left over by
            // clipping.
            if (ink.width > 0.5f && ink.height > 0.5f) {
                const auto* rt = go->GetComponent<engine::RectTransform>();
                // The box is stored unclipped, so a label cut by a mask is not reported as leaving
                // its box; clipping can only shrink the ink.
                out.push_back({text, engine::testing::UIDriver::PathOf(go), ScreenBounds(rt, rt->rect()), ink});
            }
        }
        for (engine::Transform* child : t->children()) visit(child);
    };
    if (root) {
        visit(root);
        return out;
    }
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        for (engine::GameObject* go : engine::SceneManager::GetSceneAt(i).GetRootGameObjects()) visit(go->transform());
    // Objects kept across scene loads are held in a scene of their own, so they are walked
    // separately.
    for (engine::GameObject* go : engine::SceneManager::dontDestroyOnLoadScene().GetRootGameObjects()) visit(go->transform());
    return out;
}

std::vector<std::string> LayoutProblems(const std::vector<PlacedText>& texts, float outside, float overlap) {
    std::vector<std::string> problems;
    auto describe = [](const PlacedText& p) {
        return fmt::format("{} \"{}\" ({:.0f},{:.0f} {:.0f}x{:.0f})", p.path, p.text->text, p.ink.x, p.ink.y, p.ink.width, p.ink.height);
    };
    for (const PlacedText& p : texts) {
        const Rect& b = p.box;
        const Rect& i = p.ink;
        // Each side is tested alone. With the default of 3 and a box starting at x = 100, ink from
        // 98 passes and ink from 96 is reported.
        if (i.x < b.x - outside || i.y < b.y - outside || i.xMax() > b.xMax() + outside || i.yMax() > b.yMax() + outside)
            problems.push_back(fmt::format("{} runs outside its box (ink {:.0f},{:.0f} {:.0f}x{:.0f}; box {:.0f},{:.0f} {:.0f}x{:.0f})",
                                           describe(p), i.x, i.y, i.width, i.height, b.x, b.y, b.width, b.height));
    }
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b) {
            const Rect o = Intersect(texts[a].ink, texts[b].ink);
            // Both directions must exceed the limit, so neighbouring lines that share a thin strip
            // pass: with the default of 2, a 30x1.5 overlap is ignored and a 3x3 one is reported.
            if (o.width > overlap && o.height > overlap)
                problems.push_back(describe(texts[a]) + " overlaps " + describe(texts[b]));
        }
    return problems;
}

}  // namespace testsupport
