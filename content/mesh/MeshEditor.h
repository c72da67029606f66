#pragma once
// A growing mesh: vertices, UVs and triangle indices, with an optional automatic quad strip (every
// further pair of vertices adds one quad). The base of the scenery mesh tools.
#include "engine/Engine.h"
#include "engine/render/Mesh.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class MeshEditor {
public:
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> UVs;
    std::vector<int> triangles;
    bool flipTriangles = false;

    MeshEditor() = default;
    explicit MeshEditor(bool autoMakeTriangles) { SetAutoMakeTriangles(autoMakeTriangles); }

    void AddVertices(engine::Vector3 v);
    void AddVertices(const std::vector<engine::Vector3>& vs);
    bool autoMakeTriangles() const { return _autoMakeTriangles; }
    void SetAutoMakeTriangles(bool on);
    void ResetAutoMakeTriangles() { _autoMakeTrianglesCount = 0; }
    void AddUV(engine::Vector2 uv) { UVs.push_back(uv); }
    void AddUV(const std::vector<engine::Vector2>& uvs) { UVs.insert(UVs.end(), uvs.begin(), uvs.end()); }
    void AddTriangles(int index) { triangles.push_back(index); }
    void AddTriangles(const std::vector<int>& indices) { triangles.insert(triangles.end(), indices.begin(), indices.end()); }
    void Clear();

    void MakePoly(int index1, int index2, int index3, int index4, bool flip);
    void MakePoly(int index1, int index2, int index3, int index4) { MakePoly(index1, index2, index3, index4, flipTriangles); }
    void MakePoly(const int (&indices)[4], bool flip) { MakePoly(indices[0], indices[1], indices[2], indices[3], flip); }
    void MakePoly(const int (&indices)[4]) { MakePoly(indices, flipTriangles); }

    // A new mesh with the vertices, UVs and triangles and recalculated normals.
    std::shared_ptr<engine::Mesh> BuildMesh() const;
    // Builds the mesh; writing assets to disk is an editor matter, so nothing is written.
    std::shared_ptr<engine::Mesh> Save(const std::string& path) const { return BuildMesh(); }
    static void Save(const std::shared_ptr<engine::Mesh>& mesh, const std::string& path) {}

    // Appends b's vertices and UVs to a and b's triangles shifted by a's former vertex count.
    friend MeshEditor& operator+(MeshEditor& a, const MeshEditor& b);

    int vertexCount() const { return static_cast<int>(vertices.size()); }

private:
    bool _autoMakeTriangles = false;
    int _autoMakeTrianglesCount = 0;
};
