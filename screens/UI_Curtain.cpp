/*
 * Creates a curtain through the UI stack and fades the alpha of its image. That alpha is the
 * fade's only position: the routines read it back with value() and write it with SetValue, so a
 * change made from outside moves a running fade along. The Fade calls start a coroutine and return
 * at once, while the public process routines can be awaited by a caller that has to know when the
 * fade is over. The double fades run the two single ones in turn on the same image.
 */
#include "screens/UI_Curtain.h"

#include "engine/ui/Graphic.h"
#include "foundation/CTime.h"
#include "foundation/Yielder.h"

namespace {
// The share of a fade one frame advances; a fade of no length completes in its first step.
float StepOf(float time) { return time > 0 ? CTime::deltaTime() / time : 1.0f; }
}  // namespace

UI_Curtain* UI_Curtain::Show(engine::Transform* parent, float beginValue, engine::Color beginColor) {
    UI_Curtain* curtain = UI::Show<UI_Curtain>(parent);
    if (!curtain) return nullptr;
    // The opening opacity replaces the alpha that came with the colour, so Show_1's black starts
    // opaque and Show_0's starts invisible.
    beginColor.a = beginValue;
    if (engine::Image* sprite = curtain->UI_curtain.get()) sprite->color = beginColor;
    return curtain;
}

UI_Curtain* UI_Curtain::Show_0(engine::Transform* parent) { return Show(parent, 0, engine::Color::black()); }
UI_Curtain* UI_Curtain::Show_1(engine::Transform* parent) { return Show(parent, 1, engine::Color::black()); }

float UI_Curtain::value() const {
    const engine::Image* sprite = UI_curtain.get();
    return sprite ? sprite->color.a : 0;
}

void UI_Curtain::SetValue(float alpha) {
    if (engine::Image* sprite = UI_curtain.get()) sprite->color.a = alpha;
}

engine::Color UI_Curtain::color() const {
    const engine::Image* sprite = UI_curtain.get();
    return sprite ? sprite->color : engine::Color::black();
}

// Takes the tint but keeps the image's present alpha, so a colour change during a fade doesn't
// make the curtain jump.
void UI_Curtain::SetColor(engine::Color c) {
    if (engine::Image* sprite = UI_curtain.get()) {
        c.a = sprite->color.a;
        sprite->color = c;
    }
}

// Adds frame time divided by `time` to the alpha: with 0.5 s and frames of 0.02 s each step is
// 0.04, about 25 frames. The first step comes in the starting frame. At the end the callback gets
// 1 with completed false, then a second call with completed true after completeTime.
engine::Routine UI_Curtain::Fade_01_Process(float time, float completeTime, Callback onProcess) {
    SetValue(0);
    if (onProcess) onProcess(this, value(), false);
    for (;;) {
        SetValue(value() + StepOf(time));
        if (value() >= 1) {
            // The last step can overshoot, so the alpha is pinned to exactly 1.
            SetValue(1);
            if (onProcess) onProcess(this, 1, false);
            co_await Yielder::WaitForSeconds(completeTime);
            if (onProcess) onProcess(this, value(), true);
            co_return;
        }
        if (onProcess) onProcess(this, value(), false);
        co_await engine::WaitForNextFrame();
    }
}

engine::Routine UI_Curtain::Fade_10_Process(float time, float completeTime, Callback onProcess) {
    // Counted apart from the alpha, which falls here, so the callback sees progress rise from 0 to
    // 1 as in the opposite fade.
    float progress = 0;
    SetValue(1);
    if (onProcess) onProcess(this, 0, false);
    for (;;) {
        const float step = StepOf(time);
        progress += step;
        SetValue(value() - step);
        if (value() <= 0) {
            SetValue(0);
            if (onProcess) onProcess(this, 1, false);
            co_await Yielder::WaitForSeconds(completeTime);
            if (onProcess) onProcess(this, 1, true);
            co_return;
        }
        if (onProcess) onProcess(this, progress, false);
        co_await engine::WaitForNextFrame();
    }
}

void UI_Curtain::Fade_01(float time, float completeTime, Callback onProcess) {
    StartCoroutine(Fade_01_Process(time, completeTime, std::move(onProcess)));
}

void UI_Curtain::Fade_10(float time, float completeTime, Callback onProcess) {
    StartCoroutine(Fade_10_Process(time, completeTime, std::move(onProcess)));
}

engine::Routine UI_Curtain::Fade_010_Process(float visibleTime, float visibleCompleteTime, Callback onVisible,
                                             float removeTime, float removeCompleteTime, Callback onRemove) {
    // The second fade starts after the first one's hold time and completed call, so the two never
    // move the alpha together.
    co_await StartCoroutine(Fade_01_Process(visibleTime, visibleCompleteTime, std::move(onVisible)));
    co_await StartCoroutine(Fade_10_Process(removeTime, removeCompleteTime, std::move(onRemove)));
}

engine::Routine UI_Curtain::Fade_101_Process(float removeTime, float removeCompleteTime, Callback onRemove,
                                             float visibleTime, float visibleCompleteTime, Callback onVisible) {
    co_await StartCoroutine(Fade_10_Process(removeTime, removeCompleteTime, std::move(onRemove)));
    co_await StartCoroutine(Fade_01_Process(visibleTime, visibleCompleteTime, std::move(onVisible)));
}

void UI_Curtain::Fade_010(float visibleTime, float visibleCompleteTime, Callback onVisible, float removeTime,
                          float removeCompleteTime, Callback onRemove) {
    StartCoroutine(Fade_010_Process(visibleTime, visibleCompleteTime, std::move(onVisible), removeTime,
                                    removeCompleteTime, std::move(onRemove)));
}

void UI_Curtain::Fade_101(float removeTime, float removeCompleteTime, Callback onRemove, float visibleTime,
                          float visibleCompleteTime, Callback onVisible) {
    StartCoroutine(Fade_101_Process(removeTime, removeCompleteTime, std::move(onRemove), visibleTime,
                                    visibleCompleteTime, std::move(onVisible)));
}
