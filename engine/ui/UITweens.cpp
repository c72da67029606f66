/*
 * Builds tweens that read and write one value of a UI component. Every public method hands On a
 * getter and a setter for its value, and On wraps them with the lifetime check and ties the tween
 * to the component. The methods differ only in the value they reach, apart from AnchorPos, which
 * also sets snapping.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A tween of one value of a component, reached through a Ref so a destroyed target is never touched.
template <class V, class C, class Get, class Set>
TweenPtr On(C* target, V end, float duration, Get get, Set set) {
    // A null target yields a null tween, which the public methods pass on, so callers must check
    // before chaining.
    if (!target) return nullptr;
    Ref<C> ref(target);
    // The lambdas hold the Ref by value and test it on each call: once the target is gone, the
    // getter returns V{} and the setter does nothing.
    auto t = Tweens::To(std::function<V()>([ref, get]() -> V { return ref ? get(*ref.get()) : V{}; }),
                        std::function<void(V)>([ref, set](V v) { if (ref) set(*ref.get(), v); }), end, duration);
    t->SetTarget(target)->SetLink(target);
    return t;
}

}  // namespace

TweenPtr UITweens::Fade(CanvasGroup* g, float end, float d) {
    return On<float>(g, end, d, [](CanvasGroup& c) { return c.alpha; }, [](CanvasGroup& c, float v) { c.alpha = v; });
}

TweenPtr UITweens::Fade(UIPanel* p, float end, float d) {
    return On<float>(p, end, d, [](UIPanel& c) { return c.alpha; }, [](UIPanel& c, float v) { c.alpha = v; });
}

TweenPtr UITweens::Fade(Graphic* g, float end, float d) {
    // Only alpha is written, so red, green and blue keep whatever other code gives them meanwhile.
    return On<float>(g, end, d, [](Graphic& c) { return c.color.a; }, [](Graphic& c, float v) { c.color.a = v; });
}

TweenPtr UITweens::Fade(Outline* o, float end, float d) {
    return On<float>(o, end, d, [](Outline& c) { return c.effectColor.a; }, [](Outline& c, float v) { c.effectColor.a = v; });
}

TweenPtr UITweens::Color(Graphic* g, engine::Color end, float d) {
    // The type needs its engine:: prefix here, because inside UITweens the plain name Color finds
    // the member function.
    return On<engine::Color>(g, end, d, [](Graphic& c) { return c.color; }, [](Graphic& c, engine::Color v) { c.color = v; });
}

TweenPtr UITweens::Color(Outline* o, engine::Color end, float d) {
    return On<engine::Color>(o, end, d, [](Outline& c) { return c.effectColor; }, [](Outline& c, engine::Color v) { c.effectColor = v; });
}

TweenPtr UITweens::AnchorPos(RectTransform* r, Vector2 end, float d, bool snapping) {
    auto t = On<Vector2>(r, end, d, [](RectTransform& c) { return c.anchoredPosition(); },
                         [](RectTransform& c, Vector2 v) { c.SetAnchoredPosition(v); });
    // On returns null for a null rect, so the tween is tested before use.
    if (t) t->SetSnapping(snapping);
    return t;
}

TweenPtr UITweens::SizeDelta(RectTransform* r, Vector2 end, float d) {
    return On<Vector2>(r, end, d, [](RectTransform& c) { return c.sizeDelta(); }, [](RectTransform& c, Vector2 v) { c.SetSizeDelta(v); });
}

TweenPtr UITweens::FillAmount(Image* i, float end, float d) {
    return On<float>(i, end, d, [](Image& c) { return c.fillAmount; }, [](Image& c, float v) { c.fillAmount = v; });
}

TweenPtr UITweens::NormalizedPos(ScrollRect* s, Vector2 end, float d) {
    return On<Vector2>(s, end, d, [](ScrollRect& c) { return c.normalizedPosition(); },
                       [](ScrollRect& c, Vector2 v) { c.SetNormalizedPosition(v); });
}

}  // namespace engine
