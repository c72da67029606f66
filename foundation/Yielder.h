#pragma once
// Cached wait descriptors for routines, so routines that wait in loops make nothing new:
//   co_await Yielder::WaitForSeconds(0.5f);
// A descriptor holds only its kind and length; every routine waiting on a shared one waits its own
// full length from the moment it starts waiting. Seconds are engine time (the game clock's time
// scale does not touch them, so they run on while a race is paused); real seconds ignore every time
// scale. Main thread only.
#include "foundation/SSingleton.h"

#include "engine/time/Routine.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class Yielder : public SSingleton<Yielder> {
public:
    // The descriptor for exactly that length, made on its first request. Lengths are keys by exact
    // value (0.2 and 0.2000001 are two entries); the pools only grow.
    static const engine::Wait& WaitForSeconds(float seconds);
    static const engine::Wait& WaitForSecondsRealtime(float seconds);
    // Resume after the next physics step.
    static const engine::Wait& WaitForFixedUpdate();
    // Resume at the end of this frame, after all per-frame work and drawing.
    static const engine::Wait& WaitForEndOfFrame();

    std::size_t secondsPoolSize() const { return _yieldSecondsPool.size(); }
    std::size_t secondsRealTimePoolSize() const { return _yieldSecondsRealTimePool.size(); }

private:
    // Float keys by bit pattern, with both zeros one key and every NaN one key, so that no length
    // (not even a broken one from data) adds a new entry on every request.
    static std::uint32_t KeyOf(float seconds);

    std::unordered_map<std::uint32_t, engine::WaitForSeconds> _yieldSecondsPool;
    std::unordered_map<std::uint32_t, engine::WaitForSecondsRealtime> _yieldSecondsRealTimePool;
    engine::WaitForFixedUpdate _yieldFixedFrame;
    engine::WaitForEndOfFrame _yieldEndOfFrame;
};
