/*
 * Fronts the physics world with static calls and keeps the settings that queries and steps
 * consult. The ray-cast variants funnel into one world call that fills either a span or a vector,
 * and a null world counts as nothing hit. Gravity, query defaults and the layer matrix live in a
 * per-world Settings object, so a setter affects the current world alone.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr int kRespawnImmunityLayer = 7;

struct Settings {
    // Bit b of row a is set when layers a and b collide. Row b holds the same answer in bit a, so
    // reading one row is enough.
    std::array<std::uint32_t, 32> matrix{};
    bool hitTriggers = true;
    bool hitBackfaces = false;
    bool autoSync = true;
    Vector3 gravity{0, -9.81f, 0};
    Settings() { ResetMatrix(); }
    void ResetMatrix() {
        matrix.fill(0xFFFFFFFFu);
        // The respawn-immunity layer touches nothing.
        for (auto& row : matrix) row &= ~(1u << kRespawnImmunityLayer);
        // Clearing bit 7 turns the other rows from 0xFFFFFFFF into 0xFFFFFF7F; emptying row 7 as
        // well keeps the matrix symmetric.
        matrix[kRespawnImmunityLayer] = 0;
    }
};

// Each world has its own gravity, layer matrix and query defaults.
Settings& S() { return WorldState<Settings>(); }

bool ValidLayer(int l) { return l >= 0 && l < 32; }

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    auto* pw = detail::PhysicsWorld::Current(false);
    if (!pw) return false;
    // The hit lands here first, so a miss leaves the caller's hitInfo as it was.
    RaycastHit slot;
    if (pw->Raycast(origin, direction, maxDistance, layerMask, q, std::span<RaycastHit>(&slot, 1), nullptr) < 1)
        return false;
    hitInfo = slot;
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> all;
    // An empty span with a vector asks for hits without a fixed limit; the other casts pass a span
    // and no vector.
    if (auto* pw = detail::PhysicsWorld::Current(false))
        pw->Raycast(origin, direction, maxDistance, layerMask, q, {}, &all);
    return all;
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                             int layerMask, QueryTriggerInteraction q) {
    auto* pw = detail::PhysicsWorld::Current(false);
    if (!pw || results.empty()) return 0;
    return pw->Raycast(origin, direction, maxDistance, layerMask, q, results, nullptr);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hitInfo, int layerMask, QueryTriggerInteraction q) {
    Vector3 d = end - start;
    // The difference serves as direction without being normalised, and its length as the limit:
    // from (0,0,0) to (3,0,4) the cast ends at distance 5. Equal ends give a direction without
    // length, which hits nothing.
    return Raycast(start, d, hitInfo, d.magnitude(), layerMask, q);
}

bool Physics::queriesHitTriggers() { return S().hitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { S().hitTriggers = hit; }
bool Physics::queriesHitBackfaces() { return S().hitBackfaces; }
void Physics::SetQueriesHitBackfaces(bool hit) { S().hitBackfaces = hit; }
Vector3 Physics::gravity() { return S().gravity; }
void Physics::SetGravity(Vector3 g) { S().gravity = g; }
bool Physics::autoSyncTransforms() { return S().autoSync; }
void Physics::SetAutoSyncTransforms(bool sync) { S().autoSync = sync; }
float Physics::defaultContactOffset() { return 0.01f; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Debug::LogError("Physics::IgnoreLayerCollision: layer out of range 0..31");
        return;
    }
    auto& m = S().matrix;
    if (ignore) {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // A layer out of range counts as ignored, in line with the zero mask GetLayerCollisionMask
    // returns for it.
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return (S().matrix[static_cast<size_t>(a)] & (1u << b)) == 0;
}

int Physics::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer)) return 0;
    // Bit 31 becomes the sign, so the default row 0xFFFFFF7F comes back as -129. Test it with &
    // against a bit and compare with 0 by !=, not by >.
    return static_cast<int>(S().matrix[static_cast<size_t>(layer)]);
}

void Physics::ResetLayerCollisionMatrix() { S().ResetMatrix(); }

void Physics::SyncTransforms() {
    if (auto* pw = detail::PhysicsWorld::Current(false)) pw->Sync();
}

void Physics::Simulate(float step) {
    if (auto* pw = detail::PhysicsWorld::Current(true)) pw->Step(step);
}

}  // namespace engine
