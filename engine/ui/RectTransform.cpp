/*
 * Derives a UI node's rectangle and screen placement from its anchors, pivot, size delta and
 * anchored position. Sizes and screen maps are found by recursing through the parents up to a root
 * canvas, or to the screen when there is no parent rectangle. The anchored position is the master
 * value, while the Transform holds a written copy. TakeOverTransformMove compares the two before
 * the anchored position is read or set, so that a tween of the Transform is not lost.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Solves the two equations of the map by Cramer's rule. On failure local is left as the caller
// passed it.
bool UIXform::Inverse(Vector2 screen, Vector2& local) const {
    float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (std::fabs(det) < 1e-12f) return false;
    Vector2 d = screen - origin;
    local.x = (d.x * axisY.y - axisY.x * d.y) / det;
    local.y = (axisX.x * d.y - d.x * axisX.y) / det;
    return true;
}

namespace {

// A canvas that is not a root gives null, so its node is placed like an ordinary child.
Canvas* RootCanvasOf(const RectTransform* rt) {
    auto* c = rt->GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

Rect ScreenRectPixels() { return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())); }

// Centred on the origin: a 1920 by 1080 screen at scale 2 gives x from -480 to 480 and y from -270
// to 270.
Rect RootRect(const Canvas* c) {
    float s = c->scaleFactor();
    float w = static_cast<float>(Screen::width()) / s, h = static_cast<float>(Screen::height()) / s;
    return Rect(-w / 2, -h / 2, w, h);
}

}  // namespace

RectTransform* EnsureRect(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Adds whatever the Transform moved since the last write. If 10 was written and a tween has set
// 25, the anchored position grows by 15. Before the first write there is nothing to compare with,
// so the Transform is ignored.
void RectTransform::TakeOverTransformMove() const {
    if (!wrote_ || !transform()) return;
    Vector3 lp = transform()->localPosition();
    Vector2 now(lp.x, lp.y);
    if (now != written_) {
        anchored_ += now - written_;
        written_ = now;
    }
}

Vector2 RectTransform::anchoredPosition() const {
    TakeOverTransformMove();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    TakeOverTransformMove();
    anchored_ = p;
    // Uses the anchor point remembered from the last LocalPositionIn, so no parent lookup is
    // needed. Before the first write the value is only stored.
    if (wrote_) WriteLocalPosition(writtenAnchorRef_ + anchored_);
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, transform() ? transform()->localPosition().z : 0};
}

// The size is the part of the parent between the anchors plus the size delta: a 400 wide parent,
// anchors 0 and 1 and a delta of -20 give 380. The origin lies at the pivot, so a centred pivot
// gives -190 to 190.
Rect RectTransform::RectIn(const Rect& pr) const {
    Vector2 size(pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y);
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vector2 RectTransform::LocalPositionIn(const Rect& pr) const {
    Vector2 a(anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x, anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
    Vector2 ref(pr.x + pr.width * a.x, pr.y + pr.height * a.y);
    // Must come before anchored_ is read, or a pending move of the Transform would be missing from
    // the result.
    TakeOverTransformMove();
    writtenAnchorRef_ = ref;
    return ref + anchored_;
}

void RectTransform::WriteLocalPosition(Vector2 local) const {
    Transform* t = transform();
    if (!t) return;
    Vector3 lp = t->localPosition();
    // Skips a write that changes nothing and keeps the z. Recording the value below is what stops
    // the next comparison from taking this write for an outside move.
    if (lp.x != local.x || lp.y != local.y) t->SetLocalPosition(Vector3(local.x, local.y, lp.z));
    written_ = local;
    wrote_ = true;
}

Rect RectTransform::rect() const {
    // A world-space canvas keeps its own size; a screen canvas takes the screen's.
    if (Canvas* c = RootCanvasOf(this)) return c->isWorldSpace() ? RectIn(Rect()) : RootRect(c);
    RectTransform* p = parentRect();
    return RectIn(p ? p->rect() : ScreenRectPixels());
}

// RectIn solved for the size delta: 380 wanted in a 400 wide parent with anchors 0 and 1 stores
// -20.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* p = parentRect();
    Rect pr = p ? p->rect() : ScreenRectPixels();
    if (axis == Axis::Horizontal) sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    else sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    pivot_ = {0.5f, 0.5f};
    // The pivot is in the middle, so unequal insets shift the node by half their difference. With
    // left 30 and right 10 the delta is -40 and the shift is +10, which leaves exactly those gaps.
    SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
}

UIXform RectTransform::screenXform() const {
    if (Canvas* c = RootCanvasOf(this)) {
        if (c->isWorldSpace()) {
            // Out of sight: nothing of it lands on the screen or can be pressed.
            UIXform x;
            // With zero axes each point maps to the origin and Inverse returns false, so no screen
            // point can be found inside.
            if (!c->WorldToScreen(x)) x.axisX = x.axisY = Vector2();
            return x;
        }
        float s = c->scaleFactor();
        UIXform x;
        x.origin = {static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2};
        x.axisX = {s, 0};
        x.axisY = {0, s};
        return x;
    }
    RectTransform* p = parentRect();
    UIXform px;
    Rect pr = ScreenRectPixels();
    if (p) {
        px = p->screenXform();
        pr = p->rect();
    }
    // The position comes from the anchors and the parent's current rectangle, so the result is
    // right even before the layout has written the Transform.
    Vector2 lp = LocalPositionIn(pr);
    Transform* t = transform();
    Vector3 s = t->localScale();
    float angle = t->localEulerAngles().z * 3.14159265358979f / 180.0f;
    float cs = std::cos(angle), sn = std::sin(angle);
    UIXform x;
    x.origin = px.Apply(lp);
    // The node's axes are the parent's axes rotated and then scaled. At 90 degrees with scale 1
    // this axisX is the parent's axisY.
    x.axisX = (px.axisX * cs + px.axisY * sn) * s.x;
    x.axisY = (px.axisX * -sn + px.axisY * cs) * s.y;
    return x;
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
    UIXform x = screenXform();
    Rect r = rect();
    return {x.Apply({r.xMin(), r.yMin()}), x.Apply({r.xMin(), r.yMax()}), x.Apply({r.xMax(), r.yMax()}),
            x.Apply({r.xMax(), r.yMin()})};
}

// A rotated or mirrored node can have any corner as its extreme, so all four are compared.
Rect RectTransform::screenRect() const {
    auto c = GetScreenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Vector2 RectTransform::screenCenter() const { return screenXform().Apply(rect().center()); }

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const { return screenXform().Inverse(screen, local); }

// Goes through screen pixels, so the nodes need not share a parent. With no other node, or one
// whose map cannot be inverted, the screen point is returned.
Vector2 RectTransform::TransformTo(const RectTransform* other, Vector2 local) const {
    Vector2 s = screenXform().Apply(local);
    Vector2 out = s;
    if (other) other->ScreenToLocal(s, out);
    return out;
}

Component* RectTransform::CloneInto(GameObject* target) const {
    auto* rt = EnsureRect(target);
    rt->anchorMin_ = anchorMin_;
    rt->anchorMax_ = anchorMax_;
    rt->pivot_ = pivot_;
    rt->sizeDelta_ = sizeDelta_;
    // The getter includes a pending Transform move. The record of the last write is not copied,
    // since it describes this node's own Transform.
    rt->anchored_ = anchoredPosition();
    return rt;
}

}  // namespace engine
