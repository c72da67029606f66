/*
 * Turns the engine's frame step into a scaled, clamped game step and sums it into the running
 * time. The public static accessors call instance() first, so using one creates the clock if
 * needed; OnInstance then hooks up the tween clock and the scene-loaded event, and OnDestroy
 * unhooks them. Reading deltaTime() recomputes the step without adding it to the running time,
 * which is left to Update.
 */
#include "foundation/CTime.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

CTime* CTime::instance() {
    if (!_instance.get()) _instance = NewInstance();
    return _instance.get();
}

float CTime::Step() {
    float step = engine::Time::deltaTime() * _timeScale;
    // The clamp comes after scaling: at scale 2 a 0.02 s frame becomes 0.04 and is cut to the
    // default 0.017.
    if (step > _maximumAllowedTimestep) step = _maximumAllowedTimestep;
    _deltaTime = step;
    return step;
}

float CTime::deltaTime() {
    instance();
    return Step();
}

void CTime::SetDeltaTime(float value) {
    instance();
    _deltaTime = value;
}

float CTime::fixedDeltaTime() {
    instance();
    return engine::Time::fixedDeltaTime() * _timeScale;
}

float CTime::timeScale() {
    instance();
    return _timeScale;
}

void CTime::SetTimeScale(float value) {
    instance();
    _timeScale = value;
}

float CTime::realtimeSinceStartup() {
    instance();
    return _realtimeSinceStartup;
}

void CTime::SetRealtimeSinceStartup(float value) {
    instance();
    _realtimeSinceStartup = value;
}

float CTime::maximumAllowedTimestep() {
    instance();
    return _maximumAllowedTimestep;
}

void CTime::SetMaximumAllowedTimestep(float value) {
    instance();
    _maximumAllowedTimestep = value;
}

float CTime::frameRateLimit() {
    instance();
    return 1.0f / _maximumAllowedTimestep;
}

void CTime::SetFrameRateLimit(float value) {
    instance();
    // The negated comparison refuses NaN along with zero and negative values; infinity needs the
    // second test, as it would make the largest step 0 and stop the clock.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        engine::Debug::LogWarning("[CTime] frame rate limit " + std::to_string(value) + " ignored; the step stays clamped to " +
                                  std::to_string(_maximumAllowedTimestep) + " s");
        return;
    }
    _maximumAllowedTimestep = 1.0f / value;
}

void CTime::OnInstance() {
    SingletonService<CTime>::OnInstance();
    // Tweens set to the game clock follow this clock's scale (a pause freezes them).
    engine::TweenManager::SetGameClock([] { return CTime::deltaTime(); });
    // Subscribing needs a current world, and the flag keeps a repeated call from adding the
    // handler twice.
    if (_subscribed || !engine::World::current()) return;
    engine::SceneManager::sceneLoaded().Add(engine::Delegate<void(engine::Scene, engine::LoadSceneMode)>(this, &CTime::OnLevelLoaded));
    _subscribed = true;
}

void CTime::OnLevelLoaded(engine::Scene, engine::LoadSceneMode) { _realtimeSinceStartup = 0.0f; }

void CTime::Update() {
    // Only the registered clock advances game time, once per frame; a clock object authored in a
    // scene registers itself here if nothing has touched the class yet.
    if (!_instance.get()) instance();
    // Without this test a second clock object would add the same frame's step again, and game time
    // would run at double speed.
    if (_instance.get() != this) return;
    _realtimeSinceStartup.get() += Step();
}

void CTime::OnDestroy() {
    // A clock that is not the registered one leaves the tween clock alone, because the registered
    // one still feeds it.
    if (_instance.get() == this || !_instance.get()) engine::TweenManager::SetGameClock(nullptr);
    if (_subscribed && engine::World::current())
        engine::SceneManager::sceneLoaded().Remove(engine::Delegate<void(engine::Scene, engine::LoadSceneMode)>(this, &CTime::OnLevelLoaded));
    _subscribed = false;
}
