#pragma once
// Seedable random numbers (xorshift128). Range(float) includes both ends; Range(int) excludes max.
#include "engine/math/Quaternion.h"

#include <cstdint>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0x12345678u) { InitState(seed); }
    void InitState(std::uint32_t seed);
    std::uint32_t NextUInt();
    float value();  // 0..1 inclusive
    float Range(float min, float max);
    int Range(int min, int max);
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Quaternion rotation();

private:
    std::uint32_t s_[4];
};

// The engine's shared generator. It starts from a fixed seed (tests and tools repeat); the game
// seeds it at start-up from the system, or from --seed for a run that repeats.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // A fresh seed from the system's entropy source.
    static std::uint32_t SystemSeed();
    static float value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static RandomGenerator& generator();
};

}  // namespace engine
