/*
 * Builds the basic shapes as meshes and shares them. Each public shape function makes a key from
 * its arguments and asks Shared for a live mesh, which runs the build only when there is none.
 * Builds go through Builder, which fixes the winding of every triangle from an outward direction,
 * so callers needn't care about corner order beyond going round the face. Round shapes also get a
 * recipe for a coarser version. CreatePrimitive puts a shape and the common material on a new
 * object.
 */
#include "engine/render/Primitives.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace engine {
namespace {

// Gathers one mesh. Vertex extends positions, normals and UVs together, so one index is valid in
// all three. All triangles go into the first submesh.
struct Builder {
    std::shared_ptr<Mesh> mesh;
    explicit Builder(const char* name) : mesh(std::make_shared<Mesh>(name)) {}
    std::uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uv.push_back(uv);
        return static_cast<std::uint32_t>(mesh->vertices.size() - 1);
    }
    // Adds a triangle so that its front faces the side `outward` points to.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
        auto& v = mesh->vertices;
        // The same edge order as in Mesh::RecalculateNormals, so both agree on which side is the
        // front.
        Vector3 n = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        if (n.sqrMagnitude() < 1e-20f) return;  // degenerate (a pole)
        // Swapping two corners reverses the winding and with it the cross product.
        if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
        auto& t = mesh->triangles();
        t.push_back(a);
        t.push_back(b);
        t.push_back(c);
    }
    // The corners must go round the face in order, in either direction, because the split runs
    // from a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vector3 outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    // Call this before SetFarDetail: MarkChanged moves the version, and a far detail set earlier
    // would no longer be used.
    std::shared_ptr<Mesh> Done() {
        mesh->vertices.shrink_to_fit();
        mesh->normals.shrink_to_fit();
        mesh->uv.shrink_to_fit();
        mesh->triangles().shrink_to_fit();
        mesh->RecalculateBounds();
        mesh->MarkChanged();
        return mesh;
    }
};

// A surface of revolution about y: rows of (radius, height, normal in the xy half-plane).
struct Profile {
    // A negative y component in the normal points down. v is the texture coordinate for the whole
    // row.
    float radius, y;
    Vector2 normal;  // (radial, y)
    float v;
};

// Sweeps the rows round the y axis and joins each row to the next. Rows run from bottom to top in
// the callers here, and a row's radius may shrink to a pole.
void Revolve(Builder& b, const std::vector<Profile>& rows, int segments) {
    // Indices start after whatever the builder already holds.
    std::uint32_t base = static_cast<std::uint32_t>(b.mesh->vertices.size());
    for (auto& r : rows)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            float cx = std::cos(a), cz = std::sin(a);
            Vector3 n = Vector3(cx * r.normal.x, r.normal.y, cz * r.normal.x).normalized();
            b.Vertex(Vector3(cx * r.radius, r.y, cz * r.radius), n, Vector2(static_cast<float>(s) / segments, r.v));
        }
    std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            // With 8 segments the stride is 9, so row 2, column 3 is base + 21. c is the vertex
            // above it in the next row.
            std::uint32_t a = base + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(s);
            std::uint32_t c = a + stride;
            auto& v = b.mesh->vertices;
            Vector3 mid = (v[a] + v[a + 1] + v[c] + v[c + 1]) * 0.25f;
            // Normals from opposite corners, summed, point out of the middle of the quad. Should
            // they cancel out, the direction from the axis to the quad's centre is used instead.
            Vector3 out = (b.mesh->normals[a] + b.mesh->normals[c + 1]).normalized();
            if (out.sqrMagnitude() < 1e-6f) out = Vector3(mid.x, 0, mid.z);
            b.Quad(a, a + 1, c + 1, c, out);
        }
}

// A fan around a centre vertex. The rim gets its own vertices with the flat normal, because
// sharing those of the side would shade the edge as if it were round. The same loop serves both
// ends, since Triangle turns the winding to match n.
void Cap(Builder& b, float radius, float y, bool up, int segments) {
    Vector3 n = up ? Vector3::up() : Vector3::down();
    std::uint32_t center = b.Vertex(Vector3(0, y, 0), n, Vector2(0.5f, 0.5f));
    std::uint32_t first = static_cast<std::uint32_t>(b.mesh->vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex(Vector3(std::cos(a) * radius, y, std::sin(a) * radius), n,
                 Vector2(0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f));
    }
    for (int s = 0; s < segments; ++s)
        b.Triangle(center, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1, n);
}

// Every bike and rider is built from the same few dozen shapes: one mesh per shape and size,
// shared while anything draws it. Nothing edits a primitive after it is made.
struct ShapeKey {
    // The type number differs per shape, so a cylinder and a capsule of equal size don't meet in
    // the map. Fields a shape doesn't use are zero.
    int type;
    float a, b, c;
    int d, e;
    bool operator<(const ShapeKey& o) const {
        // Every field must take part in the comparison, or two different shapes would share one
        // mesh.
        return std::tie(type, a, b, c, d, e) < std::tie(o.type, o.a, o.b, o.c, o.d, o.e);
    }
};

// Returns the live mesh for the key or builds one. The map holds weak pointers, so a mesh is freed
// when its last user lets go and is built again on the next request.
template <class Build>
std::shared_ptr<Mesh> Shared(const ShapeKey& key, Build build) {
    static std::mutex lock;
    static std::map<ShapeKey, std::weak_ptr<Mesh>> made;
    // Held during the build as well, so two threads can't both build the same shape. A build must
    // therefore not call Shared itself, as the mutex is not recursive.
    std::lock_guard<std::mutex> hold(lock);
    std::weak_ptr<Mesh>& slot = made[key];
    if (auto mesh = slot.lock()) return mesh;
    std::shared_ptr<Mesh> mesh = build();
    slot = mesh;
    // Expired entries are swept only once the map has grown past 512. The new entry survives
    // because mesh still holds it.
    if (made.size() > 512) std::erase_if(made, [](const auto& entry) { return entry.second.expired(); });
    return mesh;
}

std::shared_ptr<Mesh> BuildCylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b("Cylinder");
    float y = height * 0.5f;
    // The two side rows have purely radial normals; the caps add their own vertices at the same
    // places.
    Revolve(b, {{radius, -y, {1, 0}, 0}, {radius, y, {1, 0}, 1}}, segments);
    Cap(b, radius, y, true, segments);
    Cap(b, radius, -y, false, segments);
    return b.Done();
}

std::shared_ptr<Mesh> BuildSphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Builder b("Sphere");
    std::vector<Profile> rows;
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / rings;
        // Runs from -90 to 90 degrees, pole to pole. With 2 rings the rows lie at -90, 0 and 90.
        // On a sphere, cosine and sine of this angle give both the position and the normal.
        float phi = -Mathf::PI / 2 + Mathf::PI * t;
        rows.push_back({radius * std::cos(phi), radius * std::sin(phi), {std::cos(phi), std::sin(phi)}, t});
    }
    Revolve(b, rows, segments);
    return b.Done();
}

std::shared_ptr<Mesh> BuildCapsule(float radius, float height, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(1, rings);
    Builder b("Capsule");
    // Half the length of the straight part. Radius 0.5 and height 2 give 0.5; a height below the
    // diameter gives 0, so the capsule becomes a sphere and is never shorter than its diameter.
    float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<Profile> rows;
    // The height actually built, used so that v runs from 0 to 1 by height.
    float total = 2 * half + 2 * radius;
    for (int r = 0; r <= rings; ++r) {  // bottom hemisphere
        float phi = -Mathf::PI / 2 + Mathf::PI / 2 * static_cast<float>(r) / rings;
        float y = -half + radius * std::sin(phi);
        rows.push_back({radius * std::cos(phi), y, {std::cos(phi), std::sin(phi)}, (y + total / 2) / total});
    }
    // The equator appears in both hemispheres, and Revolve joins these two rows into the straight
    // side.
    for (int r = 0; r <= rings; ++r) {  // top hemisphere
        float phi = Mathf::PI / 2 * static_cast<float>(r) / rings;
        float y = half + radius * std::sin(phi);
        rows.push_back({radius * std::cos(phi), y, {std::cos(phi), std::sin(phi)}, (y + total / 2) / total});
    }
    Revolve(b, rows, segments);
    return b.Done();
}

// Round shapes keep half their sides (at least six) for when they show only a few pixels high.
int FarSegments(int segments) { return std::max(6, segments / 2); }

}  // namespace

std::shared_ptr<Mesh> Primitives::Box(Vector3 size) {
    // Capturing by reference is fine here, as Shared runs the build before it returns.
    return Shared(ShapeKey{0, size.x, size.y, size.z, 0, 0}, [&] {
        Builder b("Cube");
        Vector3 h = size * 0.5f;
        const Vector3 normals[6] = {Vector3::right(), Vector3::left(), Vector3::up(),
                                    Vector3::down(),  Vector3::forward(), Vector3::back()};
        // Each face has its own four vertices, 24 in all, because the normals and UVs differ at
        // the shared corners.
        for (const Vector3& n : normals) {
            // Needs an axis that isn't parallel to the normal: up for the sides, right for the top
            // and bottom.
            Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
            Vector3 w = Vector3::Cross(n, u);
            // The face centre, with the half edges su and sw spanning the face. For size (2, 4, 6)
            // the right face is centred at (1, 0, 0) and reaches 2 along y and 3 along z.
            Vector3 c = Vector3::Scale(n, h);
            Vector3 su = Vector3::Scale(u, h), sw = Vector3::Scale(w, h);
            std::uint32_t i0 = b.Vertex(c - su - sw, n, {0, 0});
            std::uint32_t i1 = b.Vertex(c + su - sw, n, {0, 1});
            std::uint32_t i2 = b.Vertex(c + su + sw, n, {1, 1});
            std::uint32_t i3 = b.Vertex(c - su + sw, n, {1, 0});
            b.Quad(i0, i1, i2, i3, n);
        }
        return b.Done();
    });
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    return Shared(ShapeKey{1, radius, height, 0, segments, 0}, [&] {
        auto mesh = BuildCylinder(radius, height, segments);
        // 24 segments get a version with 12 and 10 get one with 6, while 6 or fewer get none. The
        // inner lambda copies its values because it runs long after this call has returned.
        if (FarSegments(segments) < segments)
            mesh->SetFarDetail([=] { return BuildCylinder(radius, height, FarSegments(segments)); });
        return mesh;
    });
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    return Shared(ShapeKey{2, radius, 0, 0, segments, rings}, [&] {
        auto mesh = BuildSphere(radius, segments, rings);
        if (FarSegments(segments) < segments)
            mesh->SetFarDetail([=] { return BuildSphere(radius, FarSegments(segments), std::max(4, rings / 2)); });
        return mesh;
    });
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int rings) {
    return Shared(ShapeKey{3, radius, height, 0, segments, rings}, [&] {
        auto mesh = BuildCapsule(radius, height, segments, rings);
        // Rings count per hemisphere here, so the minimum of two gives four bands over both ends.
        if (FarSegments(segments) < segments)
            mesh->SetFarDetail(
                [=] { return BuildCapsule(radius, height, FarSegments(segments), std::max(2, rings / 2)); });
        return mesh;
    });
}

std::shared_ptr<Mesh> Primitives::Plane(float width, float depth, int cellsX, int cellsZ) {
    return Shared(ShapeKey{4, width, depth, 0, cellsX, cellsZ}, [&] {
        // The key was made before this, so 0 and 1 cells are stored as separate entries with equal
        // meshes.
        cellsX = std::max(1, cellsX);
        cellsZ = std::max(1, cellsZ);
        Builder b("Plane");
        for (int z = 0; z <= cellsZ; ++z)
            for (int x = 0; x <= cellsX; ++x) {
                float u = static_cast<float>(x) / cellsX, v = static_cast<float>(z) / cellsZ;
                b.Vertex(Vector3((u - 0.5f) * width, 0, (v - 0.5f) * depth), Vector3::up(), Vector2(u, v));
            }
        std::uint32_t stride = static_cast<std::uint32_t>(cellsX + 1);
        for (int z = 0; z < cellsZ; ++z)
            for (int x = 0; x < cellsX; ++x) {
                // With 4 cells across the stride is 5, so the cell at x = 2, z = 1 has the corners
                // 7, 12, 13 and 8.
                std::uint32_t a = static_cast<std::uint32_t>(z) * stride + static_cast<std::uint32_t>(x);
                b.Quad(a, a + stride, a + stride + 1, a + 1, Vector3::up());
            }
        return b.Done();
    });
}

std::shared_ptr<Mesh> Primitives::Quad(float width, float height) {
    return Shared(ShapeKey{5, width, height, 0, 0, 0}, [&] {
        Builder b("Quad");
        float w = width / 2, h = height / 2;
        // The quad lies in the xy plane and faces Vector3::back().
        Vector3 n = Vector3::back();
        std::uint32_t i0 = b.Vertex({-w, -h, 0}, n, {0, 0});
        std::uint32_t i1 = b.Vertex({-w, h, 0}, n, {0, 1});
        std::uint32_t i2 = b.Vertex({w, h, 0}, n, {1, 1});
        std::uint32_t i3 = b.Vertex({w, -h, 0}, n, {1, 0});
        b.Quad(i0, i1, i2, i3, n);
        return b.Done();
    });
}

std::shared_ptr<Mesh> Primitives::Create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Capsule: return Capsule();
        case PrimitiveType::Cylinder: return Cylinder();
        case PrimitiveType::Cube: return Box();
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return Quad();
    }
    // Reached only by a value outside the enumerators handled above.
    return Box();
}

// One material for the whole program, kept alive by the static. A change to it shows on everything
// that uses it.
std::shared_ptr<Material> Primitives::DefaultMaterial() {
    static std::shared_ptr<Material> m = std::make_shared<Material>(Shader::Default(), "Default-Material");
    return m;
}

GameObject* Primitives::CreatePrimitive(PrimitiveType type, const std::string& name, Transform* parent) {
    // Indexed by the enum value, so the order must match that of PrimitiveType.
    static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    GameObject* go = GameObject::Create(name.empty() ? names[static_cast<int>(type)] : name, parent);
    // The mesh is shared with other users of the same shape and size, so editing it in place would
    // change them too.
    go->AddComponent<MeshFilter>()->SetSharedMesh(Create(type));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(DefaultMaterial());
    return go;
}

}  // namespace engine
