#pragma once
// Scene queries and global physics settings: ray casts, the layer collision matrix, gravity.
#include "engine/math/Geometry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"

#include <span>
#include <vector>

namespace engine {

class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr float kInfinity = Mathf::Infinity;

    // Closest hit along the ray within maxDistance on the layers of `layerMask`. The direction
    // need not be unit length; a direction without length hits nothing. Colliders that contain
    // the origin are not reported, nor back faces of meshes unless queriesHitBackfaces.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit (one per collider), nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Writes the nearest hits, nearest first, into `results` (as many as fit) and returns how
    // many it wrote. Allocates nothing.
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                               float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The closest hit on the segment start..end.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hitInfo, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static bool queriesHitBackfaces();
    static void SetQueriesHitBackfaces(bool hit);
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    // Queries first bring the simulation up to date with moved transforms (on by default).
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool sync);
    // Points closer than this count as touching for contact and trigger events.
    static float defaultContactOffset();

    // Layer collision matrix (symmetric). Every pair collides except with layer 7 (respawn
    // immunity), which collides with nothing, until changed.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Bit mask of the layers that `layer` collides with.
    static int GetLayerCollisionMask(int layer);
    static void ResetLayerCollisionMatrix();

    // Brings the simulation up to date with the transforms now.
    static void SyncTransforms();
    // Runs one physics step of `step` seconds now, events included (tools and tests; the frame
    // loop steps by itself).
    static void Simulate(float step);
};

}  // namespace engine
