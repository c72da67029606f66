/*
 * Turns an item's place inside the scrolled content into a normalised scroll position, then
 * applies it. FocusPosition does the geometry for both movers: FocusOnItem writes its result at
 * once, while FocusOnItemSmooth takes it once as a fixed target and steps towards it frame by
 * frame.
 */
#include "lobby/ScrollViewFocusFunctions.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

using engine::Vector2;

Vector2 ScrollViewFocusFunctions::FocusPosition(const engine::ScrollRect& scrollView, const engine::RectTransform& item) {
    Vector2 r = scrollView.normalizedPosition();
    engine::RectTransform* content = scrollView.content.get();
    engine::RectTransform* viewport = content ? content->parentRect() : nullptr;
    if (!viewport) return r;
    // The item's centre measured from the content's lower left corner, both scaled as the content is.
    const Vector2 size = content->size();
    const Vector2 pivot = content->pivot();
    const engine::Vector3 scale = content->transform()->localScale();
    const Vector2 centre = item.TransformTo(content, item.rect().center());
    // The first sum moves the origin from the pivot to the corner: width 1000, pivot 0.5 and
    // centre -200 give 300 before scaling.
    const Vector2 p{(centre.x + size.x * pivot.x) * scale.x, (centre.y + size.y * pivot.y) * scale.y};
    const Vector2 s{size.x * scale.x, size.y * scale.y};
    const float w = viewport->width();
    const float h = viewport->height();
    // An axis whose content fits in the view keeps its position.
    if (scrollView.horizontal && s.x > w) r.x = std::clamp((p.x - 0.5f * w) / (s.x - w), 0.0f, 1.0f);
    // Half a view is taken off because the position places the view's edge: height 1000 in a view
    // of 400 with the centre at 500 gives 300 / 600 = 0.5, and a centre at 100 clamps to 0.
    if (scrollView.vertical && s.y > h) r.y = std::clamp((p.y - 0.5f * h) / (s.y - h), 0.0f, 1.0f);
    return r;
}

void ScrollViewFocusFunctions::FocusOnItem(engine::ScrollRect* scrollView, engine::RectTransform* item) {
    if (!scrollView || !item) return;
    scrollView->SetNormalizedPosition(FocusPosition(*scrollView, *item));
}

engine::Routine ScrollViewFocusFunctions::FocusOnItemSmooth(engine::ScrollRect* scrollView, engine::RectTransform* item,
                                                            float speed) {
    if (!scrollView || !item) co_return;
    engine::Ref<engine::ScrollRect> view = scrollView;
    const Vector2 target = FocusPosition(*scrollView, *item);
    // A glide that could never arrive goes straight there.
    if (!(speed > 0)) {
        scrollView->SetNormalizedPosition(target);
        co_return;
    }
    const Vector2 start = scrollView->normalizedPosition();
    scrollView->SetNormalizedPosition(start);
    co_await engine::WaitForNextFrame();
    float u = 0;
    while (true) {
        u += speed * engine::Time::unscaledDeltaTime();
        // Looked up again after each wait, as the scroll view may be destroyed during the glide.
        engine::ScrollRect* v = view.get();
        if (!v) co_return;
        if (u >= 1) {
            v->SetNormalizedPosition(target);
            co_return;
        }
        // Half way through, u = 0.5 gives 0.75 of the distance.
        const float e = 1 - (1 - u) * (1 - u);
        v->SetNormalizedPosition(start + (target - start) * e);
        co_await engine::WaitForNextFrame();
    }
}
