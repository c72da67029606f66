// Bullet shapes for the engine's colliders, scaled into the collider's frame.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine::detail {

// Turns a collider's settings into a Bullet shape and, once that shape has a pose, finds its world
// box. BuildShape clears the entry's old geometry, then fills in the shape, the scaled parameters,
// the centre offset and a volume according to the collider's kind. It returns false when no shape
// results, as with a mesh that has no vertices or no triangles. UpdateAabb reads the shape and the
// entry's world pose, so both must be current before it runs.
bool PhysicsWorld::Impl::BuildShape(ColliderEntry* e) {
    Collider* c = e->collider;
    e->kind = c->shape();
    // The order matters: a triangle mesh shape points into tiva, and tiva points into verts and
    // indices, so the user goes before what it uses.
    e->shape.reset();
    e->tiva.reset();
    e->verts.clear();
    e->indices.clear();
    e->uv.clear();
    e->offset = btTransform::getIdentity();
    // Sizes take the absolute scale, but centres below take the signed one. With scale -2 on an
    // axis, size 1 gives half extent 1 and centre 1 moves to -2.
    Vector3 s = Abs(e->scale);
    switch (e->kind) {
        case ColliderShape::Box: {
            auto* box = static_cast<BoxCollider*>(c);
            Vector3 h = Vector3::Scale(Abs(box->size()), s) * 0.5f;
            e->halfExtents = Bt(h);
            auto shape = std::make_unique<btBoxShape>(e->halfExtents);
            float smallest = std::min(h.x, std::min(h.y, h.z));
            // Keeps the margin well inside thin boxes: a smallest half extent of 0.1 gives 0.025,
            // while 1 is capped at 0.04. The lower bound keeps it above zero for a flat box.
            shape->setMargin(std::clamp(smallest * 0.25f, 1e-4f, 0.04f));
            e->shape = std::move(shape);
            e->offset.setOrigin(Bt(Vector3::Scale(box->center(), e->scale)));
            e->volume = 8 * h.x * h.y * h.z;
            break;
        }
        case ColliderShape::Sphere: {
            auto* sph = static_cast<SphereCollider*>(c);
            // A sphere can't stretch, so the largest axis wins: radius 0.5 under scale (1, 2, 3)
            // becomes 1.5.
            e->radius = std::fabs(sph->radius()) * MaxComp(s);
            e->shape = std::make_unique<btSphereShape>(e->radius);
            e->offset.setOrigin(Bt(Vector3::Scale(sph->center(), e->scale)));
            e->volume = 4.18879f * e->radius * e->radius * e->radius;
            break;
        }
        case ColliderShape::Capsule: {
            auto* cap = static_cast<CapsuleCollider*>(c);
            e->axis = cap->direction();
            float sa = s[e->axis];
            // The modulo picks the two axes across the capsule; for axis 1 they are 2 and 0.
            float sr = std::max(s[(e->axis + 1) % 3], s[(e->axis + 2) % 3]);
            e->radius = std::fabs(cap->radius()) * sr;
            float h = std::fabs(cap->height()) * sa;
            // The collider's height includes both caps, while Bullet wants only the segment
            // between their centres. Height 2 with radius 0.5 leaves half height 0.5 and inner 1;
            // a height below the diameter gives 0, which is a sphere.
            e->halfHeight = std::max(0.0f, h * 0.5f - e->radius);
            float inner = e->halfHeight * 2;
            if (e->axis == 0) e->shape = std::make_unique<btCapsuleShapeX>(e->radius, inner);
            else if (e->axis == 2) e->shape = std::make_unique<btCapsuleShapeZ>(e->radius, inner);
            else e->shape = std::make_unique<btCapsuleShape>(e->radius, inner);
            e->offset.setOrigin(Bt(Vector3::Scale(cap->center(), e->scale)));
            e->volume = 4.18879f * e->radius * e->radius * e->radius + 3.14159f * e->radius * e->radius * inner;
            break;
        }
        case ColliderShape::Mesh: {
            auto* mc = static_cast<MeshCollider*>(c);
            const Mesh* m = mc->sharedMesh();
            if (!m || m->vertices.empty()) return false;
            size_t nv = m->vertices.size();
            e->verts.reserve(nv * 3);
            for (const Vector3& v : m->vertices) {
                Vector3 w = Vector3::Scale(v, e->scale);
                e->verts.push_back(w.x);
                e->verts.push_back(w.y);
                e->verts.push_back(w.z);
            }
            // A mirrored scale turns the winding over; swap two corners to keep front faces.
            int negatives = (e->scale.x < 0) + (e->scale.y < 0) + (e->scale.z < 0);
            // Only an odd count mirrors: (-1, 1, 1) flips, while (-1, -1, 1) is just a half turn.
            bool flip = negatives % 2 == 1;
            for (auto& list : m->submeshes)
                for (size_t i = 0; i + 2 < list.size(); i += 3) {
                    std::uint32_t a = list[i], b = list[i + 1], cc = list[i + 2];
                    // Vertex 0 exists because an empty mesh has already returned, so a bad
                    // triangle collapses to a point but still fills its slot.
                    if (a >= nv || b >= nv || cc >= nv) a = b = cc = 0;  // keeps the numbering
                    e->indices.push_back(static_cast<int>(a));
                    e->indices.push_back(static_cast<int>(flip ? cc : b));
                    e->indices.push_back(static_cast<int>(flip ? b : cc));
                }
            if (e->indices.empty()) return false;
            // Kept only with one uv per vertex; otherwise the list stays empty.
            if (m->uv.size() == nv) e->uv = m->uv;
            btVector3 mn(1e30f, 1e30f, 1e30f), mx(-1e30f, -1e30f, -1e30f);
            for (size_t i = 0; i < nv; ++i) {
                btVector3 p(e->verts[i * 3], e->verts[i * 3 + 1], e->verts[i * 3 + 2]);
                mn.setMin(p);
                mx.setMax(p);
            }
            btVector3 ext = mx - mn;
            // The volume of the bounding box, not of the mesh itself; a flat mesh gives 0.
            e->volume = ext.x() * ext.y() * ext.z();
            if (mc->convex()) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (size_t i = 0; i < nv; ++i)
                    hull->addPoint(btVector3(e->verts[i * 3], e->verts[i * 3 + 1], e->verts[i * 3 + 2]), false);
                // The points were added with the box update off, so the box is computed once here
                // instead of after each point.
                hull->recalcLocalAabb();
                e->shape = std::move(hull);
            } else {
                btIndexedMesh im;
                im.m_numTriangles = static_cast<int>(e->indices.size() / 3);
                // Bullet keeps these pointers and copies nothing, so verts and indices must not be
                // resized while tiva is in use.
                im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(e->indices.data());
                im.m_triangleIndexStride = 3 * sizeof(int);
                im.m_numVertices = static_cast<int>(nv);
                im.m_vertexBase = reinterpret_cast<const unsigned char*>(e->verts.data());
                im.m_vertexStride = 3 * sizeof(btScalar);
                e->tiva = std::make_unique<btTriangleIndexVertexArray>();
                e->tiva->addIndexedMesh(im, PHY_INTEGER);
                auto bvh = std::make_unique<btBvhTriangleMeshShape>(e->tiva.get(), true, true);
                bvh->setMargin(0.0f);
                e->shape = std::move(bvh);
            }
            break;
        }
    }
    return e->shape != nullptr;
}

// Without a shape the previous box is left as it was.
void PhysicsWorld::Impl::UpdateAabb(ColliderEntry* e) {
    if (!e->shape) return;
    e->shape->getAabb(e->world, e->aabbMin, e->aabbMax);
}

}  // namespace engine::detail
