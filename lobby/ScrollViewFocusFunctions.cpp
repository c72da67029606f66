#include "lobby/ScrollViewFocusFunctions.h"

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

using engine::Vector2;

Vector2 ScrollViewFocusFunctions::FocusPosition(const engine::ScrollRect& scrollView, const engine::RectTransform& item) {
    engine::RectTransform* content = scrollView.content.get();
    engine::RectTransform* view = scrollView.viewRect();
    if (!content || !view) return scrollView.normalizedPosition();
    const engine::Rect c = content->rect();
    const Vector2 centre = item.TransformTo(content, item.rect().center());
    auto axis = [](float at, float min, float contentSize, float viewSize) {
        const float room = contentSize - viewSize;
        if (room <= 0) return 0.0f;
        return std::clamp((at - min - viewSize / 2) / room, 0.0f, 1.0f);
    };
    return {axis(centre.x, c.xMin(), c.width, view->width()), axis(centre.y, c.yMin(), c.height, view->height())};
}

void ScrollViewFocusFunctions::FocusOnItem(engine::ScrollRect* scrollView, engine::RectTransform* item) {
    if (!scrollView || !item) return;
    scrollView->SetNormalizedPosition(FocusPosition(*scrollView, *item));
}

engine::Routine ScrollViewFocusFunctions::FocusOnItemSmooth(engine::ScrollRect* scrollView, engine::RectTransform* item,
                                                            float speed) {
    if (!scrollView || !item) co_return;
    engine::Ref<engine::ScrollRect> view = scrollView;
    const Vector2 start = scrollView->normalizedPosition();
    const Vector2 target = FocusPosition(*scrollView, *item);
    float t = 0;
    while (true) {
        t += speed * engine::Time::unscaledDeltaTime();
        engine::ScrollRect* v = view.get();
        if (!v) co_return;
        if (t >= 1 || !(speed > 0)) {
            v->SetNormalizedPosition(target);
            co_return;
        }
        const float e = 1 - (1 - t) * (1 - t);
        v->SetNormalizedPosition(start + (target - start) * e);
        co_await engine::WaitForNextFrame();
    }
}
