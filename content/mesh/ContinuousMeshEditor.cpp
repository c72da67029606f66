/*
 * Lays down left and right points as a strip, leaving the quads to the automatic mode of the mesh
 * editor. Ending a section resets both the running V and that strip counter, so separate ribbons
 * can share one mesh.
 */
#include "content/mesh/ContinuousMeshEditor.h"

void ContinuousMeshEditor::Add(engine::Vector3 left, engine::Vector3 right, bool uvReverse) {
    if (_first) {
        _first = false;
        _beginVector[0] = left;
        _beginVector[1] = right;
    } else {
        // Only the left edge is measured: with width 2, a left step of 3 adds 1.5 to V. The width
        // must not be zero.
        _UVv += engine::Vector3::Distance(_beforeVector[0], left) / width;
    }
    meshEditor.AddVertices(left);
    meshEditor.AddVertices(right);
    meshEditor.AddUV(engine::Vector2(uvReverse ? 1.f : 0.f, _UVv));
    meshEditor.AddUV(engine::Vector2(uvReverse ? 0.f : 1.f, _UVv));
    _beforeVector[0] = left;
    _beforeVector[1] = right;
}

void ContinuousMeshEditor::Bridge() {
    if (_first) return;
    Add(_beginVector[0], _beginVector[1]);
}

void ContinuousMeshEditor::EndSection() {
    _UVv = 0;
    _first = true;
    _beginVector[0] = _beginVector[1] = _beforeVector[0] = _beforeVector[1] = engine::Vector3::zero();
    meshEditor.ResetAutoMakeTriangles();
}

void ContinuousMeshEditor::Clear() {
    EndSection();
    meshEditor.Clear();
}
