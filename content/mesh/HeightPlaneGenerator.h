#pragma once
// A vertical strip of fixed height along a run of points (walls, fences, barriers): each point
// adds itself and the point `height` above it, and every further pair one quad.
#include "content/mesh/MeshEditor.h"
#include "foundation/floatMinMax.h"

class HeightPlaneGenerator {
public:
    floatMinMax widthUVRatio{1, 1};
    float height = 1;
    floatMinMax heightUV{0, 1};

    explicit HeightPlaneGenerator(bool flipTriangles = false);

    void AddVertices(engine::Vector3 v);
    void Clear();
    std::shared_ptr<engine::Mesh> BuildMesh() const { return _meshEditor.BuildMesh(); }
    MeshEditor& meshEditor() { return _meshEditor; }
    float distanceUV() const { return _distanceUV; }

private:
    MeshEditor _meshEditor{true};
    bool _first = true;
    engine::Vector3 _before;
    float _distanceUV = 0;
};
