/*
 * Runs a start delay, then maps looped time through a curve to blend the current colour.
 */
#include "screens/UITweenColor.h"

#include "engine/time/Time.h"
#include "foundation/CTime.h"
#include "foundation/ColorTool.h"

#include <algorithm>

void UITweenColor::Start() {
    _timeLoop = TimeLoop(curveTime);
    if (autoPlay) play(true);
}

void UITweenColor::play(bool value) {
    if (value == _play) return;
    _play = value;
    // Passed once, so pausing and resuming never restarts the delay.
    if (value && !_beginUpdate) {
        _beginUpdate = true;
        _delayLeft = startDelay;
        _update = _delayLeft <= 0;
    }
}

void UITweenColor::Update() {
    if (!_play || _stopped) return;
    if (!_update) {
        _delayLeft -= engine::Time::deltaTime();
        if (_delayLeft > 0) return;
        _update = true;
        // The delay ends on this frame; the colour starts moving on the next.
        return;
    }
    if (duration <= 0) {
        now = to;
        _stopped = true;
        return;
    }
    // Dividing by duration turns seconds into curve time: 0.5 s at a duration of 2 advances 0.25.
    // The clamp keeps curve overshoot within the two colours.
    const float t = _timeLoop.Update(CTime::deltaTime() / duration);
    now = ColorTool::Lerp(from, to, std::clamp(curve.Evaluate(t), 0.0f, 1.0f));
}
