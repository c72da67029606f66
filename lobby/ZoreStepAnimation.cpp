#include "lobby/ZoreStepAnimation.h"

#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Masks.h"
#include "foundation/Yielder.h"

#include <algorithm>
#include <cstddef>

namespace {

// The loop over `steps` (re-read at every step, so the list may change while it plays) on one
// field of the target; the loop ends once the target is gone.
template <class Data, class V, class Target>
engine::Routine StepLoop(const std::vector<Data>& steps, V Data::*goal, engine::Ref<Target> target, V Target::*field) {
    bool yielded = true;
    for (std::size_t i = 0;; ++i) {
        if (steps.empty()) co_return;
        if (i >= steps.size()) {
            i = 0;
            // A pass of instant steps would otherwise start again within the same frame for ever.
            if (!yielded) co_await engine::WaitForNextFrame();
            yielded = false;
        }
        const Data step = steps[i];
        if (!target) co_return;
        const V start = target.get()->*field;
        if (step.delay > 0) {
            co_await Yielder::WaitForSeconds(step.delay);
            yielded = true;
        }
        if (!(step.duration > 0)) {
            if (Target* t = target.get()) t->*field = step.*goal;
            continue;
        }
        float t = 0;
        while (t < step.duration) {
            t += engine::Time::deltaTime();
            const float e = std::clamp(engine::Evaluate(step.ease, t / step.duration), 0.0f, 1.0f);
            const V value = start + (step.*goal - start) * e;
            co_await Yielder::WaitForEndOfFrame();
            yielded = true;
            if (Target* x = target.get()) x->*field = value;
        }
    }
}

}  // namespace

void ZoreImageColorAnimation::Start() { PlayAnimation(); }

void ZoreImageColorAnimation::PlayAnimation() {
    StartCoroutine(
        StepLoop<AnimationData, engine::Color, engine::Image>(steps, &AnimationData::color, img, &engine::Image::color));
}

void ZoreRectMaskAnimation::Start() { PlayAnimation(); }

void ZoreRectMaskAnimation::PlayAnimation() {
    StartCoroutine(StepLoop(steps, &AnimationData::padding, rectMask, &engine::RectMask2D::padding));
}
