/*
 * Models the road as a ring of cross lines, each with two ends and a row of driving points, and
 * answers where a position or a travelled distance falls on it. The generators build the lines
 * from mesh vertices and MeasureSegments stores the distances between them; UpdateDrivingGuide
 * derives driving directions and corner hints. Position look-ups search for the line last passed,
 * while distance look-ups go through Walk. Both kinds leave results in shared scratch members, so
 * calls on one object must not overlap.
 */
#include "race/RoadData.h"
#include "foundation/ScientificText.h"
#include "foundation/Vector3Tool.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

using engine::Vector3;

namespace {

bool IsLeftZ(Vector3 p, Vector3 a, Vector3 b) { return Vector3Tool::IsLeftZ(p, a, b); }

bool IntersectionZ(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, Vector3& vr) {
    return Vector3Tool::IntersectionZ(p1, p2, p3, p4, vr);
}

Vector3 ClosestPointOnLine(Vector3 a, Vector3 b, Vector3 p) {
    // A line whose ends coincide is that one point (no division by its zero length).
    if ((b - a).sqrMagnitude() <= 0) return a;
    return Vector3Tool::ClosestPointOnLine(a, b, p);
}

float AngleSigned(Vector3 from, Vector3 to, Vector3 axis) { return Vector3Tool::AngleSigned(from, to, axis); }

// Unit vector, or zero when shorter than 1e-5.
Vector3 Unit(Vector3 v) {
    float m = v.magnitude();
    return m < 1e-5f ? Vector3::zero() : v / m;
}

std::string FloatText(float f) { return ScientificText::Shortest(f); }

std::string VectorText(Vector3 v) {
    Vector3 c = RoadData::ToCocos(v);
    return FloatText(c.x) + "|" + FloatText(c.y) + "|" + FloatText(c.z) + "\n";
}

}  // namespace

const RoadData::Data RoadData::kEmpty{};

// ---------------------------------------------------------------- text forms

std::string RoadData::Data::Driving::ToString() const {
    return VectorText(point) + VectorText(forwardDirection) + VectorText(rightDirection) +
           VectorText(upDirection) + FloatText(distance) + "\n";
}

std::string RoadData::Data::ToString() const {
    std::string s;
    for (size_t j = 0; j < 3 && j < drivings.size(); ++j) s += drivings[j].ToString();
    return s;
}

Vector3 RoadData::MeshSource::WorldVertex(size_t i) const {
    Vector3 v = mesh->vertices[i];
    return transform ? transform->TransformPoint(v) : v;
}

// ---------------------------------------------------------------- load

void RoadData::Awake() {
    count = static_cast<int>(datas.size());
    lastIndex = count - 1;
    FillLineDirections();
}

// Fills only directions that are still near zero, so stored ones are kept. BuildLineFromEnds
// leaves both at zero, so this has to run on generated lines before GetDrivingForward or the
// widening in DistancePast can use them.
void RoadData::FillLineDirections() {
    count = static_cast<int>(datas.size());
    lastIndex = count - 1;
    for (int i = 0; i < count; ++i) {
        RepairForward(i);
        Data& d = datas[static_cast<size_t>(i)];
        if (d.lineRightDirection.sqrMagnitude() < 1e-10f) d.lineRightDirection = Unit(d.lineRight - d.lineLeft);
    }
}

// Works from the driving points of this line and the next, not from neighbouring directions, so
// lines can be repaired in any order. Coinciding points leave the direction zero.
void RoadData::RepairForward(int i) {
    Data& d = datas[static_cast<size_t>(i)];
    if (d.lineForwardDirection.sqrMagnitude() >= 1e-10f) return;
    // The last line heads for line 0: the ring closes there.
    const Data& n = datas[static_cast<size_t>(Next(i))];
    d.lineForwardDirection = Unit(n.drivings[static_cast<size_t>(Middle(n))].point -
                                  d.drivings[static_cast<size_t>(Middle(d))].point);
}

// ---------------------------------------------------------------- position look-up

bool RoadData::Passed(Vector3 p, int i) const {
    const Data& d = datas[static_cast<size_t>(i)];
    return IsLeftZ(p, d.lineLeft, d.lineRight);
}

int RoadData::FindLine(Vector3 p, int lineIndex) const {
    int start = (lineIndex >= 0 && lineIndex < count) ? lineIndex : 0;
    int i = start;
    if (Passed(p, i)) {
        do {
            i = Next(i);
        } while (i != start && Passed(p, i));
        return Prev(i);
    }
    do {
        i = Prev(i);
        if (Passed(p, i)) return i;
    } while (i != start);
    return start;
}

// Looks back from p along the line's forward direction and crosses that segment with the line,
// which is lengthened at both ends so that a point beside the road can still be measured. The
// distance callers take from the crossing therefore runs along the forward direction and is not
// the shortest one to the line.
bool RoadData::DistancePast(const Data& d, Vector3 p, Vector3& crossing) const {
    Vector3 ext = d.lineRightDirection * CHECK_LINE_DISTANCE;
    Vector3 from = p - d.lineForwardDirection * CHECK_LINE_DISTANCE;
    crossing = Vector3::zero();
    return IntersectionZ(from, p, d.lineLeft - ext, d.lineRight + ext, crossing);
}

// lineIndex is both the hint for FindLine and the result, so keeping it between calls shortens the
// next search. With no lines only the distance is set; the index and direction keep the caller's
// values.
void RoadData::GetData(Vector3 position, int& lineIndex, Vector3& lineForwardDirection, float& distanceFromLine) {
    if (count <= 0) {
        distanceFromLine = 0;
        return;
    }
    position.y = 0;
    _i = FindLine(position, lineIndex);
    lineIndex = _i;
    RepairForward(_i);
    const Data& d = datas[static_cast<size_t>(_i)];
    _data1 = &d;
    lineForwardDirection = d.lineForwardDirection;
    _v1 = position;
    distanceFromLine = DistancePast(d, position, _v2) ? Vector3::Distance(_v2, position) : 0.0f;
}

// Unlike GetData, this changes the caller's position: on a crossing it becomes the offset from the
// crossing point, otherwise it stays the given position with y = 0. A position at x = 8 with the
// crossing at x = 3 comes back as x = 5.
void RoadData::GetDataFlatten(Vector3& position, int& lineIndex, Vector3& lineForwardDirection,
                              float& distanceFromLine) {
    position.y = 0;
    if (count <= 0) {
        distanceFromLine = 0;
        return;
    }
    _i = FindLine(position, lineIndex);
    lineIndex = _i;
    RepairForward(_i);
    const Data& d = datas[static_cast<size_t>(_i)];
    lineForwardDirection = d.lineForwardDirection;
    if (DistancePast(d, position, _v2)) {
        distanceFromLine = Vector3::Distance(_v2, position);
        position = position - _v2;
    } else {
        distanceFromLine = 0;
    }
}

// ---------------------------------------------------------------- lane walks

int RoadData::Lane(const Data& d) const {
    int n = static_cast<int>(d.drivings.size());
    if (drivingIndex < 0) return 0;
    return drivingIndex < n ? drivingIndex : n - 1;
}

void RoadData::Walk(float distance, int start, int& k, float& d) {
    k = (start >= 0 && start < count) ? start : 0;
    d = distance;
    // A ring whose lane has no length would never let the walk end.
    float cycle = 0;
    int steps = 0;
    for (;;) {
        const Data& line = datas[static_cast<size_t>(k)];
        float seg = line.drivings[static_cast<size_t>(Lane(line))].distance;
        if (!(d > seg)) break;
        d -= seg;
        cycle += seg;
        k = Next(k);
        // After a full turn the walk is back at its start line. A distance longer than the ring
        // carries on with fresh counters, while a turn that took nothing off drops the rest.
        if (++steps == count) {
            if (!(cycle > 0)) {
                d = 0;
                break;
            }
            steps = 0;
            cycle = 0;
        }
    }
    const Data& a = datas[static_cast<size_t>(k)];
    const Data& b = datas[static_cast<size_t>(Next(k))];
    _data1 = &a;
    _data2 = &b;
    _driving1 = &a.drivings[static_cast<size_t>(Lane(a))];
    _driving2 = &b.drivings[static_cast<size_t>(Lane(b))];
}

// Reads the segment Walk has just chosen, so Walk must come first. The clamp turns a negative rest
// into 0.
float RoadData::WalkT(int k, float d) const {
    float seg = _driving1->distance;
    // A zero-length segment is its own start point.
    if (!(seg > 0)) return 0;
    return engine::Mathf::Clamp01(d / seg);
}

Vector3 RoadData::GetDrivingPoint(float distance, float right, int startLineIndex) {
    if (count <= 0) return Vector3::zero();
    int k;
    float d;
    Walk(distance, startLineIndex, k, d);
    float t = WalkT(k, d);
    // The side offset follows the next line's right direction over the whole segment; unlike the
    // point, it is not blended.
    return Vector3::LerpUnclamped(_driving1->point, _driving2->point, t) + _driving2->rightDirection * right;
}

Vector3 RoadData::GetDrivingForward(float distance, float right, int startLineIndex) {
    if (count <= 0) return Vector3::zero();
    int k;
    float d;
    Walk(distance, startLineIndex, k, d);
    float t = WalkT(k, d);
    // The blend is not brought back to unit length: halfway between two unit directions at a right
    // angle it is about 0.71 long.
    return Vector3::LerpUnclamped(_data1->lineForwardDirection, _data2->lineForwardDirection, t);
}

float RoadData::GetDrivingAngle(float distance, float right, int startLineIndex) {
    if (count <= 0) return 0;
    int k;
    float d;
    Walk(distance, startLineIndex, k, d);
    float t = WalkT(k, d);
    return _data1->drivingGuideAngle + t * (_data2->drivingGuideAngle - _data1->drivingGuideAngle);
}

int RoadData::GetLineIndex(float distance, int startLineIndex) {
    if (count <= 0) return -1;
    int k;
    float d;
    Walk(distance, startLineIndex, k, d);
    return k;
}

const RoadData::Data& RoadData::GetData(float distance, int startLineIndex) {
    if (count <= 0) return kEmpty;
    int k;
    float d;
    Walk(distance, startLineIndex, k, d);
    return *_data1;
}

// ---------------------------------------------------------------- respawn and length

void RoadData::GetPositionAndDirectionFromBike(Vector3 bikePosition, Vector3& roadPosition,
                                               Vector3& roadDirection) const {
    // These values stand when no line qualifies: the bike's own position and a zero direction.
    roadPosition = bikePosition;
    roadDirection = Vector3::zero();
    // The nearest line ahead of the bike, the closing line included: taking the lowest-numbered
    // one would put a bike that crashed just before the finish past the line, skipping it.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        const Data& a = datas[static_cast<size_t>(i)];
        const Data& b = datas[static_cast<size_t>(i + 1 < count ? i + 1 : 0)];
        Vector3 p = a.drivings[static_cast<size_t>(Middle(a))].point;
        Vector3 q = b.drivings[static_cast<size_t>(Middle(b))].point;
        float dist = Vector3::Distance(p, bikePosition);
        if (dist > 30) continue;
        // Negative when the line lies ahead in road direction. For a bike at 0 and points at 5 and
        // 10 the product is 5 * -5 = -25, so the line is a candidate; for a bike at 7 it is -2 *
        // -5 = 10, so the line is skipped.
        if (!(Vector3::Dot(p - bikePosition, p - q) < 0)) continue;
        if (dist < bestDistance) {
            bestDistance = dist;
            best = i;
        }
    }
    if (best >= 0) GetPositionAndDirectionOfLine(best, roadPosition, roadDirection);
}

// Leaves both outputs alone on failure. The index is tested against datas as well, because count
// is a stored copy of its size.
bool RoadData::GetPositionAndDirectionOfLine(int lineIndex, Vector3& roadPosition, Vector3& roadDirection) const {
    if (lineIndex < 0 || lineIndex >= count || lineIndex >= static_cast<int>(datas.size())) return false;
    const Data& a = datas[static_cast<size_t>(lineIndex)];
    const Data& b = datas[static_cast<size_t>(lineIndex + 1 < count ? lineIndex + 1 : 0)];
    if (a.drivings.empty() || b.drivings.empty()) return false;
    Vector3 p = a.drivings[static_cast<size_t>(Middle(a))].point;
    Vector3 q = b.drivings[static_cast<size_t>(Middle(b))].point;
    roadPosition = p + Vector3(0, 1.5f, 0);
    roadDirection = Unit(q - p);
    return true;
}

float RoadData::TotalRoadDistance(int lapCount) const {
    float sum = 0;
    for (const Data& d : datas) sum += d.drivings[static_cast<size_t>(Middle(d))].distance;
    return sum * static_cast<float>(lapCount) + 60;
}

float RoadData::TotalRoadDistanceMapTutorial() const {
    float sum = 0;
    for (size_t i = 0; i < 70 && i < datas.size(); ++i)
        sum += datas[i].drivings[static_cast<size_t>(Middle(datas[i]))].distance;
    return sum + 60;
}

void RoadData::CalculateRoadDistance() const {
    engine::Debug::Log(FloatText(TotalRoadDistanceMapTutorial()));
}

// ---------------------------------------------------------------- generation

void RoadData::ClearAllPoints() {
    if (!tfPoint) return;
    auto children = tfPoint->children();
    for (size_t i = children.size(); i-- > 0;) engine::Object::DestroyImmediate(children[i]->gameObject());
}

// Without tfPoint no marker is made, and generation goes on. The label becomes the name of the
// first child, which is created if there is none. The look target is a world point, so a look
// direction belongs with `local` false; a zero one leaves the rotation as it is.
void RoadData::PlaceMarker(Vector3 position, const std::string& name, const std::string& label,
                           Vector3 lookDirection, bool local) {
    if (!tfPoint) return;
    engine::GameObject* marker = pointTemplate ? engine::Object::Instantiate(pointTemplate, tfPoint.get())
                                               : engine::GameObject::Create(name, tfPoint.get());
    marker->SetName(name);
    if (marker->transform()->childCount() == 0) engine::GameObject::Create(label, marker->transform());
    marker->transform()->GetChild(0)->gameObject()->SetName(label);
    if (local)
        marker->transform()->SetLocalPosition(position);
    else
        marker->transform()->SetPosition(position);
    if (lookDirection.sqrMagnitude() > 1e-10f) marker->transform()->LookAt(position + lookDirection);
}

// Empties the list first, so a missing mesh leaves it empty and the generators stop with an error
// before SetCounts, keeping the old lines.
void RoadData::ReadRoadVertices() {
    vertices.clear();
    if (!meshFilter) return;
    vertices.reserve(meshFilter.mesh->vertices.size());
    for (size_t j = 0; j < meshFilter.mesh->vertices.size(); ++j) vertices.push_back(meshFilter.WorldVertex(j));
}

void RoadData::SetCounts(int lines) {
    datas.assign(static_cast<size_t>(lines), Data{});
    drivingsLength = 3;
    lastIndex = lines - 1;
    count = lines;
}

void RoadData::BuildLineFromEnds(Data& line, Vector3 left, Vector3 right) {
    line.lineLeft = left;
    line.lineRight = right;
    line.lineForwardDirection = Vector3::zero();
    line.lineRightDirection = Vector3::zero();
    line.drivings.assign(3, Data::Driving{});
}

// Has to run after all lines have their points, because each distance reaches to the next line.
// Walk and the road totals depend on these distances.
void RoadData::MeasureSegments() {
    for (int k = 0; k < count; ++k) {
        Data& a = datas[static_cast<size_t>(k)];
        const Data& b = datas[static_cast<size_t>(Next(k))];
        for (size_t j = 0; j < a.drivings.size() && j < b.drivings.size(); ++j)
            a.drivings[j].distance = Vector3::Distance(a.drivings[j].point, b.drivings[j].point);
    }
}

// The driving-points mesh must list its vertices in the road mesh's order, since one index serves
// both; a vertex it lacks falls back to the road edge. The middle markers come last because they
// look along directions that UpdateDrivingGuide fills.
void RoadData::GenDataNew() {
    ClearAllPoints();
    ReadRoadVertices();
    int n = static_cast<int>(vertices.size());
    int lines = n / 2;
    if (lines < 1) {
        engine::Debug::LogError("[RoadData] error: road mesh has no vertex pair.");
        return;
    }
    SetCounts(lines);
    width = Vector3::Distance(vertices[0], vertices[1]);
    halfWidth = width * 0.5f;
    for (int j = 0; j < n; ++j) PlaceMarker(vertices[static_cast<size_t>(j)], "vertex " + std::to_string(j), std::to_string(j));

    size_t lanePoints = meshDrivingPoints ? meshDrivingPoints.mesh->vertices.size() : 0;
    if (lanePoints < static_cast<size_t>(n))
        engine::Debug::LogError("[RoadData] error: driving-points mesh shorter than the road mesh; lanes on the road edges.");
    auto lanePoint = [&](size_t v, Vector3 fallback) {
        return v < lanePoints ? meshDrivingPoints.WorldVertex(v) : fallback;
    };
    for (int m = 0; 4 * m < n; ++m) {
        for (int half = 0; half < 2; ++half) {
            int i = 2 * m + half;
            if (i >= lines) break;
            size_t vl = static_cast<size_t>(4 * m + 2 * half), vr = vl + 1;
            if (vl >= static_cast<size_t>(n) || vr >= static_cast<size_t>(n)) {
                vl = static_cast<size_t>(4 * m);
                vr = vl + 1;
            }
            Data& line = datas[static_cast<size_t>(i)];
            BuildLineFromEnds(line, vertices[vl], vertices[vr]);
            line.drivings[0].point = ClosestPointOnLine(line.lineLeft, line.lineRight, lanePoint(vl, line.lineLeft));
            line.drivings[2].point = ClosestPointOnLine(line.lineLeft, line.lineRight, lanePoint(vr, line.lineRight));
            line.drivings[1].point = (line.drivings[0].point + line.drivings[2].point) * 0.5f;
        }
    }
    MeasureSegments();
    UpdateDrivingGuide();
    for (int i = 0; i < count; ++i) {
        const Data::Driving& mid = datas[static_cast<size_t>(i)].drivings[1];
        PlaceMarker(mid.point, "point " + std::to_string(i), std::to_string(i), mid.forwardDirection);
    }
}

// Lines from the road mesh's vertex pairs, as the strip generators lay them out: line i takes the
// pair at 4 * (i / 2) + 2 * (i % 2), falling back to the block's first pair past the end.
bool RoadData::BuildLinesFromVertexPairs(const std::function<void(Data&, size_t, size_t)>& lanes) {
    // The callback runs once per line, after its ends are set, and has to place all three driving
    // points, because the segments are measured right after the loop.
    ReadRoadVertices();
    int n = static_cast<int>(vertices.size());
    int lines = n / 2;
    if (lines < 1) {
        engine::Debug::LogError("[RoadData] error: road mesh has no vertex pair.");
        return false;
    }
    SetCounts(lines);
    width = Vector3::Distance(vertices[0], vertices[1]);
    halfWidth = width * 0.5f;
    for (int i = 0; i < lines; ++i) {
        int m = i / 2, half = i % 2;
        size_t vl = static_cast<size_t>(4 * m + 2 * half), vr = vl + 1;
        if (vr >= static_cast<size_t>(n)) {
            vl = static_cast<size_t>(4 * m);
            vr = vl + 1;
        }
        Data& line = datas[static_cast<size_t>(i)];
        BuildLineFromEnds(line, vertices[vl], vertices[vr]);
        lanes(line, vl, vr);
    }
    MeasureSegments();
    return true;
}

// Puts the outer lanes on the road edges, so it needs only the road mesh. It places no markers,
// and existing ones remain.
void RoadData::GenDataSafe() {
    bool built = BuildLinesFromVertexPairs([](Data& line, size_t, size_t) {
        line.drivings[0].point = line.lineLeft;
        line.drivings[2].point = line.lineRight;
        line.drivings[1].point = (line.lineLeft + line.lineRight) * 0.5f;
    });
    if (built) UpdateDrivingGuide();
}

// For ends at x = 0 and 10 and an offset of 2, the lanes lie at 3, 5 and 7. The offset is not
// limited to half the road's width, and a line of nearly no width puts all three points at its
// centre.
void RoadData::GenCentreOffsetLanes(Data& line) const {
    Vector3 centre = (line.lineLeft + line.lineRight) * 0.5f;
    Vector3 across = Unit(line.lineRight - line.lineLeft);
    line.drivings[0].point = centre - across * offsetDriving;
    line.drivings[1].point = centre;
    line.drivings[2].point = centre + across * offsetDriving;
}

// Old markers are cleared before building because the callback places new ones. Driving directions
// and hints are left to UpdateDrivingGuide.
void RoadData::GenData2() {
    ClearAllPoints();
    BuildLinesFromVertexPairs([this](Data& line, size_t vl, size_t vr) {
        GenCentreOffsetLanes(line);
        PlaceMarker(line.lineLeft, "vertex " + std::to_string(vl), std::to_string(vl));
        PlaceMarker(line.lineRight, "vertex " + std::to_string(vr), std::to_string(vr));
    });
}

void RoadData::GenData() {
    ClearAllPoints();
    ReadRoadVertices();
    int n = static_cast<int>(vertices.size());
    int lines = n / 4;
    if (lines < 1) {
        engine::Debug::LogError("[RoadData] error: road mesh has no block of four vertices.");
        return;
    }
    SetCounts(lines);
    width = Vector3::Distance(vertices[0], vertices[3]);
    halfWidth = width * 0.5f;
    for (int m = 0; 4 * m + 3 < n; ++m) {
        const size_t b = static_cast<size_t>(4 * m);
        // The first and last vertices of a block form one line and the two between them the next:
        // block 1 has vertices 4 to 7, paired as 4 with 7 and 5 with 6. The width above is
        // therefore measured from vertex 0 to vertex 3.
        const size_t ends[2][2] = {{b, b + 3}, {b + 1, b + 2}};
        for (int half = 0; half < 2; ++half) {
            int i = 2 * m + half;
            if (i >= lines) break;
            Data& line = datas[static_cast<size_t>(i)];
            BuildLineFromEnds(line, vertices[ends[half][0]], vertices[ends[half][1]]);
            GenCentreOffsetLanes(line);
            PlaceMarker(line.lineLeft, "vertex " + std::to_string(ends[half][0]), std::to_string(ends[half][0]));
            PlaceMarker(line.lineRight, "vertex " + std::to_string(ends[half][1]), std::to_string(ends[half][1]));
        }
    }
    MeasureSegments();
}

void RoadData::CreateData() { GenData(); }

// Signed turn from this line's forward direction to that of the line four further on round the
// ring. It needs the directions filled by the first loop of UpdateDrivingGuide.
float RoadData::TurnAngle(int k) const {
    const Data::Driving& a = datas[static_cast<size_t>(k)].drivings[static_cast<size_t>(Middle(datas[static_cast<size_t>(k)]))];
    const Data& far = datas[static_cast<size_t>((k + 4) % count)];
    return AngleSigned(a.forwardDirection, far.drivings[static_cast<size_t>(Middle(far))].forwardDirection, a.upDirection);
}

// Works in two passes, because the turn at a line needs the directions of lines ahead of it. The
// second pass stores each visited line's turn and gives one hint to a whole corner. Outside a
// corner already hinted, a turn of at most 10 either way counts as straight and is stored as 0.
void RoadData::UpdateDrivingGuide() {
    const int L = count;
    if (L <= 0) return;
    // Directions for every line; the last one heads for line 0, because the ring closes there.
    for (int k = 0; k < L; ++k) {
        Data& a = datas[static_cast<size_t>(k)];
        const Data& b = datas[static_cast<size_t>(Next(k))];
        for (size_t j = 0; j < a.drivings.size() && j < b.drivings.size(); ++j)
            a.drivings[j].forwardDirection = Unit(b.drivings[j].point - a.drivings[j].point);
        if (a.drivings.size() >= 3) {
            Data::Driving& mid = a.drivings[1];
            mid.rightDirection = Unit(a.drivings[2].point - a.drivings[0].point);
            mid.upDirection = Vector3::Cross(mid.forwardDirection, mid.rightDirection);
            // The axis must point up on each line, or the sign that tells left from right would
            // flip.
            if (Vector3::Dot(mid.upDirection, Vector3::up()) < 0) mid.upDirection = -mid.upDirection;
        }
    }
    auto fwd = [&](int k) -> Vector3 {
        const Data& d = datas[static_cast<size_t>(k)];
        return d.drivings[static_cast<size_t>(Middle(d))].forwardDirection;
    };
    auto up = [&](int k) -> Vector3 {
        const Data& d = datas[static_cast<size_t>(k)];
        return d.drivings[static_cast<size_t>(Middle(d))].upDirection;
    };
    // Counts the lines still covered by the last hinted corner; they store their own angle but
    // keep its hint. The last five lines of the ring start no measurement and get a hint only from
    // a corner that reaches them.
    int n = 0;
    for (int k = 0; k <= L - 6; ++k) {
        Data& line = datas[static_cast<size_t>(k)];
        float a = TurnAngle(k);
        line.drivingGuideAngle = a;
        if (n > 0) {
            --n;
            continue;
        }
        if (std::fabs(a) <= 10) {
            line.drivingGuideAngle = 0;
            line.drivingGuide = DrivingGuide::Forward;
            continue;
        }
        float b = std::fabs(a);
        // The measured stretch runs on round the ring past line 0, so a corner just before the
        // finish is measured like any other.
        int end = k + 20;
        for (int e = k; e < end; ++e) {
            float c = AngleSigned(fwd(e % L), fwd((e + 20) % L), up(k));
            // Keeps the widest turn that goes the same way as the first one, so the sign of a does
            // not change. A turn of 18 or more the other way ends the stretch at e.
            if (std::fabs(c) > b && a * c >= 0) {
                a = c;
                b = std::fabs(c);
            } else if (a * c < 0 && std::fabs(c) >= 18) {
                end = e;
                break;
            }
        }
        // With no counter-turn, end is k + 20, so lines k to k + 14 share the hint and the 14
        // after k are skipped. A counter-turn at k + 8 leaves lines k to k + 2, and one at k + 5
        // or earlier sets no hint.
        if (k < end - 5) {
            DrivingGuide g = a < 0 ? (b <= 60 ? DrivingGuide::LeftLong : DrivingGuide::LeftShort)
                                   : (b <= 60 ? DrivingGuide::RightLong : DrivingGuide::RightShort);
            // Hints stop at the last line; the lines after line 0 have had their own measure.
            const int last = std::min(end - 6, L - 1);
            for (int j = k; j <= last; ++j) datas[static_cast<size_t>(j)].drivingGuide = g;
            n += last - k;
        }
    }
}

void RoadData::CheckError() const {
    bool start = true;
    for (int k = 0; k + 1 < count; ++k) {
        const Data& a = datas[static_cast<size_t>(k)];
        const Data& b = datas[static_cast<size_t>(k + 1)];
        Vector3 fa = a.drivings[static_cast<size_t>(Middle(a))].forwardDirection;
        Vector3 fb = b.drivings[static_cast<size_t>(Middle(b))].forwardDirection;
        if (Vector3::Dot(fa, fb) < 0) {
            engine::Debug::LogError(fmt::format(fmt::runtime(start ? "Start Error: {0}" : "End Error: {0}"), k));
            start = !start;
        }
    }
}

void RoadData::GetMeshVertices() {
    if (!meshDrivingPoints) return;
    const auto& vs = meshDrivingPoints.mesh->vertices;
    // The raw mesh vertices are placed in the parent's local space, without the mesh's own
    // transform.
    for (size_t j = 0; j < vs.size(); ++j) PlaceMarker(vs[j], "vertex " + std::to_string(j), std::to_string(j), Vector3::zero(), true);
}

// ---------------------------------------------------------------- editor drawing

engine::Color RoadData::GuideColor(DrivingGuide guide) {
    switch (guide) {
        case DrivingGuide::LeftLong: return {1, 0, 0, 1};
        case DrivingGuide::RightLong: return {1, 1, 1, 1};
        case DrivingGuide::LeftShort: return {1, 0.92156863f, 0.015686275f, 1};
        case DrivingGuide::RightShort: return {0, 0, 0, 1};
        case DrivingGuide::Forward:
        default: return {0, 0, 1, 1};
    }
}

// Goes by the size of datas instead of count, so it can draw before Awake has run. The stroke from
// each line to the next carries the colour of the line's hint, and the last one closes the ring.
// Each line needs a driving point.
std::vector<RoadData::Stroke> RoadData::EditorStrokes() const {
    std::vector<Stroke> out;
    const engine::Color green{0, 1, 0, 1}, red{1, 0, 0, 1};
    auto arrow = [&](Vector3 p, Vector3 d) {
        auto turn = [&](float deg) { return engine::Quaternion::AngleAxis(deg, Vector3::forward()) * d; };
        out.push_back({p + d * 0.3f, p + turn(45), green});
        out.push_back({p + d * 0.3f, p + turn(-45), green});
        out.push_back({p + d * 2.0f, p + d * 1.5f + turn(135), green});
    };
    const int n = static_cast<int>(datas.size());
    for (int i = 0; i < n; ++i) {
        const Data& d = datas[static_cast<size_t>(i)];
        out.push_back({d.lineLeft, d.lineRight, green});
        arrow(d.lineLeft, d.lineForwardDirection);
        arrow(d.lineRight, d.lineRightDirection);
        for (size_t j = 0; j + 1 < d.drivings.size(); ++j) out.push_back({d.drivings[j].point, d.drivings[j + 1].point, red});
        const Data& next = datas[static_cast<size_t>(i + 1 < n ? i + 1 : 0)];
        int m = Middle(d), mn = Middle(next);
        out.push_back({d.drivings[static_cast<size_t>(m)].point, next.drivings[static_cast<size_t>(mn)].point, GuideColor(d.drivingGuide)});
    }
    return out;
}
