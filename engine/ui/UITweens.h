#pragma once
// Tweens of UI values: fades of canvas groups, panels, graphics and outlines, colours, anchored
// moves, sizes, fill amounts and scroll positions. Each takes the component as its target (so
// TweenManager::Kill(component) stops it) and dies with it.
#include "engine/tween/Tweens.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Outline;
class RectTransform;
class ScrollRect;
class UIPanel;

class UITweens {
public:
    static TweenPtr Fade(CanvasGroup* group, float endAlpha, float duration);
    static TweenPtr Fade(UIPanel* panel, float endAlpha, float duration);
    static TweenPtr Fade(Graphic* graphic, float endAlpha, float duration);
    static TweenPtr Fade(Outline* outline, float endAlpha, float duration);
    static TweenPtr Color(Graphic* graphic, engine::Color end, float duration);
    static TweenPtr Color(Outline* outline, engine::Color end, float duration);
    static TweenPtr AnchorPos(RectTransform* rect, Vector2 end, float duration, bool snapping = false);
    static TweenPtr SizeDelta(RectTransform* rect, Vector2 end, float duration);
    static TweenPtr FillAmount(Image* image, float end, float duration);
    static TweenPtr NormalizedPos(ScrollRect* scroll, Vector2 end, float duration);
};

}  // namespace engine
