/*
 * Turns the canvas trees into one flat list of items, back to front, and serves drawing and input
 * from it. Refresh() visits the nodes under each root canvas, lays them out, and carries clip,
 * alpha and layer downward; Flatten() then orders the layers. BuildDrawList() refreshes, drops
 * what cannot be seen and regroups the rest into few batches. ProcessPointers() refreshes when it
 * needs a hit test, searches the same list from the end and sends events to handlers. The results
 * are kept in one static State, and queries such as Raycast() and ClipOf() read the last refresh.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Masks.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGLRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

namespace engine {

GameObject* UIItem::gameObject() const { return rect ? rect->gameObject() : nullptr; }

namespace {

// A layer's own items are drawn first, then its child layers by depth, so a child layer is above
// its parent's items whatever its depth.
struct Layer {
    int depth = 0;
    int seq = 0;
    std::vector<UIItem> items;
    std::vector<std::unique_ptr<Layer>> children;
};

// What a node inherits. Visit() takes it by value, so changes reach the node's descendants but not
// its siblings.
struct Context {
    bool clipped = false;
    Rect clip;
    float alpha = 1;
    bool blocks = true;
    Layer* layer = nullptr;
};

struct Pointer {
    Ref<Behaviour> press, drag;
    Ref<GameObject> pressObject;
    Vector2 pressPosition, lastPosition;
    bool dragging = false;
    bool eligibleForClick = true;
};

// The UI components of one node, found once and looked up again only when the node's
// components change (a dynamic cast per component per frame is most of a frame's cost otherwise).
struct Parts {
    Ref<GameObject> object;
    // No real count equals this, so a new entry is scanned on first use.
    size_t count = static_cast<size_t>(-1);
    Ref<RectTransform> rect;
    std::vector<Ref<Graphic>> graphics;
    Ref<UIHitArea> hitArea;
    Ref<CanvasGroup> group;
    Ref<UIPanel> panel;
    Ref<Canvas> canvas;
    Ref<Mask> mask;
    Ref<RectMask2D> rectMask;
    Ref<LayoutGroup> layout;
    Ref<ContentSizeFitter> fitter;
    Ref<Text> text;
};

struct State {
    std::unordered_map<const GameObject*, Parts> parts;
    std::vector<std::vector<int>> grid;
    std::vector<int> stamp;
    UIFrame frame;
    UIDrawList draw;
    std::map<int, Pointer> pointers;
    std::unordered_map<const GameObject*, size_t> lookup;  // first item of each node
    std::weak_ptr<int> hookToken;
    World* hookedWorld = nullptr;
    int seq = 0;
};

State& state() {
    static State s;
    return s;
}

// Rectangles that do not meet give a size of zero, not a negative one: x spans of 0 to 10 and 20
// to 25 give x 20 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// The upright box around the four transformed corners. It is larger than a rotated rectangle: a
// square of 10 turned by 45 degrees gives about 14.1 a side.
Rect ScreenBox(const UIXform& x, const Rect& r) {
    Vector2 c[4] = {x.Apply({r.xMin(), r.yMin()}), x.Apply({r.xMin(), r.yMax()}), x.Apply({r.xMax(), r.yMax()}), x.Apply({r.xMax(), r.yMin()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

UIXform Compose(const UIXform& parent, Vector2 localPos, const Transform* t) {
    Vector3 s = t->localScale();
    Quaternion q = t->localRotation();
    UIXform x;
    x.origin = parent.Apply(localPos);
    if (q.x == 0 && q.y == 0 && q.z == 0) {
        x.axisX = parent.axisX * s.x;
        x.axisY = parent.axisY * s.y;
        return x;
    }
    // The node's axes seen straight on: a z turn rotates them, a tilt foreshortens them.
    Vector3 ax = q * Vector3(s.x, 0, 0), ay = q * Vector3(0, s.y, 0);
    // The z parts are dropped: at scale 1, a turn of 60 degrees about y leaves ax.x at 0.5, so the
    // node is half as wide.
    x.axisX = parent.axisX * ax.x + parent.axisY * ax.y;
    x.axisY = parent.axisX * ay.x + parent.axisY * ay.y;
    return x;
}

template <class T>
T* On(const Ref<T>& r) {
    T* c = r.get();
    return c && c->enabled() ? c : nullptr;
}

// The reference stays valid while Visit() adds entries for children, as an unordered_map does not
// move its elements; clearing the table ends it.
Parts& PartsOf(GameObject* go) {
    Parts& p = state().parts[go];
    if (p.object.get() == go && p.count == go->components().size()) return p;
    p = Parts();
    p.object = Ref<GameObject>(go);
    p.count = go->components().size();
    for (auto& comp : go->components()) {
        Component* c = comp.get();
        if (!c->alive()) continue;
        // A node may have several graphics, so all of them are collected; of the other kinds the
        // last one found is kept.
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            p.graphics.emplace_back(g);
            if (auto* t = dynamic_cast<Text*>(g)) p.text = Ref<Text>(t);
        } else if (auto* h = dynamic_cast<UIHitArea*>(c)) p.hitArea = Ref<UIHitArea>(h);
        else if (auto* cg = dynamic_cast<CanvasGroup*>(c)) p.group = Ref<CanvasGroup>(cg);
        else if (auto* pn = dynamic_cast<UIPanel*>(c)) p.panel = Ref<UIPanel>(pn);
        else if (auto* cv = dynamic_cast<Canvas*>(c)) p.canvas = Ref<Canvas>(cv);
        else if (auto* m = dynamic_cast<Mask*>(c)) p.mask = Ref<Mask>(m);
        else if (auto* rm = dynamic_cast<RectMask2D*>(c)) p.rectMask = Ref<RectMask2D>(rm);
        else if (auto* lg = dynamic_cast<LayoutGroup*>(c)) p.layout = Ref<LayoutGroup>(lg);
        else if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) p.fitter = Ref<ContentSizeFitter>(f);
        else if (auto* r = dynamic_cast<RectTransform*>(c)) p.rect = Ref<RectTransform>(r);
    }
    return p;
}

// Handles one node and its subtree. Sizes come first, then position, then inherited alpha and
// clip, then the node's items, and last its children, since the later steps use the results of the
// earlier ones.
void Visit(Transform* t, const UIXform& parentX, const Rect& parentRect, Context ctx) {
    GameObject* go = t->gameObject();
    // Skips the whole subtree, so activeSelf is enough: the children of an inactive parent are
    // never visited.
    if (!go->activeSelf()) return;
    Parts& parts = PartsOf(go);
    RectTransform* rt = parts.rect.get();
    UIXform x;
    Rect rect;
    if (rt) {
        // Sizes taken from content are set before RectIn() below, or the node would be placed with
        // its earlier size. Width goes before height, because the height is that of the text
        // wrapped to the current width.
        if (auto* text = On(parts.text)) {
            if (text->overflow == TextOverflow::ResizeFreely) {
                rt->SetWidth(text->preferredWidth());
                rt->SetHeight(text->preferredHeight());
            } else if (text->overflow == TextOverflow::ResizeHeight) {
                rt->SetHeight(text->preferredHeight());
            }
        }
        // Runs after the text sizing, so on the axes it fits the fitter has the last word.
        if (auto* fit = On(parts.fitter)) {
            Vector2 want = PreferredSizeOf(rt);
            if (fit->horizontalFit == ContentSizeFitter::FitMode::PreferredSize) rt->SetWidth(want.x);
            if (fit->verticalFit == ContentSizeFitter::FitMode::PreferredSize) rt->SetHeight(want.y);
        }
        rect = rt->RectIn(parentRect);
        Vector2 lp = rt->LocalPositionIn(parentRect);
        rt->WriteLocalPosition(lp);
        x = Compose(parentX, lp, t);
    } else {
        // A plain transform has no rectangle of its own; its children are laid out in the nearest
        // rectangle above.
        Vector3 lp = t->localPosition();
        x = Compose(parentX, Vector2(lp.x, lp.y), t);
        rect = Rect();
    }
    if (auto* g = On(parts.group)) {
        // Alphas multiply down the tree, 0.5 inside 0.5 giving 0.25; a group that ignores its
        // parents starts again from its own values.
        ctx.alpha = g->ignoreParentGroups ? g->alpha : ctx.alpha * g->alpha;
        ctx.blocks = g->ignoreParentGroups ? g->blocksRaycasts : ctx.blocks && g->blocksRaycasts;
    }
    auto openLayer = [&](int depth) {
        auto layer = std::make_unique<Layer>();
        layer->depth = depth;
        layer->seq = state().seq++;
        // The raw pointer outlives growth of the children vector, since only the unique_ptrs move.
        Layer* raw = layer.get();
        ctx.layer->children.push_back(std::move(layer));
        ctx.layer = raw;
    };
    auto clipTo = [&](const Rect& screen) {
        ctx.clip = ctx.clipped ? Intersect(ctx.clip, screen) : screen;
        ctx.clipped = true;
    };
    if (auto* p = On(parts.panel)) {
        openLayer(p->depth);
        ctx.alpha *= p->alpha;
        if (p->clipping == UIPanel::Clipping::Clip) {
            // Centre in x and y, size in z and w: (0, 0, 200, 100) becomes a rectangle from (-100,
            // -50) to (100, 50).
            Vector4 r = p->finalClipRegion();
            clipTo(ScreenBox(x, Rect(r.x - r.z / 2, r.y - r.w / 2, r.z, r.w)));
        }
    }
    // Depth ranks a layer among its siblings only, so a nested canvas cannot rise out of the layer
    // that holds it.
    if (auto* c = On(parts.canvas); c && c->overrideSorting && ctx.layer && !c->isRootCanvas()) openLayer(c->sortingOrder);
    bool hideOwnGraphic = false;
    // A hidden mask graphic stays in the list and can still be hit; only drawing skips it.
    if (auto* m = On(parts.mask)) hideOwnGraphic = !m->showMaskGraphic;
    Context own = ctx;  // a mask clips what is below it, not its own graphic
    if (On(parts.mask)) clipTo(ScreenBox(x, rect));
    if (auto* m = On(parts.rectMask)) {
        Vector4 pad = m->padding;
        // The padding is left, bottom, right, top: 10, 5, 10, 5 on a rectangle of 100 by 50 leaves
        // 80 by 40.
        clipTo(ScreenBox(x, Rect(rect.x + pad.x, rect.y + pad.y, rect.width - pad.x - pad.z, rect.height - pad.y - pad.w)));
    }
    if (rt) {
        auto add = [&](Graphic* g, UIHitArea* h) {
            UIItem item;
            item.graphic = g;
            item.hitArea = h;
            item.rect = rt;
            item.xform = x;
            item.local = rect;
            if (h) {
                // A zero size stands for the node's whole rectangle, and the hit area's centre is
                // then ignored as well.
                Vector2 size = h->size == Vector2() ? rect.size() : h->size;
                Vector2 c = h->size == Vector2() ? rect.center() : h->center;
                item.local = Rect(c.x - size.x / 2, c.y - size.y / 2, size.x, size.y);
            }
            item.clipped = own.clipped;
            item.clip = own.clip;
            item.alpha = own.alpha;
            item.blocksRaycasts = own.blocks;
            item.drawn = g && !hideOwnGraphic;
            own.layer->items.push_back(item);
        };
        for (auto& g : parts.graphics)
            if (Graphic* gr = On(g)) add(gr, nullptr);
        if (UIHitArea* h = On(parts.hitArea)) add(nullptr, h);
        // Arranged before the children are visited, so they take their new places in this same
        // pass.
        if (auto* lg = On(parts.layout)) lg->Arrange(rt);
    }
    Rect childParent = rt ? rect : parentRect;
    for (Transform* child : t->children()) Visit(child, x, childParent, ctx);
}

void Flatten(Layer& layer, std::vector<UIItem>& out) {
    // Hit areas count as depth 0. The stable sort keeps tree order among equals, so children lie
    // over their parents.
    std::stable_sort(layer.items.begin(), layer.items.end(), [](const UIItem& a, const UIItem& b) {
        int da = a.graphic ? a.graphic->depth : 0, db = b.graphic ? b.graphic->depth : 0;
        return da < db;
    });
    for (auto& i : layer.items) out.push_back(i);
    std::stable_sort(layer.children.begin(), layer.children.end(), [](const auto& a, const auto& b) {
        return a->depth != b->depth ? a->depth < b->depth : a->seq < b->seq;
    });
    for (auto& c : layer.children) Flatten(*c, out);
}

// Alpha is not checked: a graphic that is transparent or not drawn still takes hits unless
// raycastTarget is off. An item whose transform cannot be inverted is never hit, and points on the
// edge count as inside.
bool Hits(const UIItem& item, Vector2 p) {
    if (!item.blocksRaycasts) return false;
    if (item.graphic && (!item.graphic->raycastTarget || !item.graphic->enabled())) return false;
    if (item.clipped && !item.clip.Contains(p)) return false;
    Vector2 local;
    if (!item.xform.Inverse(p, local)) return false;
    const Rect& r = item.local;
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

PointerHandler* HandlerOf(Behaviour* b) { return b ? dynamic_cast<PointerHandler*>(b) : nullptr; }

}  // namespace

const UIFrame& UISystem::lastFrame() { return state().frame; }
const UIDrawList& UISystem::lastDrawList() { return state().draw; }

const UIFrame& UISystem::Refresh() {
    State& s = state();
    s.frame.items.clear();
    s.frame.width = Screen::width();
    s.frame.height = Screen::height();
    s.seq = 0;
    struct Root {
        Canvas* canvas;
        UIXform xform;
        float depth = 0;
    };
    // World-space canvases lie in the scene, so they go under the screen canvases, and a nearer
    // one over a farther one.
    std::vector<Root> world, screen;
    // Nested canvases are left out here, as Visit() reaches them through their root.
    for (Canvas* c : Canvas::all()) {
        if (!c->alive() || !c->enabled() || !c->gameObject() || !c->gameObject()->activeInHierarchy() || !c->isRootCanvas())
            continue;
        Root r{c, {}, 0};
        if (!c->isWorldSpace()) screen.push_back(r);
        else if (c->WorldToScreen(r.xform, &r.depth)) world.push_back(r);
    }
    std::stable_sort(world.begin(), world.end(), [](const Root& a, const Root& b) { return a.depth > b.depth; });
    std::stable_sort(screen.begin(), screen.end(),
                     [](const Root& a, const Root& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
    std::vector<Root> roots = std::move(world);
    roots.insert(roots.end(), screen.begin(), screen.end());
    for (const Root& r : roots) {
        Canvas* c = r.canvas;
        RectTransform* rt = EnsureRect(c->gameObject());
        // Each root canvas gets its own layer tree, flattened before the next, so depths never mix
        // between root canvases.
        Layer root;
        Context ctx;
        ctx.layer = &root;
        UIXform x = c->isWorldSpace() ? r.xform : rt->screenXform();
        Rect rect = rt->rect();
        GameObject* go = c->gameObject();
        // The canvas object itself is laid out by the screen, not by a parent.
        if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
            ctx.alpha = g->alpha;
            ctx.blocks = g->blocksRaycasts;
        }
        Parts& parts = PartsOf(go);
        for (auto& ref : parts.graphics) {
            Graphic* gr = On(ref);
            if (!gr) continue;
            UIItem item;
            item.graphic = gr;
            item.rect = rt;
            item.xform = x;
            item.local = rect;
            item.alpha = ctx.alpha;
            item.blocksRaycasts = ctx.blocks;
            root.items.push_back(item);
        }
        if (auto* lg = On(parts.layout)) lg->Arrange(rt);
        for (Transform* child : go->transform()->children()) Visit(child, x, rect, ctx);
        Flatten(root, s.frame.items);
    }
    // Forget nodes that are gone now and then; the table rebuilds what is still there.
    if (s.parts.size() > 4 * s.frame.items.size() + 1024) s.parts.clear();
    s.lookup.clear();
    // try_emplace keeps the first index for a node with several items. The indices hold until the
    // next refresh.
    for (size_t i = 0; i < s.frame.items.size(); ++i) s.lookup.try_emplace(s.frame.items[i].gameObject(), i);
    return s.frame;
}

const UIDrawList& UISystem::BuildDrawList() {
    const UIFrame& f = Refresh();
    UIDrawList& d = state().draw;
    d.Clear();
    d.width = f.width;
    d.height = f.height;
    Rect screen(0, 0, static_cast<float>(f.width), static_cast<float>(f.height));
    struct Entry {
        const UIItem* item;
        Color color;
        Rect box;
        std::shared_ptr<Texture> texture;
        int key = 0;    // texture and clip
        int level = 0;  // how many changes of key must come before it
    };
    std::vector<Entry> entries;
    entries.reserve(f.items.size());
    std::vector<std::pair<const Texture*, Rect>> keys;
    std::vector<bool> keyClipped;
    for (const UIItem& item : f.items) {
        Graphic* g = item.graphic;
        if (!g || !item.drawn) continue;
        Color c = g->color * g->transitionTint;
        c.a *= item.alpha;
        // Anything this faint would round to an alpha byte of 0: 0.001 * 255 is about 0.26.
        if (c.a <= 0.001f) continue;
        // Ink bounds rather than the rectangle, as overflowing or outlined text can reach outside
        // it.
        Rect box = ScreenBox(item.xform, g->InkBounds(item.local));
        // Whatever lies wholly outside its clip or the screen costs nothing.
        if (item.clipped && !box.Overlaps(item.clip)) continue;
        if (box.width > 0 && !box.Overlaps(screen)) continue;
        Entry e{&item, c, box, g->mainTexture()};
        // Stands for no clip; a real clip cannot equal it, since ScreenBox() and Intersect() never
        // give a negative size.
        Rect clipKey = item.clipped ? item.clip : Rect(-1, -1, -1, -1);
        size_t k = 0;
        while (k < keys.size() && !(keys[k].first == e.texture.get() && keys[k].second == clipKey)) ++k;
        if (k == keys.size()) keys.emplace_back(e.texture.get(), clipKey);
        e.key = static_cast<int>(k);
        entries.push_back(std::move(e));
    }
    // Batching without changing what is seen: a graphic may move before graphics it does not
    // overlap. Its level is one more than any earlier overlapping graphic of another texture or
    // clip (the same as one of the same), and drawing level by level groups each level by key.
    // Earlier graphics are found through a grid of screen cells, so each is tested only
    // against its neighbours.
    constexpr float kCell = 64;
    int gw = std::max(1, static_cast<int>(std::ceil(static_cast<float>(f.width) / kCell)));
    int gh = std::max(1, static_cast<int>(std::ceil(static_cast<float>(f.height) / kCell)));
    auto& grid = state().grid;
    grid.resize(static_cast<size_t>(gw * gh));
    for (auto& cell : grid) cell.clear();
    auto& stamp = state().stamp;
    stamp.assign(entries.size(), -1);
    // Clamping puts off-screen parts into the border cells, so overlapping boxes still share a
    // cell.
    auto cellOf = [&](float v, int n) { return std::clamp(static_cast<int>(std::floor(v / kCell)), 0, n - 1); };
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        int cx0 = cellOf(e.box.xMin(), gw), cx1 = cellOf(e.box.xMax(), gw);
        int cy0 = cellOf(e.box.yMin(), gh), cy1 = cellOf(e.box.yMax(), gh);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) {
                auto& cell = grid[static_cast<size_t>(cy * gw + cx)];
                for (int j : cell) {
                    // Boxes that span several cells meet more than once; the stamp lets each pair
                    // be tested only once.
                    if (stamp[static_cast<size_t>(j)] == static_cast<int>(i)) continue;
                    stamp[static_cast<size_t>(j)] = static_cast<int>(i);
                    const Entry& o = entries[static_cast<size_t>(j)];
                    if (o.level + 1 <= e.level || !o.box.Overlaps(e.box)) continue;
                    e.level = std::max(e.level, o.key == e.key ? o.level : o.level + 1);
                }
                // Added after the tests, so later entries find it but it never meets itself.
                cell.push_back(static_cast<int>(i));
            }
    }
    // Take A with texture 1, B with texture 2 over A, and C with texture 1 touching neither, all
    // unclipped: levels 0, 1, 0 give the order A, C, B and two batches, not three. The stable sort
    // keeps overlapping graphics of one key and level in their original order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.level != b.level ? a.level < b.level : a.key < b.key;
    });
    for (const Entry& e : entries) {
        size_t before = d.indices.size();
        d.Use(e.texture, e.item->clipped, e.item->clip);
        e.item->graphic->Populate(d, e.item->xform, e.item->local, e.color);
        if (d.indices.size() > before) ++d.graphicCount;
    }
    // Use() reuses an empty batch, so only the last can be left empty, when its graphic emitted
    // nothing.
    if (!d.batches.empty() && d.batches.back().indexCount == 0) d.batches.pop_back();
    return d;
}

// The first hit from the top wins even if it has no handler, so it shields what lies under it.
GameObject* UISystem::Raycast(Vector2 p) {
    const auto& items = state().frame.items;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Hits(*it, p)) return it->gameObject();
    return nullptr;
}

// Climbs from the given node to the nearest ancestor with a live, enabled handler for any of the
// kinds, so a press on a child can reach the widget around it. With no match, owner is set to null
// too.
PointerHandler* UISystem::FindHandler(GameObject* go, int kinds, GameObject** owner) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (!g->activeInHierarchy()) continue;
        for (auto& comp : g->components()) {
            auto* b = dynamic_cast<Behaviour*>(comp.get());
            auto* h = b ? dynamic_cast<PointerHandler*>(b) : nullptr;
            if (!h || !b->alive() || !b->enabled()) continue;
            if (h->handledEvents() & kinds) {
                if (owner) *owner = g;
                return h;
            }
        }
    }
    if (owner) *owner = nullptr;
    return nullptr;
}

// Gives 0 for a node absent from the last frame or whose graphic is hidden. Otherwise it is the
// inherited alpha times the graphic's own: 0.5 and 0.8 give 0.4.
float UISystem::EffectiveAlpha(const GameObject* go) {
    auto& s = state();
    auto it = s.lookup.find(go);
    if (it == s.lookup.end()) return 0;
    const UIItem& item = s.frame.items[it->second];
    float a = item.alpha;
    if (item.graphic) a *= item.graphic->color.a;
    return item.drawn || !item.graphic ? a : 0;
}

bool UISystem::ClipOf(const GameObject* go, Rect& clip) {
    auto& s = state();
    auto it = s.lookup.find(go);
    if (it == s.lookup.end() || !s.frame.items[it->second].clipped) return false;
    clip = s.frame.items[it->second].clip;
    return true;
}

void UISystem::EnsureHooked() {
    State& s = state();
    World* w = World::current();
    if (!w) return;
    // The address alone could match a new world in the old one's place; an expired token shows
    // that the hook is gone.
    if (!s.hookToken.expired() && s.hookedWorld == w) return;
    Reset();
    auto token = std::make_shared<int>(0);
    s.hookToken = token;
    s.hookedWorld = w;
    Input::EnsureHooked();  // the input step first, so presses read this frame's touches
    UIGLRenderer::Install();
    // The function keeps the only lasting copy of the token, so the token lives as long as the
    // hook.
    w->SetSubsystem(FrameSubsystem::UIPointers, [token]() { UISystem::ProcessPointers(); });
}

void UISystem::Reset() {
    State& s = state();
    s.pointers.clear();
    s.frame = UIFrame();
    s.lookup.clear();
}

void UISystem::ProcessPointers() {
    State& s = state();
    const auto& touches = Input::touches();
    Vector2 wheel = Input::mouseScrollDelta();
    // Fingers still tracked keep the step running, so that vanished ones are dropped below.
    if (touches.empty() && wheel == Vector2() && s.pointers.empty()) return;
    bool refreshed = false;
    auto refresh = [&] {
        // At most one layout per call, and only if a hit test is needed; later touches in the same
        // call use the same one.
        if (!refreshed) Refresh();
        refreshed = true;
    };
    for (const Touch& t : touches) {
        PointerEventData e;
        e.pointerId = t.fingerId;
        e.position = t.position;
        if (t.phase == TouchPhase::Began) {
            refresh();
            Pointer p;
            GameObject* hit = Raycast(t.position);
            GameObject* pressOwner = nullptr;
            // Press and drag are looked up separately and may differ: a child can take the press
            // while a parent takes the drag.
            PointerHandler* press = FindHandler(hit, PointerHandler::Press, &pressOwner);
            GameObject* dragOwner = nullptr;
            PointerHandler* drag = FindHandler(hit, PointerHandler::Drag, &dragOwner);
            p.press = Ref<Behaviour>(dynamic_cast<Behaviour*>(press));
            p.drag = Ref<Behaviour>(dynamic_cast<Behaviour*>(drag));
            p.pressObject = Ref<GameObject>(pressOwner);
            p.pressPosition = p.lastPosition = t.position;
            InputField::NotifyPress(pressOwner);
            e.pressPosition = t.position;
            e.hit = hit;
            e.pressed = pressOwner;
            s.pointers[t.fingerId] = p;
            if (press) press->OnPointerDown(e);
            continue;
        }
        auto it = s.pointers.find(t.fingerId);
        if (it == s.pointers.end()) continue;
        Pointer& p = it->second;
        e.pressPosition = p.pressPosition;
        e.delta = t.position - p.lastPosition;
        e.pressed = p.pressObject.get();
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            // Measured from the press point, so slow movement adds up until it reaches the
            // threshold.
            if (!p.dragging && p.drag && (t.position - p.pressPosition).magnitude() >= kDragThreshold) {
                p.dragging = true;
                e.dragging = true;
                // The drag starts where the press was, so the first drag event carries the whole move.
                PointerEventData begin = e;
                begin.position = p.pressPosition;
                if (auto* h = HandlerOf(p.drag.get())) h->OnBeginDrag(begin);
                // When another handler takes over the drag, the pressed one gets its release now
                // and can no longer be clicked.
                if (p.press.get() != p.drag.get()) {
                    if (auto* h = HandlerOf(p.press.get())) h->OnPointerUp(e);
                    p.press.reset();
                    p.eligibleForClick = false;
                }
            }
            if (p.dragging && e.delta != Vector2()) {
                e.dragging = true;
                if (auto* h = HandlerOf(p.drag.get())) h->OnDrag(e);
            }
            p.lastPosition = t.position;
            continue;
        }
        // Ended or cancelled.
        e.dragging = p.dragging;
        if (p.dragging && e.delta != Vector2())
            if (auto* h = HandlerOf(p.drag.get())) h->OnDrag(e);
        if (auto* h = HandlerOf(p.press.get())) {
            h->OnPointerUp(e);
            // A cancelled touch gets the release but no click.
            if (t.phase == TouchPhase::Ended && p.eligibleForClick) {
                refresh();
                GameObject* hit = Raycast(t.position);
                e.hit = hit;
                PointerHandler* click = FindHandler(hit, PointerHandler::Click);
                // A click needs the release to lead to the same handler as the press.
                if (click && click == h) h->OnPointerClick(e);
            }
        }
        if (p.dragging)
            if (auto* h = HandlerOf(p.drag.get())) h->OnEndDrag(e);
        // Comes last, because p refers into the erased element.
        s.pointers.erase(it);
    }
    // Pointers whose touch vanished without an end (input reset) are dropped.
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
        bool live = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
        it = live ? std::next(it) : s.pointers.erase(it);
    }
    if (wheel != Vector2()) {
        refresh();
        Vector3 m = Input::mousePosition();
        PointerEventData e;
        e.position = Vector2(m.x, m.y);
        e.scrollDelta = wheel * kWheelStep;
        e.hit = Raycast(e.position);
        if (PointerHandler* h = FindHandler(e.hit, PointerHandler::Scroll)) h->OnScroll(e);
    }
}

}  // namespace engine
