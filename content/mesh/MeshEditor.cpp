/*
 * Collects geometry in plain arrays, either through explicit indices or as an automatic strip, and
 * copies it into an engine mesh on request.
 */
#include "content/mesh/MeshEditor.h"

void MeshEditor::AddVertices(engine::Vector3 v) {
    vertices.push_back(v);
    if (!_autoMakeTriangles) return;
    // The fourth vertex completes a quad and the counter falls back to 2, because the last pair is
    // also the start of the next quad: vertices 0 to 3 make the first, 2 to 5 the second.
    if (++_autoMakeTrianglesCount > 3) {
        _autoMakeTrianglesCount = 2;
        int n = vertexCount();
        MakePoly(n - 4, n - 3, n - 2, n - 1, flipTriangles);
    }
}

void MeshEditor::AddVertices(const std::vector<engine::Vector3>& vs) {
    for (const auto& v : vs) AddVertices(v);
}

void MeshEditor::SetAutoMakeTriangles(bool on) {
    _autoMakeTriangles = on;
    // With at least four vertices present, the next pair continues from the last two; otherwise
    // four new ones are needed.
    if (on) _autoMakeTrianglesCount = vertices.size() < 4 ? 0 : 2;
}

void MeshEditor::Clear() {
    vertices.clear();
    UVs.clear();
    triangles.clear();
    _autoMakeTrianglesCount = 0;
}

// Indices 1 and 2 form one edge, 3 and 4 the opposite one in the same direction. Both triangles
// share the diagonal 2-3, and flip reverses their winding.
void MeshEditor::MakePoly(int index1, int index2, int index3, int index4, bool flip) {
    if (flip) {
        triangles.insert(triangles.end(), {index1, index2, index3, index2, index4, index3});
    } else {
        triangles.insert(triangles.end(), {index1, index3, index2, index2, index3, index4});
    }
}

std::shared_ptr<engine::Mesh> MeshEditor::BuildMesh() const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = vertices;
    mesh->uv = UVs;
    auto& tris = mesh->triangles();
    tris.reserve(triangles.size());
    for (int i : triangles) tris.push_back(static_cast<std::uint32_t>(i));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

// Bypasses AddVertices, so merging makes no automatic quads and leaves a's strip counter alone.
MeshEditor& operator+(MeshEditor& a, const MeshEditor& b) {
    int shift = a.vertexCount();
    a.vertices.insert(a.vertices.end(), b.vertices.begin(), b.vertices.end());
    a.UVs.insert(a.UVs.end(), b.UVs.begin(), b.UVs.end());
    for (int i : b.triangles) a.triangles.push_back(i + shift);
    return a;
}
