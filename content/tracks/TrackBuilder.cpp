/*
 * Turns a track definition into the geometry of a closed circuit: ground and wall meshes, road
 * lines, triggers, start pose and bounds. Build samples the centreline twice, at dense sections
 * for the meshes and at wider spaced lines for the race data, both through one helper so they
 * agree in shape. Surfaces, walls and triggers are then derived from those samples, and the checks
 * at the end run on the finished result. Problems are logged and collected in the geometry, and
 * building goes on after them unless the centreline is too short.
 */
#include "content/tracks/TrackBuilder.h"
#include "content/mesh/HeightPlaneGenerator.h"
#include "content/mesh/MeshEditor.h"
#include "content/tracks/TrackCentreline.h"
#include "content/tracks/TrackLayers.h"
#include "foundation/Vector3Tool.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kDeg = 0.017453292f;

bool IsLeftZ(Vector3 p, Vector3 a, Vector3 b) { return Vector3Tool::IsLeftZ(p, a, b); }
bool InTriangleZ(Vector3 p, Vector3 a, Vector3 b, Vector3 c) { return Vector3Tool::InTriangleZ(p, a, b, c); }

// Metres from the start line, wrapped into -L/2..L/2.
float Around(float s, float length) {
    // On a 1000 m track 990 becomes -10, so places shortly behind the start line come out
    // negative, which the grid widening relies on.
    s = std::fmod(s, length);
    if (s > length / 2) s -= length;
    if (s < -length / 2) s += length;
    return s;
}

// The start of a zone belongs to it and the end does not, so adjoining zones do not overlap. On a
// 1000 m track a zone from 950 to 1050 folds to 950 and 50 and is read as wrapping over the start
// line. Ends that fold to the same value mark nothing.
bool InZone(const TrackDefinition::Zone& z, float s, float length) {
    float a = std::fmod(z.from, length), b = std::fmod(z.to, length);
    if (a < 0) a += length;
    if (b < 0) b += length;
    return a <= b ? (s >= a && s < b) : (s >= a || s < b);
}

}  // namespace

// Returns the first match or null. The pointer goes into the pieces vector, so it is lost once
// that vector grows or the geometry goes away.
const TrackGeometry::Piece* TrackGeometry::FindPiece(const std::string& pieceName) const {
    for (const auto& p : pieces)
        if (p.name == pieceName) return &p;
    return nullptr;
}

// Tests p against the quad between each section and the next, split into two triangles along one
// diagonal, with both edges drawn in by margin along the section. The last section pairs with the
// first to close the ring.
bool TrackGeometry::OnRoad(Vector3 p, float margin) const {
    const size_t n = sections.size();
    for (size_t j = 0; j < n; ++j) {
        const Section& a = sections[j];
        const Section& b = sections[(j + 1) % n];
        auto inset = [&](const Section& s, bool left) {
            Vector3 across = (s.right - s.left).normalized();
            return left ? s.left + across * margin : s.right - across * margin;
        };
        Vector3 al = inset(a, true), ar = inset(a, false), bl = inset(b, true), br = inset(b, false);
        if (InTriangleZ(p, al, ar, br) || InTriangleZ(p, al, br, bl)) return true;
    }
    return false;
}

// Rows of three, with x to the right of the start line's centre and z along the track, negative
// behind the line. Odd rows shift 2 m right to stagger them: index 4 is row 1, column 1, so side
// is -6 + 4 + 2 = 0 and forward is -9 - 5 - 2 = -16.
Vector3 TrackBuilder::GridSlotOffset(int index) {
    int row = index / 3, column = index % 3;
    float forward = -9.0f - 5.0f * static_cast<float>(row) - 2.0f * static_cast<float>(column);
    float side = -6.0f + 4.0f * static_cast<float>(column) + (row % 2 == 1 ? 2.0f : 0.0f);
    return {side, 0, forward};
}

TrackGeometry TrackBuilder::Build(const TrackDefinition& def) {
    TrackGeometry g;
    g.name = def.name;
    auto problem = [&](std::string text) {
        engine::Debug::LogError(fmt::format("[Track] {}: {}", def.name, text));
        g.problems.push_back(std::move(text));
    };
    TrackCentreline cl(def);
    const float L = cl.length();
    // The one problem that ends the build: the result then holds a name and a problem, but no
    // lines or sections.
    if (def.points.size() < 4 || L < 100) {
        problem("the centreline is too short to race on");
        return g;
    }
    g.length = L;
    // The wanted spacing is adjusted so a whole number of lines fills the lap and the ring closes
    // evenly. For 1003 m at 12 m wanted, N is 84 and the spacing 11.94 m; sub is then 4, which
    // keeps sections at most 3 m apart, so M is 336 and ds 2.985 m.
    const int N = std::max(4, static_cast<int>(std::lround(L / def.lineSpacing)));
    const float spacing = L / static_cast<float>(N);
    g.lineSpacing = spacing;
    if (spacing < 10 || spacing > 15) problem(fmt::format("line spacing {:.2f} m outside 10..15 m", spacing));
    const int sub = std::max(1, static_cast<int>(std::ceil(spacing / 3.0f)));
    const int M = N * sub;
    const float ds = L / static_cast<float>(M);
    g.sectionsPerLine = sub;

    // Cross-sections, with the kerb flags of each side. The surface strip is laid half a step off
    // the lines, so no line (where lanes start and bikes respawn) falls on a seam of the meshes.
    std::vector<bool> kerbLeft(static_cast<size_t>(M)), kerbRight(static_cast<size_t>(M));
    // 57.29578 / radius is the turn in degrees per metre of an arc, so a kerbRadius of 60 gives a
    // threshold of about 0.95. Without a radius the threshold is too high to reach in practice and
    // no kerbs appear.
    const float kerbCurvature = def.kerbRadius > 0 ? 57.29578f / def.kerbRadius : 1e9f;
    auto cross = [&](float s, float* curvature) {
        TrackCentreline::Sample c = cl.At(def.startDistance + s);
        float around = Around(s, L);
        // The grid stretch behind the start line is kept at least `startWidth` wide, blended in
        // behind it and narrowed back to the track's own width at the line, so that line 0 (where
        // the road's half width is measured) has the road's typical width.
        float blend = 0;
        if (around >= -GRID_LENGTH && around <= -GRID_TAPER) {
            blend = 1;
        } else if (around > -GRID_TAPER && around <= 0) {
            blend = -around / GRID_TAPER;
        } else if (around < -GRID_LENGTH) {
            // Behind the grid stretch the extra width fades out over 25 m.
            blend = std::max(0.0f, 1 - (-GRID_LENGTH - around) / 25.0f);
        }
        // Widening works on the difference, so a road already wider than startWidth stays as it
        // is. A 10 m road with a startWidth of 14 is 12 m wide at blend 0.5.
        float w = c.width + (std::max(c.width, def.startWidth) - c.width) * blend;
        float hw = w * 0.5f;
        float cb = std::cos(c.bank * kDeg), sb = std::sin(c.bank * kDeg);
        TrackGeometry::Section sec;
        sec.s = s;
        sec.centre = c.position;
        sec.forward = c.forward;
        // Banking turns the half width about the centre: the level reach shrinks to hw * cb, while
        // a positive bank adds hw * sb to the left edge's height and takes it from the right's.
        sec.left = c.position - c.right * (hw * cb) + Vector3(0, hw * sb, 0);
        sec.right = c.position + c.right * (hw * cb) - Vector3(0, hw * sb, 0);
        // The walls stand beyond kerb and run-off at the height of their own road edge, so the
        // ground outside the road stays level across even where the road is banked.
        float out = hw * cb + def.kerbWidth + def.runoff;
        sec.leftWall = c.position - c.right * out;
        sec.leftWall.y = sec.left.y;
        sec.rightWall = c.position + c.right * out;
        sec.rightWall.y = sec.right.y;
        if (curvature) *curvature = c.curvature;
        return sec;
    };
    g.sections.resize(static_cast<size_t>(M));
    for (int j = 0; j < M; ++j) {
        float curvature = 0;
        g.sections[static_cast<size_t>(j)] = cross((static_cast<float>(j) + 0.5f) * ds, &curvature);
        // The sign of the curvature picks the side, so before tidying a section has a kerb on one
        // side at most.
        kerbRight[static_cast<size_t>(j)] = curvature > kerbCurvature;
        kerbLeft[static_cast<size_t>(j)] = curvature < -kerbCurvature;
    }
    for (int i = 0; i < N; ++i) g.lines.push_back(cross(static_cast<float>(i) * spacing, nullptr));
    // Kerbs: drop specks, then run each kerb a little before and after its corner.
    auto tidy = [&](std::vector<bool>& f) {
        // Each step reads one copy and writes another, so a dropped or added flag cannot affect
        // its neighbours in the same pass. Flags at 10 to 12 grow to 8 to 14, while a lone flag at
        // 20 vanishes. Indices wrap, so a kerb may run over the start.
        std::vector<bool> t = f;
        for (int j = 0; j < M; ++j) {
            auto at = [&](int k) { return static_cast<bool>(f[static_cast<size_t>(((k % M) + M) % M)]); };
            if (at(j) && !at(j - 1) && !at(j + 1)) t[static_cast<size_t>(j)] = false;
        }
        std::vector<bool> grown = t;
        for (int j = 0; j < M; ++j)
            if (t[static_cast<size_t>(j)])
                for (int k = -2; k <= 2; ++k) grown[static_cast<size_t>(((j + k) % M + M) % M)] = true;
        f = grown;
    };
    tidy(kerbLeft);
    tidy(kerbRight);

    // Surfaces, one mesh per ground layer.
    std::map<int, MeshEditor> ground;
    // Every call gives both pairs left to right as seen along the track; swapping them would flip
    // the face. n is read before adding because the polygon's indices count from the vertices
    // already in that layer's mesh.
    auto quad = [&](int layer, Vector3 a0, Vector3 a1, Vector3 b0, Vector3 b1, float v0, float v1) {
        MeshEditor& m = ground[layer];
        int n = m.vertexCount();
        m.AddVertices(a0);
        m.AddVertices(a1);
        m.AddVertices(b0);
        m.AddVertices(b1);
        m.AddUV({{0, v0}, {1, v0}, {0, v1}, {1, v1}});
        m.MakePoly(n, n + 1, n + 2, n + 3, false);
    };
    // Zones are tried in order and the last match wins. A zone for "both" covers the two sides but
    // leaves the road alone.
    auto surface = [&](float s, const char* side, int fallback) {
        int layer = fallback;
        for (const auto& z : def.zones) {
            if (!InZone(z, s, L)) continue;
            if (z.where == side || (z.where == "both" && std::string(side) != "road")) layer = z.layer;
        }
        return layer;
    };
    for (int j = 0; j < M; ++j) {
        const auto& a = g.sections[static_cast<size_t>(j)];
        const auto& b = g.sections[static_cast<size_t>((j + 1) % M)];
        // Sections lie at half steps, so the middle of strip j is at (j + 1) * ds.
        float sMid = (static_cast<float>(j) + 1.0f) * ds;
        // The texture repeats every 4 m along the track. The last strip ends at section 0, whose s
        // is near zero, so L is added to keep v rising instead of squeezing the whole lap's
        // texture backwards into one strip.
        float v0 = a.s / 4, v1 = (j + 1 == M ? L + b.s : b.s) / 4;
        // The road in two halves, so a banked stretch keeps its centre exact.
        int roadLayer = surface(sMid, "road", TrackLayers::Normal);
        quad(roadLayer, a.left, a.centre, b.left, b.centre, v0, v1);
        quad(roadLayer, a.centre, a.right, b.centre, b.right, v0, v1);
        // Left side: kerb band then run-off out to the wall (outer points first, so faces point up).
        auto band = [&](const TrackGeometry::Section& s, bool left) {
            Vector3 edge = left ? s.left : s.right;
            Vector3 across = (s.right - s.left);
            across.y = 0;
            across = across.normalized();
            Vector3 k = left ? edge - across * def.kerbWidth : edge + across * def.kerbWidth;
            k.y = edge.y;
            return k;
        };
        Vector3 akl = band(a, true), bkl = band(b, true), akr = band(a, false), bkr = band(b, false);
        int runLeft = surface(sMid, "left", def.runoffLayer);
        int runRight = surface(sMid, "right", def.runoffLayer);
        // Where there is no kerb its band takes the run-off's surface, so the ground has no gap
        // beside the road.
        quad(kerbLeft[static_cast<size_t>(j)] ? TrackLayers::Curb : runLeft, akl, a.left, bkl, b.left, v0, v1);
        quad(runLeft, a.leftWall, akl, b.leftWall, bkl, v0, v1);
        quad(kerbRight[static_cast<size_t>(j)] ? TrackLayers::Curb : runRight, a.right, akr, b.right, bkr, v0, v1);
        quad(runRight, akr, a.rightWall, bkr, b.rightWall, v0, v1);
    }
    for (auto& [layer, editor] : ground) {
        std::string pieceName = layer == TrackLayers::Normal ? "Road"
                                : layer == TrackLayers::Curb ? "Kerbs"
                                                             : std::string("Ground ") + TrackLayers::SurfaceName(layer);
        g.pieces.push_back({pieceName, layer, editor.BuildMesh()});
    }
    // Walls: one continuous strip along each side, closed at the start, facing the road. On the
    // raised side of a banked stretch the road edge is a ramp onto the flat run-off: a bike that
    // runs off there leaves it climbing at the bank's slope, so the wall stands taller by what that
    // climb gains over the run-off, with room to spare.
    for (int side = 0; side < 2; ++side) {
        HeightPlaneGenerator wall(side == 0);
        wall.heightUV = {0, 1};
        for (int j = 0; j <= M; ++j) {
            const auto& sec = g.sections[static_cast<size_t>(j % M)];
            const Vector3 edge = side == 0 ? sec.left : sec.right;
            const float across = Vector3::Distance(Vector3(edge.x, 0, edge.z), Vector3(sec.centre.x, 0, sec.centre.z));
            // Only a road edge above the centre gives a slope. An edge 1 m up and 5 m out gives
            // 0.2, which over 10 m of kerb and run-off is a 2 m climb before the factor and the
            // extra half metre.
            const float slope = across > 0.01f ? std::max(0.0f, edge.y - sec.centre.y) / across : 0.0f;
            const float climb = slope > 0 ? (def.kerbWidth + def.runoff) * slope * BANK_WALL_CLIMB_FACTOR + 0.5f : 0.0f;
            // The added 0.5 makes up for the base being sunk by the same amount below.
            wall.height = def.wallHeight + 0.5f + climb;
            Vector3 base = side == 0 ? sec.leftWall : sec.rightWall;
            base.y -= 0.5f;  // reach a little below the run-off so nothing slips under
            wall.AddVertices(base);
        }
        g.pieces.push_back({side == 0 ? "Wall Left" : "Wall Right", TrackLayers::RoadLimit, wall.BuildMesh()});
    }

    // Lines and the generator's meshes.
    g.roadDataMesh = std::make_shared<engine::Mesh>("Road Lines");
    g.drivingPointsMesh = std::make_shared<engine::Mesh>("Driving Points");
    for (int i = 0; i < N; ++i) {
        const auto& sec = g.lines[static_cast<size_t>(i)];
        // Vertex 2i is the left edge of line i and 2i + 1 the right; the triangle indices below
        // depend on this order.
        g.roadDataMesh->vertices.push_back(sec.left);
        g.roadDataMesh->vertices.push_back(sec.right);
        Vector3 across = (sec.right - sec.left) * 0.5f;
        // across is already half the road, so the two points lie midway between centre and edge: 3
        // m to each side on a 12 m road.
        g.drivingPointsMesh->vertices.push_back(sec.centre - across * 0.5f);
        g.drivingPointsMesh->vertices.push_back(sec.centre + across * 0.5f);
    }
    for (int i = 0; i < N; ++i) {
        uint32_t a = static_cast<uint32_t>(2 * i), b = static_cast<uint32_t>(2 * ((i + 1) % N));
        g.roadDataMesh->triangles().insert(g.roadDataMesh->triangles().end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    g.roadDataMesh->RecalculateNormals();
    g.roadDataMesh->RecalculateBounds();

    // Start pose and finish trigger, exactly on line 0.
    const auto& s0 = g.lines[0];
    g.startPosition = s0.centre;
    g.startRotation = Quaternion::LookRotation(s0.forward);
    auto lineBox = [&](int line, std::string boxName, std::string tag, int layer, float depth) {
        const auto& sec = g.lines[static_cast<size_t>(line)];
        Vector3 lw = sec.leftWall, rw = sec.rightWall;
        // Heights are dropped so the box's width is the level distance between the walls, plus 1 m
        // beyond each.
        lw.y = rw.y = 0;
        float across = Vector3::Distance(lw, rw) + 2;
        TrackGeometry::Box box;
        box.name = std::move(boxName);
        box.tag = std::move(tag);
        box.layer = layer;
        box.centre = sec.centre + Vector3(0, FINISH_HEIGHT * 0.5f - 1, 0);
        box.rotation = Quaternion::LookRotation(sec.forward);
        box.size = {across, FINISH_HEIGHT, depth};
        return box;
    };
    g.triggers.push_back(lineBox(0, "Finish Line", "Finish Line", TrackLayers::FinishLine, FINISH_DEPTH));
    if (def.tutorial.enabled) {
        g.tutorialMapTypes = def.tutorial.mapTypes;
        if (def.tutorial.finishLine < 1 || def.tutorial.finishLine >= N) {
            problem(fmt::format("tutorial finish line {} not on the track's {} lines", def.tutorial.finishLine, N));
        } else {
            g.tutorialTriggers.push_back(lineBox(def.tutorial.finishLine, "Tutorial Finish Line", "Untagged",
                                                 TrackLayers::TutorialFinish, FINISH_DEPTH));
        }
        if (def.tutorial.brakeLine < 1 || def.tutorial.brakeLine >= N)
            problem(fmt::format("tutorial brake line {} not on the track", def.tutorial.brakeLine));
        else
            g.tutorialTriggers.push_back(lineBox(def.tutorial.brakeLine, "Tut Brake", "Tut Brake", 0, 1.0f));
    }

    // Checks: the ring's lines never cross, the walls never fold, and the grid has its straight.
    for (int i = 0; i < N; ++i) {
        const auto& a = g.lines[static_cast<size_t>(i)];
        const auto& b = g.lines[static_cast<size_t>((i + 1) % N)];
        // The next line must lie wholly on one side of this one, and this one wholly on the other
        // side of the next. Testing both ways catches a crossing that one test alone would miss.
        if (!IsLeftZ(b.left, a.left, a.right) || !IsLeftZ(b.right, a.left, a.right) ||
            IsLeftZ(a.left, b.left, b.right) || IsLeftZ(a.right, b.left, b.right))
            problem(fmt::format("lines {} and {} cross", i, (i + 1) % N));
    }
    for (int j = 0; j < M; ++j) {
        const auto& a = g.sections[static_cast<size_t>(j)];
        const auto& b = g.sections[static_cast<size_t>((j + 1) % M)];
        // From one section to the next each wall must advance along the track's heading. On the
        // inside of a corner tighter than the wall's offset it runs backwards instead. The first
        // fold ends the loop, as one bad corner would otherwise report many sections.
        if (Vector3::Dot(b.leftWall - a.leftWall, a.forward) <= 0 || Vector3::Dot(b.rightWall - a.rightWall, a.forward) <= 0) {
            problem(fmt::format("a wall folds {:.0f} m after the start (corner too tight for the run-off)", a.s));
            break;
        }
    }
    Vector3 behind = cl.At(def.startDistance - GRID_LENGTH).forward;
    if (Vector3::Angle(behind, s0.forward) > 3) problem("the grid stretch behind the start line is not straight");
    for (int k = 0; k < GRID_CHECK_SLOTS; ++k) {
        Vector3 o = GridSlotOffset(k);
        // A quarter turn of the heading in the ground plane: forward (0,0,1) gives right (1,0,0),
        // matching the sense of GridSlotOffset's x.
        Vector3 right(s0.forward.z, 0, -s0.forward.x);
        Vector3 p = s0.centre + right * o.x + s0.forward * o.z;
        if (!g.OnRoad(p, 0.75f)) problem(fmt::format("grid slot {} is off the road", k));
    }

    // Seeded with a point on the track so the world origin is not drawn in. The wall feet are the
    // outermost ground points; the height of the walls is not counted.
    g.bounds = engine::Bounds(s0.centre, Vector3::zero());
    for (const auto& sec : g.sections) {
        g.bounds.Encapsulate(sec.leftWall);
        g.bounds.Encapsulate(sec.rightWall);
    }
    return g;
}
