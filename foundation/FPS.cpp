/*
 * Runs one endless coroutine that counts frames between waits and publishes the rate and its
 * moving average.
 */
#include "foundation/FPS.h"

#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

#include <cmath>
#include <limits>

FPS* FPS::instance() {
    if (!_instance.get()) _instance = NewInstance(true);
    return _instance.get();
}

void FPS::Reset() { averageBuffer.Reset(); }

int FPS::FrameRate(long long frames, float realSeconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(realSeconds > 0.0f)) return -1;
    float rate = static_cast<float>(frames) / realSeconds;
    if (!std::isfinite(rate) || rate > static_cast<float>(std::numeric_limits<int>::max())) return -1;
    return engine::Mathf::RoundToInt(rate);
}

void FPS::OnEnable() {
    // Enabling the component again must not start the loop over.
    if (_started) return;
    _started = true;
    StopAllCoroutines();
    StartCoroutine(Measure());
}

engine::Routine FPS::Measure() {
    for (;;) {
        // Both readings are taken before the wait, so 120 frames over 2 real seconds give 60.
        long long frames = engine::Time::frameCount();
        float since = engine::Time::realtimeSinceStartup();
        co_await engine::WaitForSeconds(frequency);
        int rate = FrameRate(engine::Time::frameCount() - frames, engine::Time::realtimeSinceStartup() - since);
        // A period without real time (a stopped clock) measures nothing; the last numbers stand.
        if (rate < 0) continue;
        value = rate;
        averageValue = averageBuffer.Put(value);
        // Both numbers are set by now, so the callback reads a matching pair.
        if (onChanged) onChanged();
    }
}
