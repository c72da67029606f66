#pragma once
// A ribbon built from pairs of left and right points, its V coordinate running with the length.
#include "content/mesh/MeshEditor.h"

class ContinuousMeshEditor {
public:
    MeshEditor meshEditor{true};
    // Length of one UV repeat along the ribbon.
    float width = 1;

    void Add(engine::Vector3 left, engine::Vector3 right, bool uvReverse = false);
    // Repeats the section's first pair, closing a loop; nothing when the section is empty.
    void Bridge();
    void EndSection();
    void Clear();
    float uvV() const { return _UVv; }

private:
    bool _first = true;
    float _UVv = 0;
    engine::Vector3 _beginVector[2];
    engine::Vector3 _beforeVector[2];
};
