#pragma once
// The game clock. Every per-frame step of game logic reads CTime::deltaTime(): the engine's frame
// step times timeScale, clamped to maximumAllowedTimestep (0.017 s until the options set the frame
// rate limit to 15, then 1/15 s). So one time scale freezes or slows the whole race, and a slow frame
// makes game time run slower instead of jumping.
//
// realtimeSinceStartup is game time since the last scene load (additive loads included): the sum
// of the clamped, scaled steps. Lap and race times are differences of it.
//
// The values are static and read or written through the class; any touch of the class makes sure
// the clock's scene object exists (the app's start-up touches it once, so it counts from the start).
#include "foundation/SingletonService.h"

#include "engine/core/Object.h"
#include "engine/scene/Scene.h"

class CTime : public SingletonService<CTime> {
public:
    // The clock object (made on first use, kept across scene loads); null once the app quits.
    static CTime* instance();

    static float deltaTime();
    // Only overwrites the stored step; the next read computes it afresh.
    static void SetDeltaTime(float value);
    // The engine's fixed physics step times timeScale, not clamped.
    static float fixedDeltaTime();

    static float timeScale();
    static void SetTimeScale(float value);
    static float realtimeSinceStartup();
    static void SetRealtimeSinceStartup(float value);
    static float maximumAllowedTimestep();
    static void SetMaximumAllowedTimestep(float value);
    // 1 / maximumAllowedTimestep (about 58.82 before the options apply).
    static float frameRateLimit();
    // Sets maximumAllowedTimestep to 1 / value. A limit that is not a positive finite number would
    // leave the step unclamped or negative: it is logged and ignored.
    static void SetFrameRateLimit(float value);

    static constexpr float kDefaultMaximumAllowedTimestep = 0.017f;

    void OnLevelLoaded(engine::Scene scene, engine::LoadSceneMode mode);

    void Update() override;
    void OnDestroy() override;

protected:
    void OnInstance() override;

private:
    static float Step();

    static inline engine::Ref<CTime> _instance;
    // The clock's values belong to the run.
    static inline engine::PerRun<float> _realtimeSinceStartup{0.0f};
    static inline engine::PerRun<float> _maximumAllowedTimestep{kDefaultMaximumAllowedTimestep};
    static inline engine::PerRun<float> _timeScale{1.0f};
    static inline engine::PerRun<float> _deltaTime{0.0f};
    bool _subscribed = false;
};
