#pragma once
// Procedural meshes: box, cylinder, sphere, capsule, plane and quad, with normals and UVs, front
// faces clockwise seen from outside. Default sizes: box 1 x 1 x 1, sphere diameter 1, cylinder and
// capsule diameter 1 and height 2 (along y), plane 10 x 10 in x and z facing up, quad 1 x 1 facing -z.
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Material;
class Transform;

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

struct Primitives {
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
    // A grid of `cellsX` by `cellsZ` cells.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int cellsX = 10, int cellsZ = 10);
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    static std::shared_ptr<Mesh> Create(PrimitiveType type);

    // An object with a MeshFilter and a MeshRenderer drawing the primitive with the shared default
    // material (lit, white). No collider: physics adds its own.
    static GameObject* CreatePrimitive(PrimitiveType type, const std::string& name = "", Transform* parent = nullptr);
    static std::shared_ptr<Material> DefaultMaterial();
};

}  // namespace engine
