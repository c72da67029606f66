#pragma once
// The track model of a race scene: the closed circuit as a ring of lines laid across the road, each
// with up to three lanes (driving points) and a turn hint. Built ahead of the race from the road
// meshes (the generation members below) and only read while racing.
#include "engine/Engine.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <functional>
#include <string>
#include <vector>

class RoadData : public engine::Behaviour {
public:
    // The turn hint of a stretch of road, shown by the race HUD.
    enum class DrivingGuide : int { Forward = 0, LeftLong = 1, RightLong = 2, LeftShort = 3, RightShort = 4 };

    // One line across the road.
    struct Data {
        // One lane point of a line.
        struct Driving {
            engine::Vector3 point;
            engine::Vector3 forwardDirection;
            // Middle lane only; zero on the side lanes.
            engine::Vector3 rightDirection;
            engine::Vector3 upDirection;
            // Metres to the same lane's point on the next line (the last line runs to line 0).
            float distance = 0;

            std::string ToString() const;
        };

        engine::Vector3 lineLeft;
        engine::Vector3 lineRight;
        // Zero while not known; filled when the track loads (and lazily by the position look-up).
        engine::Vector3 lineForwardDirection;
        // Zero means the distance test does not reach beyond the line's ends.
        engine::Vector3 lineRightDirection;
        std::vector<Driving> drivings = std::vector<Driving>(1);
        float drivingGuideAngle = 0;
        DrivingGuide drivingGuide = DrivingGuide::Forward;

        std::string ToString() const;
    };

    // A mesh with the transform that places it in the world (generation only).
    struct MeshSource {
        std::shared_ptr<engine::Mesh> mesh;
        engine::Ref<engine::Transform> transform;
        explicit operator bool() const { return mesh != nullptr; }
        engine::Vector3 WorldVertex(size_t i) const;
    };

    static constexpr float CHECK_LINE_DISTANCE = 100;

    std::vector<Data> datas;
    float width = 0;
    float halfWidth = 0;
    int drivingIndex = 0;
    int drivingsLength = 1;
    int lastIndex = -1;
    int count = 0;

    MeshSource meshFilter;
    MeshSource meshDrivingPoints;
    float offsetDriving = 2;
    // Editor markers: an object whose first child carries the label (here: the child's name).
    const engine::Template* pointTemplate = nullptr;
    engine::Ref<engine::Transform> tfPoint;
    std::vector<engine::Vector3> vertices;

    void Awake() override;

    // --- look-ups ---
    void GetData(engine::Vector3 position, int& lineIndex, engine::Vector3& lineForwardDirection,
                 float& distanceFromLine);
    // As above; also flattens `position` and, when the distance test succeeds, replaces it by its
    // offset from the crossing point on the line.
    void GetDataFlatten(engine::Vector3& position, int& lineIndex, engine::Vector3& lineForwardDirection,
                        float& distanceFromLine);
    engine::Vector3 GetDrivingPoint(float distance, float right, int startLineIndex);
    engine::Vector3 GetDrivingForward(float distance, float right, int startLineIndex);
    float GetDrivingAngle(float distance, float right, int startLineIndex);
    int GetLineIndex(float distance, int startLineIndex);
    const Data& GetData(float distance, int startLineIndex);
    void GetPositionAndDirectionFromBike(engine::Vector3 bikePosition, engine::Vector3& roadPosition,
                                         engine::Vector3& roadDirection) const;
    // The respawn pose on a given line: its middle-lane point 1.5 m up, facing the next line's
    // (false, nothing written, when there is no such line).
    bool GetPositionAndDirectionOfLine(int lineIndex, engine::Vector3& roadPosition, engine::Vector3& roadDirection) const;
    float TotalRoadDistance(int lapCount) const;
    float TotalRoadDistanceMapTutorial() const;
    void CalculateRoadDistance() const;
    static engine::Vector3 ToCocos(engine::Vector3 v) { return {v.x, v.y, -v.z}; }

    // The editor drawing of the track, as coloured strokes for a developer overlay: each line from
    // its left to its right end (green) with arrows for its forward (left end) and right (right end)
    // directions, its lanes joined (red) and the middle lane's segment coloured by the turn hint.
    struct Stroke {
        engine::Vector3 from, to;
        engine::Color color;
    };
    std::vector<Stroke> EditorStrokes() const;
    static engine::Color GuideColor(DrivingGuide guide);

    // Fills every zero line direction (forward and right) around the whole ring, the closing line
    // included. Run when the track loads.
    void FillLineDirections();

    // --- generation (editor time; content/tracks runs it to build the tracks) ---
    void GenDataNew();
    void GenDataSafe();
    void GenData2();
    void GenData();
    void CreateData();
    void UpdateDrivingGuide();
    void CheckError() const;
    void GetMeshVertices();
    void ClearAllPoints();

    // Turn angle of line k: signed degrees from its middle-lane heading to that of line k+4.
    float TurnAngle(int k) const;

private:
    int Next(int i) const { return i + 1 >= count ? 0 : i + 1; }
    int Prev(int i) const { return i - 1 < 0 ? lastIndex : i - 1; }
    int Lane(const Data& d) const;
    int Middle(const Data& d) const { return d.drivings.size() > 1 ? 1 : 0; }
    bool Passed(engine::Vector3 flatPosition, int i) const;
    int FindLine(engine::Vector3 flatPosition, int lineIndex) const;
    bool DistancePast(const Data& d, engine::Vector3 flatPosition, engine::Vector3& crossing) const;
    void RepairForward(int i);
    // Shared lane walk: the line k and the remainder d after walking `distance` from `start`.
    void Walk(float distance, int start, int& k, float& d);
    float WalkT(int k, float d) const;
    void ReadRoadVertices();
    void BuildLineFromEnds(Data& line, engine::Vector3 left, engine::Vector3 right);
    void MeasureSegments();
    void SetCounts(int lines);
    void PlaceMarker(engine::Vector3 position, const std::string& name, const std::string& label,
                     engine::Vector3 lookDirection = engine::Vector3::zero(), bool local = false);
    void GenCentreOffsetLanes(Data& line) const;
    bool BuildLinesFromVertexPairs(const std::function<void(Data&, size_t, size_t)>& lanes);

    int _i = 0;
    const Data* _data1 = nullptr;
    const Data* _data2 = nullptr;
    const Data::Driving* _driving1 = nullptr;
    const Data::Driving* _driving2 = nullptr;
    engine::Vector3 _v1, _v2, _v3;
    static const Data kEmpty;
};
