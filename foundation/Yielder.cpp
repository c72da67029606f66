/*
 * Hands out shared wait descriptors by reference. A timed request turns its length into a key and
 * looks that up in the Yielder's pool, or in the fallback pool when Instance() gives null. The two
 * sets are separate, so one length can have an entry in each. The fixed-step and end-of-frame
 * waits need no key and return a single stored object.
 */
#include "foundation/Yielder.h"

#include <bit>
#include <cmath>

namespace {

// Serves the waits while no Yielder can be had (the app is quitting, or the Yielder was
// destroyed): a routine asking then still waits as asked.
struct FallbackPools {
    std::unordered_map<std::uint32_t, engine::WaitForSeconds> seconds;
    std::unordered_map<std::uint32_t, engine::WaitForSecondsRealtime> realtime;
    engine::WaitForFixedUpdate fixedFrame;
    engine::WaitForEndOfFrame endOfFrame;
};

FallbackPools& fallback() {
    static FallbackPools pools;
    return pools;
}

template <class W>
const engine::Wait& Pooled(std::unordered_map<std::uint32_t, W>& pool, std::uint32_t key, float seconds) {
    // References to unordered_map elements survive rehashing, so descriptors handed out earlier
    // stay valid while the pool grows.
    auto it = pool.find(key);
    if (it == pool.end()) it = pool.emplace(key, W(seconds)).first;
    return it->second;
}

}  // namespace

std::uint32_t Yielder::KeyOf(float seconds) {
    if (std::isnan(seconds)) return 0x7FC00000u;
    // -0.0f compares equal to 0.0f, so its pattern 0x80000000 also ends up under key 0.
    if (seconds == 0.0f) return 0u;
    return std::bit_cast<std::uint32_t>(seconds);
}

const engine::Wait& Yielder::WaitForSeconds(float seconds) {
    const std::uint32_t key = KeyOf(seconds);
    if (Yielder* y = Instance()) return Pooled(y->_yieldSecondsPool, key, seconds);
    return Pooled(fallback().seconds, key, seconds);
}

const engine::Wait& Yielder::WaitForSecondsRealtime(float seconds) {
    const std::uint32_t key = KeyOf(seconds);
    if (Yielder* y = Instance()) return Pooled(y->_yieldSecondsRealTimePool, key, seconds);
    return Pooled(fallback().realtime, key, seconds);
}

const engine::Wait& Yielder::WaitForFixedUpdate() {
    if (Yielder* y = Instance()) return y->_yieldFixedFrame;
    return fallback().fixedFrame;
}

const engine::Wait& Yielder::WaitForEndOfFrame() {
    if (Yielder* y = Instance()) return y->_yieldEndOfFrame;
    return fallback().endOfFrame;
}
