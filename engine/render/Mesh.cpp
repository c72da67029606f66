#include "engine/render/Mesh.h"

namespace engine {

int Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : submeshes) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    submeshes.assign(1, {});
    bounds_ = Bounds();
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (auto& list : submeshes)
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            std::uint32_t a = list[i], b = list[i + 1], c = list[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Clockwise front faces in a left-handed frame.
            Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (auto& n : normals) n = n.normalized();
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    boundsVersion_ = version_;
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 mn = vertices[0], mx = vertices[0];
    for (auto& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

}  // namespace engine
