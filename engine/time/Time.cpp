/*
 * Reads and writes the time state of the current world, looked up anew on each call. With no
 * current world, one idle state kept here stands in, so calls still work and settings made then
 * land in it. During a fixed step, deltaTime and time switch to the fixed values.
 */
#include "engine/time/Time.h"

#include "engine/core/World.h"

namespace engine {
namespace {
World::TimeState& state() {
    static World::TimeState idle;
    World* w = World::current();
    return w ? w->time() : idle;
}
}  // namespace

float Time::deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::time() { return state().inFixedStep ? state().fixedTime : state().time; }
float Time::unscaledTime() { return state().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtime); }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
// The floor keeps the step above zero; NaN fails the comparison and gets the floor too.
void Time::SetFixedDeltaTime(float dt) { state().fixedDeltaTime = dt > 0.0001f ? dt : 0.0001f; }
float Time::fixedTime() { return state().fixedTime; }
float Time::timeScale() { return state().timeScale; }
// Negative scales become 0: scaled time may stop but not run backwards.
void Time::SetTimeScale(float s) { state().timeScale = s < 0 ? 0 : s; }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float dt) { state().maximumDeltaTime = dt; }
long long Time::frameCount() { return state().frameCount; }
bool Time::inFixedTimeStep() { return state().inFixedStep; }

}  // namespace engine
