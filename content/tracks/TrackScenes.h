#pragma once
// The race scenes "InGame - " + track name + " (" + map type + ")": every circuit of the track list
// in every map type. Building one lays out the circuit from its authored file and dresses it in
// the map type's look.
#include "content/tracks/MapLook.h"
#include "content/tracks/TrackGeometry.h"

#include <functional>
#include <string>
#include <vector>

class RoadData;

class TrackScenes {
public:
    // What the race set-up finds in a built circuit (valid while the scene lives).
    struct BuiltTrack {
        engine::GameObject* root = nullptr;
        RoadData* roadData = nullptr;
        engine::Transform* motorbikeStartPosition = nullptr;
        engine::Transform* finishLine = nullptr;
        engine::GameObject* light = nullptr;
        engine::GameObject* lensFlare = nullptr;
        // The tutorial race (campaign level 1 in a scene that holds the tutorial's triggers).
        bool tutorial = false;
    };
    using RaceSetup = std::function<void(const BuiltTrack&, const std::string& mapType)>;

    // The track names of assets/Resources/Tracks/Tracks.json, in map-ID order, with their files.
    static const std::vector<std::pair<std::string, std::string>>& TrackFiles();
    static std::string SceneName(const std::string& track, const std::string& mapType);
    // Reads and lays out one circuit (cached per track); null when the track is unknown.
    static const TrackGeometry* Geometry(const std::string& track);
    // Registers every track in every map type.
    static void RegisterAll();
    // Builds the circuit into the scene being built.
    static BuiltTrack Build(const std::string& track, const std::string& mapType);
    // Called at the end of every race scene's build (the race manager's set-up hangs here).
    static void SetRaceSetup(RaceSetup setup);
};
