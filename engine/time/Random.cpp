/*
 * Turns a 32-bit seed into four state words and steps them with xorshift to feed floats, integers,
 * points and rotations. Every shape is built from Range, so one call may use up several draws. The
 * static Random functions forward to a single generator, so draws made through them share one
 * sequence and depend on the order of calls.
 */
#include "engine/time/Random.h"

#include <random>

namespace engine {

void RandomGenerator::InitState(std::uint32_t seed) {
    // The same seeding rule as a Mersenne-style linear step, so every seed gives a usable state.
    s_[0] = seed;
    // The added 1 keeps seed 0 usable: it gives s_[1] = 1 and s_[2] = 1812433254.
    s_[1] = s_[0] * 1812433253u + 1u;
    s_[2] = s_[1] * 1812433253u + 1u;
    s_[3] = s_[2] * 1812433253u + 1u;
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
}

// The low 23 bits convert to float exactly, and dividing by their maximum makes both 0 and 1
// reachable.
float RandomGenerator::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float RandomGenerator::Range(float min, float max) { return min + (max - min) * value(); }

int RandomGenerator::Range(int min, int max) {
    // An empty or reversed range returns min without a draw, so the sequence does not advance.
    if (max <= min) return min;
    // The 64-bit subtraction keeps wide ranges from overflowing int. For Range(3, 7) the span is
    // 4, and a draw of 10 gives 3 + 10 % 4 = 5.
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + NextUInt() % span);
}

Vector2 RandomGenerator::insideUnitCircle() {
    // Points in the corners of the square are thrown away and redrawn, which keeps the density
    // even over the disc; the number of draws per call therefore varies.
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 RandomGenerator::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 RandomGenerator::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // Points very near the centre are redrawn, since too short a vector gives no reliable
        // direction to normalize.
        if (v.sqrMagnitude() > 1e-6f) return v.normalized();
    }
}

Quaternion RandomGenerator::rotation() { return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f)); }

RandomGenerator& Random::generator() {
    static RandomGenerator g(static_cast<std::uint32_t>(0x5EED1234u));
    return g;
}
void Random::InitState(std::uint32_t seed) { generator().InitState(seed); }
std::uint32_t Random::SystemSeed() {
    std::random_device device;
    return static_cast<std::uint32_t>(device());
}
float Random::value() { return generator().value(); }
float Random::Range(float min, float max) { return generator().Range(min, max); }
int Random::Range(int min, int max) { return generator().Range(min, max); }
Vector2 Random::insideUnitCircle() { return generator().insideUnitCircle(); }
Vector3 Random::insideUnitSphere() { return generator().insideUnitSphere(); }
Vector3 Random::onUnitSphere() { return generator().onUnitSphere(); }
Quaternion Random::rotation() { return generator().rotation(); }

}  // namespace engine
