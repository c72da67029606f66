/*
 * Flattens a polygon into UVs by rotating it to face the world forward axis and reading x and y.
 * Lengths are kept, so one unit of distance becomes one unit of UV.
 */
#include "content/mesh/ProjectUVs.h"

using engine::Quaternion;
using engine::Vector3;

std::vector<engine::Vector2> ProjectUVs::Project(const std::vector<Vector3>& vertices, engine::Vector2 baseUV,
                                                 Vector3 forward) {
    std::vector<engine::Vector2> uvs;
    if (vertices.size() < 3) return uvs;
    Vector3 sum;
    for (size_t i = 2; i < vertices.size(); ++i)
        sum += Vector3::Cross(vertices[0] - vertices[i], vertices[1] - vertices[i]);
    Vector3 normal = sum.normalized();
    Quaternion r1 = Quaternion::FromToRotation(normal, forward);
    Quaternion r2 = Quaternion::FromToRotation(r1 * normal, Vector3::forward());
    // The right-hand rotation applies first, so the polygon turns to forward before it turns to
    // the world axis.
    Quaternion r = r2 * r1;
    uvs.reserve(vertices.size());
    uvs.push_back(baseUV);
    for (size_t i = 1; i < vertices.size(); ++i) {
        Vector3 p = r * (vertices[i] - vertices[0]);
        uvs.push_back(baseUV + engine::Vector2(p.x, p.y));
    }
    return uvs;
}
