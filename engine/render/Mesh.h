#pragma once
// Mesh data shared by rendering and mesh colliders: positions, normals, colours, UVs and triangle
// lists per submesh. A dynamic mesh is rewritten every frame (skid marks, trails); the renderer
// re-uploads it when its version changes, only the rewritten vertices when it was told which.
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Mesh : public Object {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : Object(std::move(name)) {}

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    // Triangles as vertex indices, three per triangle, one list per submesh (material slot).
    std::vector<std::vector<std::uint32_t>> submeshes{{}};
    bool dynamic = false;

    std::vector<std::uint32_t>& triangles() { return submeshes[0]; }
    const std::vector<std::uint32_t>& triangles() const { return submeshes[0]; }
    int subMeshCount() const { return static_cast<int>(submeshes.size()); }
    void SetSubMeshCount(int n) { submeshes.resize(static_cast<size_t>(n < 1 ? 1 : n)); }
    int vertexCount() const { return static_cast<int>(vertices.size()); }
    // Triangle count over all submeshes.
    int triangleCount() const;

    void Clear();
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // The bounds, recalculated first when the arrays changed (MarkChanged) since the last time.
    const Bounds& UpdatedBounds() {
        if (boundsVersion_ != version_) RecalculateBounds();
        return bounds_;
    }
    // Bumped by every change the renderer must upload; call after editing the arrays.
    void MarkChanged();
    // Vertices start .. start + count - 1 were rewritten in place (any of their positions,
    // normals, colours, UVs), with the vertex count and the triangles as they were: the renderer
    // uploads that range alone. Counts as a change (the version moves).
    void MarkVerticesChanged(int start, int count);
    std::uint64_t version() const { return version_; }
    // The vertices rewritten in place since `version` (a version this mesh had), as the range
    // [start, end); false when something else changed since then and the whole mesh is new.
    bool ChangedVerticesSince(std::uint64_t version, int& start, int& end) const;

    // A coarser stand-in (fewer sides to a round shape) the renderer may draw where the mesh shows
    // only a few pixels high, made on first use; none once the mesh has changed since.
    void SetFarDetail(std::function<std::shared_ptr<Mesh>()> make);
    Mesh* FarDetail();

private:
    struct VertexEdit {
        std::uint64_t version;
        int start, end;
    };
    // A consumer further behind than this many edits uploads everything.
    static constexpr size_t kKeptEdits = 64;
    Bounds bounds_;
    std::uint64_t version_ = 1;
    std::uint64_t boundsVersion_ = 0;
    // In-place edits since the last whole change (at wholeVersion_), oldest first.
    std::vector<VertexEdit> edits_;
    std::uint64_t wholeVersion_ = 1;
    std::function<std::shared_ptr<Mesh>()> makeFarDetail_;
    std::shared_ptr<Mesh> farDetail_;
    std::uint64_t farDetailVersion_ = 0;
};

}  // namespace engine
