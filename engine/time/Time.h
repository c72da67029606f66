#pragma once
// Frame timing of the engine (not the game clock). Written by the frame loop only.
namespace engine {

struct Time {
    static float deltaTime();            // scaled, clamped to maximumDeltaTime
    static float unscaledDeltaTime();
    static float time();                 // scaled seconds since the run began
    static float unscaledTime();
    static float realtimeSinceStartup(); // real seconds (the injected clock in headless runs)
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static float fixedTime();
    static float fixedUnscaledDeltaTime() { return fixedDeltaTime(); }
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float dt);
    static long long frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
