#pragma once
// Particle emitters: emission over time and over distance travelled, start lifetime, speed, size
// and colour, gravity, colour and size over the particle's life, local or world simulation. The
// render system advances every playing system once per frame and draws particles as camera-facing
// quads with the renderer's material.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

// A constant, or a random value between two constants.
struct MinMaxCurve {
    float constantMin = 0, constantMax = 0;
    MinMaxCurve() = default;
    MinMaxCurve(float c) : constantMin(c), constantMax(c) {}
    MinMaxCurve(float mn, float mx) : constantMin(mn), constantMax(mx) {}
    float constant() const { return constantMax; }
    float Evaluate(float random01) const { return constantMin + (constantMax - constantMin) * random01; }
};

struct GradientKey {
    float time;
    Color color;
};

// Colour keys over 0..1, blended linearly; no keys reads white.
struct Gradient {
    std::vector<GradientKey> keys;
    Color Evaluate(float t) const;
    static Gradient Fade(Color from, Color to) { return Gradient{{{0, from}, {1, to}}}; }
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Sphere, Cone, Box };

class ParticleSystem : public Renderer {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    struct MainModule {
        float duration = 5;
        bool loop = true;
        MinMaxCurve startLifetime = 5;
        MinMaxCurve startSpeed = 5;
        MinMaxCurve startSize = 1;
        Color startColor = Color::white();
        float gravityModifier = 0;
        int maxParticles = 1000;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        bool playOnAwake = true;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
    } main;
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime = 10;      // particles per second
        MinMaxCurve rateOverDistance = 0;   // particles per metre the emitter moves
    } emission;
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25;   // cone half angle, degrees
        float radius = 1;
        Vector3 scale = Vector3::one();  // box size
    } shape;
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
    } colorOverLifetime;
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size;  // multiplier over normalised age
    } sizeOverLifetime;

    // World collisions: each moving particle casts along its step against `collidesWith`; a hit
    // puts it on the surface, bounces it and takes a share of its life. With `sendCollisionMessages`
    // the hit object and this system's object hear OnParticleCollision, once per pair a frame.
    struct CollisionModule {
        bool enabled = false;
        int collidesWith = ~0;
        float bounce = 0.5f;        // share of the speed along the normal kept, reversed
        float dampen = 0;           // share of the speed lost
        float lifetimeLoss = 0;     // share of the start lifetime lost per hit
        bool sendCollisionMessages = false;
    } collision;

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float startLifetime = 1, age = 0, startSize = 1;
        Color startColor = Color::white();
    };

    void Play();
    // Stops emitting; the live particles run out unless `clear`.
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !stopped_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    // A particle's current colour and size.
    Color ParticleColor(const Particle& p) const;
    float ParticleSize(const Particle& p) const;
    // A particle's position in world space.
    Vector3 WorldPosition(const Particle& p) const;

    // Advances by one frame (the render system calls it).
    void Simulate(float deltaTime, long long frame);
    // Hands out the objects hit since the last call (for the collision messages).
    std::vector<Ref<GameObject>> TakeCollisions();
    Bounds bounds() const override;
    Component* CloneInto(GameObject* target) const override;

    static const std::vector<ParticleSystem*>& all();

private:
    float Random01();
    void EmitOne();

    void Collide(Particle& p, Vector3 from);

    std::vector<Particle> particles_;
    std::vector<Ref<GameObject>> collisions_;
    bool playing_ = false, paused_ = false, stopped_ = false, everPlayed_ = false;
    float time_ = 0;
    float timeCarry_ = 0, distanceCarry_ = 0;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
    long long lastFrame_ = -10;
    std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace engine
