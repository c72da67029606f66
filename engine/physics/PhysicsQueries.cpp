// Ray casts, answered exactly (analytic primitives, BVH-walked triangles) rather than by Bullet's
// margin-based casts, so distances are exact and origin-inside is decided per shape. Candidates
// come from a tree of collider boxes.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine::detail {

namespace {

// Walks the triangles that the BVH finds along a ray, keeping the nearest hit.
struct TriangleRay : btTriangleCallback {
    // In the space of the mesh. The direction has unit length, so best and the distances compared
    // with it are true lengths.
    btVector3 o, d;
    // Starts as the farthest distance allowed and shrinks with each hit, so later triangles must
    // be at least as near.
    float best;
    bool backfaces;
    // Stays -1 until something is hit, which is how CastOne recognises a miss.
    int tri = -1;
    btVector3 normal{0, 1, 0};
    // Weights of the triangle's second and third corner; the first has what is left of 1.
    float u = 0, v = 0;

    // Solves for the corner weights and the distance together. For the triangle (0,0,0), (1,0,0),
    // (0,1,0) and a ray from (0.25, 0.25, 1) along -z, det is 1, both weights are 0.25 and the
    // distance is 1.
    void processTriangle(btVector3* t, int, int triangleIndex) override {
        btVector3 e1 = t[1] - t[0], e2 = t[2] - t[0];
        btVector3 n = e1.cross(e2);
        // The order of the corners decides the front: the ray must run against the normal they
        // give.
        bool front = d.dot(n) < 0;
        if (!front && !backfaces) return;
        btVector3 p = d.cross(e2);
        float det = e1.dot(p);
        // The ray lies in the triangle's plane or the triangle has no area, and the division below
        // would blow up.
        if (std::fabs(det) < 1e-12f) return;
        float inv = 1.0f / det;
        btVector3 s = o - t[0];
        // A little slack on the barycentric bounds: a ray exactly along an edge two triangles
        // share must hit one of them, not slip between them through rounding.
        constexpr float kEdgeSlack = 1e-5f;
        float uu = s.dot(p) * inv;
        if (uu < -kEdgeSlack || uu > 1 + kEdgeSlack) return;
        btVector3 q = s.cross(e1);
        float vv = d.dot(q) * inv;
        if (vv < -kEdgeSlack || uu + vv > 1 + kEdgeSlack) return;
        float dist = e2.dot(q) * inv;
        if (dist < 0 || dist > best) return;
        best = dist;
        tri = triangleIndex;
        // Takes the slack off again, so the weights passed on for texture lookup lie between 0 and
        // 1 and never sum to more than 1.
        u = std::clamp(uu, 0.0f, 1.0f);
        v = std::clamp(vv, 0.0f, 1.0f - u);
        float len = n.length();
        normal = len > 0 ? n / len : btVector3(0, 1, 0);
        // A hit from behind reports the normal turned towards the side the ray came from.
        if (!front) normal = -normal;
    }
};

// Slab test of a ray against a box; returns the entry and exit distances.
bool RayAabb(const btVector3& o, const btVector3& d, const btVector3& mn, const btVector3& mx, float& t0, float& t1) {
    // Starting at zero rather than minus infinity makes a box behind the origin a miss and gives
    // an origin inside the box an entry distance of 0.
    t0 = 0;
    t1 = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        // The ray runs along this slab and never crosses its planes: it is between them all the
        // way or misses the box.
        if (std::fabs(d[i]) < 1e-20f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float a = (mn[i] - o[i]) * inv, b = (mx[i] - o[i]) * inv;
        // A ray going down an axis meets the far plane first. From x = 5 along -x, the slab from 1
        // to 2 gives 4 and 3, swapped to 3 and 4.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

// Colliders whose candidate box the ray meets within maxDistance, in registration order.
void PhysicsWorld::Impl::FindCandidates(const btVector3& o, const btVector3& d, float maxDistance) {
    candidates.clear();
    if (!tree.m_root) return;
    // Divided once here instead of at each node. This is the slab test of RayAabb written out,
    // with the parallel axes sorted out beforehand.
    btVector3 inv;
    bool parallel[3];
    for (int i = 0; i < 3; ++i) {
        parallel[i] = std::fabs(d[i]) < 1e-20f;
        inv[i] = parallel[i] ? 0 : 1.0f / d[i];
    }
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        const btVector3& mn = node->volume.Mins();
        const btVector3& mx = node->volume.Maxs();
        float t0 = 0, t1 = Mathf::Infinity;
        bool miss = false;
        for (int i = 0; i < 3 && !miss; ++i) {
            if (parallel[i]) {
                miss = o[i] < mn[i] || o[i] > mx[i];
                continue;
            }
            float a = (mn[i] - o[i]) * inv[i], b = (mx[i] - o[i]) * inv[i];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            miss = t0 > t1;
        }
        // A node's box encloses those of its children, so a miss, or an entry beyond the range,
        // rules out the whole branch.
        if (miss || t0 > maxDistance) continue;
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        } else {
            candidates.push_back(static_cast<ColliderEntry*>(node->data));
        }
    }
    // The order of the tree walk depends on how the tree happens to be balanced. Sorting by
    // registration makes hits at equal distance come out in the same order each time.
    std::sort(candidates.begin(), candidates.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; });
}

// Tests the point in the collider's own space; a point exactly on the surface counts as inside.
bool PhysicsWorld::Impl::Contains(const ColliderEntry* e, const btVector3& worldPoint) const {
    btVector3 p = e->world.invXform(worldPoint);
    switch (e->kind) {
        case ColliderShape::Box:
            return std::fabs(p.x()) <= e->halfExtents.x() && std::fabs(p.y()) <= e->halfExtents.y() &&
                   std::fabs(p.z()) <= e->halfExtents.z();
        case ColliderShape::Sphere:
            return p.length2() <= e->radius * e->radius;
        case ColliderShape::Capsule: {
            // The nearest point of the capsule's inner segment is subtracted, which leaves a
            // sphere test. With radius 0.5 and half height 1, a point 1.3 along the axis is 0.3
            // from the segment's end and so inside.
            float a = std::clamp(p[e->axis], -e->halfHeight, e->halfHeight);
            btVector3 q = p;
            q[e->axis] -= a;
            return q.length2() <= e->radius * e->radius;
        }
        case ColliderShape::Mesh:
            // A mesh never contains a point here, so a ray that starts within one can still hit
            // its triangles.
            return false;
    }
    return false;
}

// Nearest hit of the ray on one collider within maxDistance.
bool PhysicsWorld::Impl::CastOne(const ColliderEntry* e, const btVector3& o, const btVector3& d, float maxDistance, LocalHit& out) const {
    float t0, t1;
    // The world box is a cheap first test, and its exit distance t1 later bounds the walk through
    // a mesh.
    if (!RayAabb(o, d, e->aabbMin, e->aabbMax, t0, t1)) return false;
    if (t0 > maxDistance) return false;
    // A ray that starts inside a box, sphere or capsule does not hit it, so the cases below need
    // only the entering side.
    if (Contains(e, o)) return false;
    const btMatrix3x3& R = e->world.getBasis();
    btVector3 lo = e->world.invXform(o);
    // The transpose of a rotation is its inverse and keeps lengths, so distances found in local
    // space are also world distances.
    btVector3 ld = R.transpose() * d;
    switch (e->kind) {
        case ColliderShape::Box: {
            float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
            int face = -1;
            float faceSign = 1;
            for (int i = 0; i < 3; ++i) {
                float h = e->halfExtents[i];
                if (std::fabs(ld[i]) < 1e-20f) {
                    if (std::fabs(lo[i]) > h) return false;
                    continue;
                }
                // With half extent 1, origin x = 3 and direction -x, the planes give 4 and 2.
                // After the swap the ray enters at 2 through the positive face, so the normal is
                // +x.
                float a = (-h - lo[i]) / ld[i], b = (h - lo[i]) / ld[i];
                float sign = -1;  // entering through the negative face
                if (a > b) {
                    std::swap(a, b);
                    sign = 1;
                }
                // The latest entry among the axes is where the ray gets in. On a tie, as at an
                // edge, the earlier axis keeps the face.
                if (a > tmin) {
                    tmin = a;
                    face = i;
                    faceSign = sign;
                }
                tmax = std::min(tmax, b);
                if (tmin > tmax) return false;
            }
            if (face < 0 || tmin < 0 || tmin > maxDistance) return false;
            btVector3 n(0, 0, 0);
            n[face] = faceSign;
            out.t = tmin;
            out.normal = R * n;
            return true;
        }
        case ColliderShape::Sphere: {
            // The direction has unit length, so the quadratic loses its leading factor. From 5
            // units in front of a sphere of radius 1, b = -5 and c = 24, so disc = 1 and the hit
            // is at 5 - 1 = 4.
            float b = lo.dot(ld);
            float c = lo.length2() - e->radius * e->radius;
            float disc = b * b - c;
            if (disc < 0) return false;
            float t = -b - std::sqrt(disc);
            if (t < 0 || t > maxDistance) return false;
            btVector3 p = lo + ld * t;
            out.t = t;
            out.normal = R * (e->radius > 0 ? p / e->radius : btVector3(0, 1, 0));
            return true;
        }
        case ColliderShape::Capsule: {
            btVector3 axis(0, 0, 0);
            axis[e->axis] = 1;
            float best = Mathf::Infinity;
            btVector3 bestN(0, 1, 0);
            float r = e->radius;
            // With the parts along the axis removed, the barrel becomes a circle and the ray a
            // line in its plane.
            btVector3 op = lo - axis * lo.dot(axis), dp = ld - axis * ld.dot(axis);
            float A = dp.length2(), B = op.dot(dp), C = op.length2() - r * r;
            // A ray along the axis cannot enter through the side; only the end spheres are left to
            // hit.
            if (A > 1e-12f) {
                float disc = B * B - A * C;
                if (disc >= 0) {
                    float t = (-B - std::sqrt(disc)) / A;
                    if (t >= 0) {
                        btVector3 p = lo + ld * t;
                        float y = p.dot(axis);
                        // The side test is for an endless cylinder, so a hit beyond the segment's
                        // ends is dropped and left to the spheres.
                        if (std::fabs(y) <= e->halfHeight) {
                            best = t;
                            bestN = (p - axis * y) / (r > 0 ? r : 1);
                        }
                    }
                }
            }
            // Whole spheres are tested, not halves. The origin is outside the capsule, so the
            // nearest entry among barrel and spheres is where the ray enters their union.
            for (float end : {-e->halfHeight, e->halfHeight}) {
                btVector3 oc = lo - axis * end;
                float b = oc.dot(ld), c = oc.length2() - r * r, disc = b * b - c;
                if (disc < 0) continue;
                float t = -b - std::sqrt(disc);
                if (t >= 0 && t < best) {
                    best = t;
                    bestN = (oc + ld * t) / (r > 0 ? r : 1);
                }
            }
            if (best > maxDistance) return false;
            out.t = best;
            out.normal = R * bestN;
            return true;
        }
        case ColliderShape::Mesh: {
            TriangleRay cb;
            cb.o = lo;
            cb.d = ld;
            // Ends the search just past the box. With an unlimited range this also gives the BVH
            // walk a finite end point.
            cb.best = std::min(maxDistance, t1 + 1e-3f);
            cb.backfaces = Physics::queriesHitBackfaces();
            // Taken as a copy, since cb.best shrinks as triangles are hit.
            float far = cb.best;
            if (e->tiva) {
                static_cast<btBvhTriangleMeshShape*>(e->shape.get())->performRaycast(&cb, lo, lo + ld * far);
            } else {
                // Convex hull: walk the triangles directly.
                btVector3 tri[3];
                for (size_t i = 0; i + 2 < e->indices.size(); i += 3) {
                    for (int k = 0; k < 3; ++k) {
                        // Vertices lie as flat triples of floats: index 4 starts at float 12.
                        size_t vi = static_cast<size_t>(e->indices[i + static_cast<size_t>(k)]) * 3;
                        tri[k] = btVector3(e->verts[vi], e->verts[vi + 1], e->verts[vi + 2]);
                    }
                    // Numbered by its place in the index list, so MakeHit finds the corners again
                    // at three times this number.
                    cb.processTriangle(tri, 0, static_cast<int>(i / 3));
                }
            }
            if (cb.tri < 0 || cb.best > maxDistance) return false;
            out.t = cb.best;
            out.normal = R * cb.normal;
            out.triangle = cb.tri;
            out.u = cb.u;
            out.v = cb.v;
            return true;
        }
    }
    return false;
}

RaycastHit PhysicsWorld::Impl::MakeHit(const ColliderEntry* e, const btVector3& o, const btVector3& d, const LocalHit& h) const {
    RaycastHit hit;
    hit.distance = h.t;
    hit.point = Ev(o + d * h.t);
    hit.normal = Ev(h.normal).normalized();
    hit.collider = e->collider;
    hit.triangleIndex = e->kind == ColliderShape::Mesh ? h.triangle : -1;
    if (e->kind == ColliderShape::Mesh) {
        // In corner order: u = 0.25 and v = 0.25 give the first corner 0.5. The texture coordinate
        // below blends with the same weights.
        hit.barycentricCoordinate = {1 - h.u - h.v, h.u, h.v};
        size_t base = static_cast<size_t>(h.triangle) * 3;
        if (!e->uv.empty() && base + 2 < e->indices.size()) {
            const Vector2& a = e->uv[static_cast<size_t>(e->indices[base])];
            const Vector2& b = e->uv[static_cast<size_t>(e->indices[base + 1])];
            const Vector2& c = e->uv[static_cast<size_t>(e->indices[base + 2])];
            hit.textureCoord = a * (1 - h.u - h.v) + b * h.u + c * h.v;
        }
    }
    return hit;
}

// Casts against the mirrored colliders and keeps the nearest hits in out, sorted by distance. When
// all is given, each accepted hit is appended to it as well. The result is the number written to
// out, or the size of all when out has no room.
int PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q,
                          std::span<RaycastHit> out, std::vector<RaycastHit>* all) {
    float len = direction.magnitude();
    // Written as a negation so that a NaN length is refused along with zero. An infinite
    // maxDistance is allowed.
    if (!(len > 0) || !std::isfinite(len) || std::isnan(maxDistance) || maxDistance < 0) return 0;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return 0;
    // During a step the mirror is left as it is, so a ray cast from inside one sees the state that
    // step began with or has reached.
    if (Physics::autoSyncTransforms() && !impl_->stepping) impl_->SyncForQuery();
    bool triggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
    btVector3 o = Bt(origin);
    btVector3 d = Bt(direction / len);
    // Nearest-first insertion into the caller's buffer; the candidate list and the tree walk
    // reuse their storage, so a warmed-up world allocates nothing here.
    int written = 0;
    int capacity = static_cast<int>(out.size());
    impl_->FindCandidates(o, d, maxDistance);
    // Once the buffer is full, a hit must come nearer than its last to count: the rest of the
    // candidates are cast no further than that.
    float reach = maxDistance;
    for (ColliderEntry* e : impl_->candidates) {
        // The tree may still hold a collider that has died or been switched off since the last
        // sync, as happens when automatic syncing is off.
        if (!e->active || !e->hasShape || !e->collider->alive()) continue;
        // One bit for each layer: layer 3 is tested with the value 8.
        if (!(layerMask & (1 << e->layer))) continue;
        if (e->trigger && !triggers) continue;
        LocalHit h;
        if (!impl_->CastOne(e, o, d, reach, h)) continue;
        if (all) all->push_back(impl_->MakeHit(e, o, d, h));
        if (capacity == 0) continue;
        if (written == capacity && h.t >= out[static_cast<size_t>(capacity - 1)].distance) continue;
        // While there is room the hit starts in the first free slot; after that it takes over the
        // last one. With 2 and 5 stored and a hit at 3, the 5 moves up a slot and the 3 goes
        // between them.
        int pos = written < capacity ? written : capacity - 1;
        while (pos > 0 && out[static_cast<size_t>(pos - 1)].distance > h.t) {
            out[static_cast<size_t>(pos)] = out[static_cast<size_t>(pos - 1)];
            --pos;
        }
        out[static_cast<size_t>(pos)] = impl_->MakeHit(e, o, d, h);
        if (written < capacity) ++written;
        // The range is narrowed only without all, since all must also receive hits farther away
        // than those in the buffer.
        if (!all && written == capacity) reach = std::min(maxDistance, out[static_cast<size_t>(capacity - 1)].distance);
    }
    if (all) {
        // Stable, so new hits at equal distance keep registration order. The vector is not emptied
        // first: hits it already held are sorted in with the new ones.
        std::stable_sort(all->begin(), all->end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        if (capacity == 0) return static_cast<int>(all->size());
    }
    return written;
}

// Casts at a single collider without going through the tree. No layer or trigger filter applies,
// since the caller has named the collider.
bool PhysicsWorld::RaycastCollider(const Collider* c, const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!c || !c->entry_) return false;
    float len = ray.direction.magnitude();
    if (!(len > 0) || std::isnan(maxDistance) || maxDistance < 0) return false;
    if (Physics::autoSyncTransforms() && !impl_->stepping) impl_->SyncForQuery();
    ColliderEntry* e = c->entry_;
    // SyncForQuery may have found nothing to do, so this one entry is checked directly before its
    // shape and pose are used.
    if (Physics::autoSyncTransforms() && !impl_->stepping && impl_->Stale(e)) impl_->SyncCollider(e);
    if (!e->active || !e->hasShape) return false;
    btVector3 o = Bt(ray.origin), d = Bt(ray.direction / len);
    LocalHit h;
    if (!impl_->CastOne(e, o, d, maxDistance, h)) return false;
    hit = impl_->MakeHit(e, o, d, h);
    return true;
}

Bounds PhysicsWorld::BoundsOf(const Collider* c) {
    Bounds b;
    if (!c || !c->entry_) return b;
    if (Physics::autoSyncTransforms() && !impl_->stepping) impl_->SyncForQuery();
    ColliderEntry* e = c->entry_;
    if (Physics::autoSyncTransforms() && !impl_->stepping && impl_->Stale(e)) impl_->SyncCollider(e);
    // An inactive or shapeless collider gives the default bounds. Otherwise the result is the
    // collider's own box, not the padded one in the tree.
    if (!e->active || !e->hasShape) return b;
    b.SetMinMax(Ev(e->aabbMin), Ev(e->aabbMax));
    return b;
}

Vector3 PhysicsWorld::CenterOfMass(const Rigidbody* rb) {
    if (!rb || !rb->entry_) return rb ? rb->transform()->position() : Vector3::zero();
    // The full sync is needed, as the centre is computed only when RebuildBody runs. It happens
    // whatever the automatic sync setting is.
    Sync();
    BodyEntry* b = rb->entry_;
    Transform* t = rb->transform();
    // The offset is applied to the transform's pose, so the answer follows the object as placed in
    // the scene.
    btTransform w = Pose(t->position(), t->rotation()) * b->com;
    return Ev(w.getOrigin());
}

}  // namespace engine::detail
