/*
 * Runs particle emitters on the CPU. Each Simulate call restarts the effect if needed, moves and
 * ages the live particles, removes the expired ones and only then emits new ones, so a new
 * particle first moves on the next call. Fractions of a particle carry over between calls.
 * Collisions found on the way are queued until TakeCollisions collects them. Positions and
 * velocities stay in the simulation space, and world space is used for raycasts, bounds and
 * WorldPosition.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/World.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {
// Each world keeps its own list.
std::vector<ParticleSystem*>& Registry() { return WorldState<std::vector<ParticleSystem*>>(); }
}  // namespace

// Keys must be in ascending time order. Times outside the keys take the nearest end colour;
// between keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way.
Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return Color::Lerp(keys[i - 1].color, keys[i].color, f);
        }
    return keys.back().color;
}

// Registers the raw pointer, which the destructor removes. Creating or destroying a system
// therefore changes the list all() returns, so don't do either while looping over it.
ParticleSystem::ParticleSystem() {
    Registry().push_back(this);
    RenderSystem::instance().EnsureHooked();  // effects advance even with no camera drawing them
    shadowCastingMode = ShadowCastingMode::Off;
}
ParticleSystem::~ParticleSystem() { std::erase(Registry(), this); }
const std::vector<ParticleSystem*>& ParticleSystem::all() { return Registry(); }

float ParticleSystem::Random01() {
    // Own generator, so effects never shift the game's seeded random sequence.
    seed_ = seed_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleSystem::Play() {
    // Resuming from a pause keeps the time, since Pause leaves playing_ set.
    if (!playing_) time_ = 0;
    playing_ = true;
    paused_ = false;
    stopped_ = false;
    everPlayed_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    stopped_ = true;
    // Clearing the pause lets Simulate go on ageing the particles that are left.
    paused_ = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() { paused_ = true; }

void ParticleSystem::Clear() {
    particles_.clear();
    timeCarry_ = distanceCarry_ = 0;
}

// Works whether or not the system is playing or its emission is enabled; only the particle budget
// limits it.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // The quality setting scales the limit: 1000 particles at 0.5 allow 500. At least one is
    // always allowed.
    int budget = std::max(1, static_cast<int>(static_cast<float>(main.maxParticles) * QualitySettings::particleBudget()));
    if (particleCount() >= budget) return;
    Particle p;
    // The lower limit keeps the divisions by startLifetime in ParticleColor and ParticleSize
    // valid.
    p.startLifetime = std::max(1e-4f, main.startLifetime.Evaluate(Random01()));
    p.startSize = main.startSize.Evaluate(Random01());
    p.startColor = main.startColor;
    Vector3 pos, dir = Vector3::forward();
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere: {
                Vector3 d(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
                // A point too close to the centre has no usable direction, so it goes up instead.
                dir = d.sqrMagnitude() > 1e-6f ? d.normalized() : Vector3::up();
                pos = dir * (shape.radius * Random01());
                break;
            }
            case ParticleSystemShapeType::Cone: {
                // The square root spreads the points evenly over the disc; without it they would
                // crowd the centre.
                float a = Random01() * 2 * Mathf::PI, r = std::sqrt(Random01());
                Vector3 radial(std::cos(a) * r, std::sin(a) * r, 0);
                pos = radial * shape.radius;
                // The lean grows with the distance from the axis: a particle at the rim leaves at
                // the full angle, one at the centre goes straight ahead. The clamp keeps the
                // tangent finite near 90 degrees.
                float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
                dir = (Vector3::forward() + radial * spread).normalized();
                break;
            }
            case ParticleSystemShapeType::Box:
                pos = Vector3::Scale(Vector3(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f), shape.scale);
                break;
        }
    }
    p.velocity = dir * main.startSpeed.Evaluate(Random01());
    p.position = pos;
    // World particles are placed once, here, and no longer follow the emitter. Local ones stay
    // relative to the transform.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World && transform()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt, long long frame) {
    // An object switched off and on again starts over, as a freshly woken effect does.
    if (main.playOnAwake && (!everPlayed_ || frame > lastFrame_ + 1)) {
        // On the very first start nothing is cleared, so particles from an earlier Emit survive.
        if (everPlayed_) Clear();
        // Makes Play reset the time.
        playing_ = false;
        Play();
        // Otherwise the distance moved while switched off would count as travel and emit a burst.
        hasLastPosition_ = false;
    }
    // Recorded before the pause check, so a paused system isn't taken for one that was switched
    // off.
    lastFrame_ = frame;
    if (paused_) return;
    dt *= main.simulationSpeed;
    Vector3 gravity = Vector3(0, -9.81f, 0) * main.gravityModifier;
    bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    Vector3 g = gravity;
    // Local particles need gravity in the emitter's space, or it would tilt with the emitter.
    if (!world && transform()) g = transform()->InverseTransformDirection(gravity);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        const Vector3 from = p.position;
        p.position += p.velocity * dt;
        if (collision.enabled) Collide(p, from);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.startLifetime; });

    Vector3 here = transform() ? transform()->position() : Vector3::zero();
    if (playing_ && !stopped_) {
        time_ += dt;
        // Only emission ends here; the particles already out live on until they expire.
        if (!main.loop && time_ >= main.duration) {
            playing_ = false;
            stopped_ = true;
        } else if (emission.enabled) {
            timeCarry_ += emission.rateOverTime.Evaluate(Random01()) * dt;
            if (hasLastPosition_)
                distanceCarry_ += emission.rateOverDistance.Evaluate(Random01()) * Vector3::Distance(here, lastPosition_);
            // Whole particles are emitted and the fractions kept. At a constant 10 per second and
            // 0.016 s steps, 0.16 is added per call, so the seventh reaches 1.12, emits one and
            // keeps 0.12.
            int n = static_cast<int>(timeCarry_) + static_cast<int>(distanceCarry_);
            timeCarry_ -= std::floor(timeCarry_);
            distanceCarry_ -= std::floor(distanceCarry_);
            Emit(n);
        }
    }
    // Updated even when nothing is emitted, so travel while stopped is not paid out later.
    lastPosition_ = here;
    hasLastPosition_ = true;
}

void ParticleSystem::Collide(Particle& p, Vector3 from) {
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    Transform* t = transform();
    const Vector3 a = world || !t ? from : t->TransformPoint(from);
    const Vector3 b = world || !t ? p.position : t->TransformPoint(p.position);
    const Vector3 step = b - a;
    const float length = step.magnitude();
    // A particle that hardly moved gives no direction to cast along, and the division below needs
    // a length.
    if (length <= 1e-6f) return;
    RaycastHit hit;
    if (!Physics::Raycast(a, step / length, hit, length, collision.collidesWith, QueryTriggerInteraction::Ignore)) return;
    Vector3 v = world || !t ? p.velocity : t->TransformDirection(p.velocity);
    const Vector3 n = hit.normal;
    const Vector3 along = n * Vector3::Dot(v, n);
    // The part along the normal is reversed and scaled, the rest slides on. With v = (3, -4, 0),
    // an upward normal, bounce 0.5 and dampen 0.1, the result is (2.7, 1.8, 0).
    v = (v - along - along * collision.bounce) * (1 - collision.dampen);
    // Lifted slightly off the surface so that the next cast doesn't start on it.
    Vector3 at = hit.point + n * 0.01f;
    p.velocity = world || !t ? v : t->InverseTransformDirection(v);
    p.position = world || !t ? at : t->InverseTransformPoint(at);
    // Simulate removes expired particles after the collisions, so a large enough loss ends the
    // particle in the same call.
    p.age += collision.lifetimeLoss * p.startLifetime;
    if (!collision.sendCollisionMessages || !hit.collider) return;
    GameObject* other = hit.collider->gameObject();
    // Each object is queued once, however many particles hit it before the next TakeCollisions.
    for (const auto& seen : collisions_)
        if (seen.get() == other) return;
    collisions_.emplace_back(other);
}

std::vector<Ref<GameObject>> ParticleSystem::TakeCollisions() { return std::exchange(collisions_, {}); }

Color ParticleSystem::ParticleColor(const Particle& p) const {
    Color c = p.startColor;
    if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(p.age / p.startLifetime);
    return c;
}

float ParticleSystem::ParticleSize(const Particle& p) const {
    float s = p.startSize;
    if (sizeOverLifetime.enabled && sizeOverLifetime.size.length() > 0)
        s *= sizeOverLifetime.size.Evaluate(p.age / p.startLifetime);
    return s;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World || !transform()) return p.position;
    return transform()->TransformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
    Bounds b = Renderer::bounds();
    if (particles_.empty()) return b;
    bool first = true;
    for (auto& p : particles_) {
        Vector3 w = WorldPosition(p);
        float s = ParticleSize(p) * 0.5f;
        Bounds pb(w, Vector3(s, s, s) * 2);
        // The first particle's box replaces the renderer's own, which only serves while there are
        // no particles.
        if (first) {
            b = pb;
            first = false;
        } else {
            b.Encapsulate(pb);
        }
    }
    return b;
}

// Copies the settings but no live particles or playback state, so a clone with playOnAwake starts
// from the beginning. A new module must be added here too.
Component* ParticleSystem::CloneInto(GameObject* target) const {
    auto* p = target->AddComponent<ParticleSystem>();
    CopyRendererTo(*p);
    p->main = main;
    p->emission = emission;
    p->shape = shape;
    p->colorOverLifetime = colorOverLifetime;
    p->sizeOverLifetime = sizeOverLifetime;
    p->collision = collision;
    return p;
}

}  // namespace engine
