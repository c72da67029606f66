#pragma once
// Known road shapes for the track-model tests: centrelines and the road and lane meshes the
// generator reads (one vertex pair per line: left, right).
#include "engine/Engine.h"
#include "engine/render/Mesh.h"
#include "race/RoadData.h"

#include <cmath>
#include <memory>
#include <vector>

namespace roadshapes {

using engine::Vector3;

// Heading in degrees: 0 = +z, positive turns right (towards +x).
inline Vector3 Heading(float deg) {
    float r = deg * 0.017453292f;
    return {std::sin(r), 0, std::cos(r)};
}
inline Vector3 RightOf(Vector3 f) { return Vector3(f.z, 0, -f.x).normalized(); }

struct Piece {
    int lines;
    float degPerLine;
};

// An open path of lines `spacing` apart: each piece turns by degPerLine per line.
inline std::vector<Vector3> Path(const std::vector<Piece>& pieces, float spacing = 10) {
    std::vector<Vector3> pts;
    Vector3 p;
    float h = 0;
    for (const Piece& pc : pieces)
        for (int i = 0; i < pc.lines; ++i) {
            pts.push_back(p);
            p += Heading(h) * spacing;
            h += pc.degPerLine;
        }
    return pts;
}

// A circle of n lines; clockwise seen from above is a right-hand ring.
inline std::vector<Vector3> Circle(float radius, int n, bool clockwise = true) {
    std::vector<Vector3> pts;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n) * (clockwise ? 1.f : -1.f);
        pts.push_back({radius * std::sin(a), 0, radius * std::cos(a)});
    }
    return pts;
}

inline Vector3 Tangent(const std::vector<Vector3>& c, size_t i, bool closed) {
    size_t n = c.size();
    size_t a = i == 0 ? (closed ? n - 1 : 0) : i - 1;
    size_t b = i + 1 == n ? (closed ? 0 : n - 1) : i + 1;
    return (c[b] - c[a]).normalized();
}

inline std::shared_ptr<engine::Mesh> PairMesh(const std::vector<Vector3>& c, float halfWidth, bool closed) {
    auto m = std::make_shared<engine::Mesh>("road");
    for (size_t i = 0; i < c.size(); ++i) {
        Vector3 r = RightOf(Tangent(c, i, closed));
        m->vertices.push_back(c[i] - r * halfWidth);
        m->vertices.push_back(c[i] + r * halfWidth);
    }
    return m;
}

// A RoadData on a fresh object, generated from the shape with lanes 3 m either side.
inline RoadData* Generate(const std::vector<Vector3>& centre, bool closed, float width = 12) {
    auto* go = engine::GameObject::Create("Road");
    auto* road = go->AddComponent<RoadData>();
    road->meshFilter = {PairMesh(centre, width * 0.5f, closed), go->transform()};
    road->meshDrivingPoints = {PairMesh(centre, 3, closed), go->transform()};
    road->GenDataNew();
    road->FillLineDirections();
    return road;
}

}  // namespace roadshapes
