#pragma once
// A cross-section profile (kerb, fence, wall) swept along a path, with a flat shadow ribbon under it.
// Profile points give the sideways offset (signed length of x and z, negative for x < 0) and the height.
#include "content/mesh/ContinuousMeshEditor.h"

#include <vector>

class ContinuousHeightModelMeshEditor {
public:
    MeshEditor meshEditor;
    ContinuousMeshEditor shadowMeshEditor;
    bool shadow = true;
    float shadowPadding = 1;

    ContinuousHeightModelMeshEditor() = default;
    ContinuousHeightModelMeshEditor(const std::vector<engine::Vector3>& outBases,
                                    const std::vector<engine::Vector3>& inBases, bool flipTriangles);

    void SetOutBases(const std::vector<engine::Vector3>& bases);
    void SetInBases(const std::vector<engine::Vector3>& bases);
    const std::vector<engine::Vector3>& outBases() const { return _outBases; }
    const std::vector<engine::Vector3>& inBases() const { return _inBases; }
    void SetFlipTriangles(bool flip) {
        _flipTriangles = flip;
        _reverseFlipTriangles = !flip;
    }
    bool flipTriangles() const { return _flipTriangles; }

    void Add(engine::Vector3 position, engine::Vector3 right);
    void Bridge();
    void FirstCap() {}
    void LastCap();
    void EndSection();
    void Clear();
    bool Error() const;

    float height() const { return _height; }
    float shadowWidth() const { return _shadowWidth; }
    const std::vector<float>& uvVs() const { return _UVvs; }

private:
    static std::vector<float> SideDistances(const std::vector<engine::Vector3>& bases);
    void UpdateShadowWidth();

    std::vector<engine::Vector3> _outBases, _inBases;
    std::vector<float> _outBasesXZLength, _inBasesXZLength;
    bool _flipTriangles = false;
    bool _reverseFlipTriangles = true;
    bool _first = true;
    float _height = 0;
    float _UVu = 0;
    std::vector<float> _UVvs;
    engine::Vector3 _beginVector[2];  // first position and right of the section
    engine::Vector3 _beforeVector;    // previous position
    float _shadowWidth = 0;
    float _shadowHalfWidth = 0;
};
