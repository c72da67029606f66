/*
 * Turns a run of base points into an upright strip by adding bottom and top vertices in pairs,
 * which the automatic mode of the mesh editor joins.
 */
#include "content/mesh/HeightPlaneGenerator.h"

#include <cmath>

HeightPlaneGenerator::HeightPlaneGenerator(bool flipTriangles) { _meshEditor.flipTriangles = flipTriangles; }

void HeightPlaneGenerator::AddVertices(engine::Vector3 v) {
    engine::Vector3 top = v + engine::Vector3(0, height, 0);
    _meshEditor.AddVertices(v);
    _meshEditor.AddVertices(top);
    if (_first) {
        _first = false;
    } else {
        float d = engine::Vector3::Distance(_before, top);
        // U runs backwards unless the triangles are flipped.
        _distanceUV += _meshEditor.flipTriangles ? d : -d;
    }
    // Ties U to the V scale, so height must not be zero. With height 2, V from 0 to 1 and a ratio
    // of 1, k is 0.5 and 3 units of distance change U by 1.5.
    float k = std::fabs(heightUV.max - heightUV.min) / height * widthUVRatio.random();
    _meshEditor.AddUV(engine::Vector2(k * _distanceUV, heightUV.min));
    _meshEditor.AddUV(engine::Vector2(k * _distanceUV, heightUV.max));
    _before = top;
}

void HeightPlaneGenerator::Clear() {
    _meshEditor.Clear();
    _distanceUV = 0;
    _first = true;
}
