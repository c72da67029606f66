/*
 * Sweeps two matching profiles along a path and collects the result as vertices, UVs and quads.
 * The setters turn profile points into side offsets and V values; each Add then stamps both
 * profiles at a path point and joins the inner one to the previous stamp. Profiles must therefore
 * be set before the first Add, and EndSection must separate runs that should not be joined.
 */
#include "content/mesh/ContinuousHeightModelMeshEditor.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

ContinuousHeightModelMeshEditor::ContinuousHeightModelMeshEditor(const std::vector<Vector3>& outBases,
                                                                 const std::vector<Vector3>& inBases,
                                                                 bool flipTriangles) {
    SetOutBases(outBases);
    SetInBases(inBases);
    SetFlipTriangles(flipTriangles);
}

// Height is ignored and the sign comes from x alone, so a point with x = -3 and z = 4 gives -5.
std::vector<float> ContinuousHeightModelMeshEditor::SideDistances(const std::vector<Vector3>& bases) {
    std::vector<float> out;
    out.reserve(bases.size());
    for (const Vector3& p : bases) {
        float s = std::sqrt(p.x * p.x + p.z * p.z);
        out.push_back(p.x < 0 ? -s : s);
    }
    return out;
}

void ContinuousHeightModelMeshEditor::SetOutBases(const std::vector<Vector3>& bases) {
    _outBases = bases;
    _outBasesXZLength = SideDistances(bases);
    UpdateShadowWidth();
}

void ContinuousHeightModelMeshEditor::SetInBases(const std::vector<Vector3>& bases) {
    _inBases = bases;
    _inBasesXZLength = SideDistances(bases);
    std::vector<float> along(bases.size(), 0.0f);
    for (size_t i = 1; i < bases.size(); ++i) along[i] = along[i - 1] + Vector3::Distance(bases[i - 1], bases[i]);
    // This is the length along the inner profile, not its vertical extent: points at distances 0,
    // 1 and 4 give 4 and V values 0, 0.25 and 1. Zero length leaves V at 0 instead of dividing by
    // zero.
    _height = bases.empty() ? 0 : along.back();
    _UVvs.assign(bases.size(), 0.0f);
    for (size_t i = 0; i < bases.size(); ++i) _UVvs[i] = _height > 0 ? along[i] / _height : 0;
    UpdateShadowWidth();
}

void ContinuousHeightModelMeshEditor::UpdateShadowWidth() {
    // While the profiles are replaced one after the other their counts can differ, and the loop
    // below indexes both with the same i.
    if (_inBases.size() != _outBases.size()) return;
    float widest = 0;
    for (size_t i = 0; i < _inBases.size(); ++i)
        widest = std::max(widest, std::fabs(_inBasesXZLength[i] - _outBasesXZLength[i]));
    _shadowWidth = std::max(_shadowWidth, widest) + shadowPadding;
    _shadowHalfWidth = _shadowWidth * 0.5f;
}

bool ContinuousHeightModelMeshEditor::Error() const {
    return _inBases.size() < 2 || _outBases.size() < 2 || _inBases.size() != _outBases.size();
}

// An unusable profile pair makes this a silent no-op. Offsets are multiplied by right as given, so
// it must have unit length for the profile to keep its width.
void ContinuousHeightModelMeshEditor::Add(Vector3 position, Vector3 right) {
    if (Error()) return;
    const int p = static_cast<int>(_inBases.size());
    if (_first) {
        _UVu = 0;
        _beginVector[0] = position;
        _beginVector[1] = right;
    } else {
        // Dividing by the profile length gives U the same scale as V: with a length of 2, a step
        // of 3 adds 1.5.
        _UVu += _height > 0 ? Vector3::Distance(_beforeVector, position) / _height : 0;
    }
    int base = meshEditor.vertexCount();
    for (int i = 0; i < p; ++i) {
        float s = _inBasesXZLength[static_cast<size_t>(i)];
        meshEditor.AddVertices(Vector3(position.x + right.x * s, _inBases[static_cast<size_t>(i)].y, position.z + right.z * s));
        meshEditor.AddUV(engine::Vector2(_UVu, _UVvs[static_cast<size_t>(i)]));
    }
    // The outer points reuse the inner V values by index, which is why Error demands equal counts.
    for (int i = 0; i < p; ++i) {
        float s = _outBasesXZLength[static_cast<size_t>(i)];
        meshEditor.AddVertices(Vector3(position.x + right.x * s, _outBases[static_cast<size_t>(i)].y, position.z + right.z * s));
        meshEditor.AddUV(engine::Vector2(_UVu, _UVvs[static_cast<size_t>(i)]));
    }
    if (shadow) {
        Vector3 h = right * _shadowHalfWidth;
        Vector3 l = position - h, r = position + h;
        l.y = r.y = 0.1f;
        shadowMeshEditor.Add(l, r);
    }
    if (!_first) {
        // Each stamp adds 2 * p vertices, inner ones first. With p = 3 and base = 6, prev is 0 and
        // the first quad uses 0, 1, 6 and 7.
        int prev = base - 2 * p;
        for (int j = 0; j + 1 < p; ++j) meshEditor.MakePoly(prev + j, prev + j + 1, base + j, base + j + 1, _reverseFlipTriangles);
    }
    _first = false;
    _beforeVector = position;
}

// Stamps the starting point again with new vertices, so U runs on across the seam instead of
// jumping back to 0.
void ContinuousHeightModelMeshEditor::Bridge() {
    if (_first) return;
    Add(_beginVector[0], _beginVector[1]);
    if (shadow) shadowMeshEditor.Bridge();
}

void ContinuousHeightModelMeshEditor::LastCap() {
    if (!_first) EndSection();
}

// Finished geometry stays in both meshes; only the running state is reset, so the next Add starts
// a detached piece.
void ContinuousHeightModelMeshEditor::EndSection() {
    _first = true;
    _UVu = 0;
    _beginVector[0] = _beginVector[1] = _beforeVector = Vector3::zero();
    shadowMeshEditor.EndSection();
}

void ContinuousHeightModelMeshEditor::Clear() {
    EndSection();
    meshEditor.Clear();
    shadowMeshEditor.Clear();
}
