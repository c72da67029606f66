/*
 * Registers a scene for each pairing of a listed track and a map type, and builds its objects when
 * the scene is loaded. The track list leads to a circuit's file, Geometry turns that file into a
 * TrackGeometry and caches it by track name, and Build creates the objects from it with the
 * colours, light and fog of the map type's look. The map types of one track thus share a single
 * geometry. The race setup callback runs at the end of Build and receives the finished BuiltTrack,
 * so it must be set before a scene loads.
 */
#include "content/tracks/TrackScenes.h"

#include "engine/core/PerRun.h"
#include "content/cameras/CameraRigs.h"
#include "content/mesh/MeshEditor.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackLayers.h"
#include "race/LensFlareHelper.h"
#include "race/RoadData.h"
#include "race/RoadDataBuilder.h"
#include "data/GamePlaying.h"
#include "engine/physics/Collider.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Built circuits hold engine meshes, so the cache lasts one run of the engine.
std::map<std::string, std::unique_ptr<TrackGeometry>>& GeometryCache() {
    static std::map<std::string, std::unique_ptr<TrackGeometry>> cache;
    static long long run = -1;
    // The first call in a new run empties the cache, which ends the life of each pointer Geometry
    // gave out in the run before.
    if (run != engine::detail::CurrentRun()) {
        cache.clear();
        run = engine::detail::CurrentRun();
    }
    return cache;
}

// Held inside a function so that it exists on first use, whatever order static objects are
// initialised in.
TrackScenes::RaceSetup& Setup() {
    static TrackScenes::RaceSetup setup;
    return setup;
}

// One material per colour within a scene build.
std::shared_ptr<engine::Material> MaterialOf(engine::Color color) {
    static std::vector<std::pair<engine::Color, std::shared_ptr<engine::Material>>> made;
    for (const auto& [c, m] : made)
        if (c == color) return m;
    auto m = std::make_shared<engine::Material>(nullptr, "Track");
    m->SetColor(color);
    made.emplace_back(color, m);
    return m;
}

// Without a mesh the object is still created with its name and layer, but gets neither renderer
// nor collider. Build relies on this for the road, which must exist to carry RoadData even if no
// "Road" piece is found.
GameObject* Piece(const std::string& name, engine::Transform* parent, int layer, std::shared_ptr<engine::Mesh> mesh,
                  engine::Color color, bool collider) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(layer);
    if (!mesh) return go;
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(MaterialOf(color));
    if (collider) go->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
    return go;
}

GameObject* Box(const TrackGeometry::Box& b, engine::Transform* parent) {
    GameObject* go = GameObject::Create(b.name, parent);
    go->SetLayer(b.layer);
    go->SetTag(b.tag);
    go->transform()->SetPosition(b.centre);
    go->transform()->SetRotation(b.rotation);
    go->transform()->SetLocalScale(b.size);
    // A unit box scaled by the transform: the trigger is exactly the box the transform describes.
    go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    return go;
}

// A unit box centred on its base, for scenery scaled by its transform.
std::shared_ptr<engine::Mesh> UnitBlock() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        MeshEditor m;
        const Vector3 c[8] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f},
                              {-0.5f, 1, -0.5f}, {0.5f, 1, -0.5f}, {0.5f, 1, 0.5f}, {-0.5f, 1, 0.5f}};
        // Each face lists its corners row by row, lower pair then upper pair, to match the texture
        // coordinates below. Corners are added anew per face, 24 in all, because a shared corner
        // could hold only one texture coordinate.
        const int faces[6][4] = {{4, 5, 7, 6}, {0, 1, 4, 5}, {1, 2, 5, 6}, {2, 3, 6, 7}, {3, 0, 7, 4}, {3, 2, 0, 1}};
        for (const auto& f : faces) {
            int n = m.vertexCount();
            for (int k : f) m.AddVertices(c[k]);
            m.AddUV({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
            m.MakePoly(n, n + 1, n + 2, n + 3, false);
        }
        return m.BuildMesh();
    }();
    return mesh;
}

void Scenery(const TrackGeometry& g, const MapLook& look, engine::Transform* parent) {
    // Deterministic per track and look, so a circuit always looks the same.
    std::mt19937 rng(static_cast<unsigned>(std::hash<std::string>{}(g.name + "|" + look.mapType)));
    std::uniform_real_distribution<float> unit(0, 1);
    engine::Bounds b = g.bounds;
    b.Encapsulate(b.min() - Vector3(120, 0, 120));
    b.Encapsulate(b.max() + Vector3(120, 0, 120));
    // Compares flat distances to every second section's centre. With walls 26 m apart and a radius
    // of 30 m, a block is refused closer than 13 + 30 + 4 = 47 m.
    auto clearOfTrack = [&](Vector3 p, float radius) {
        for (size_t j = 0; j < g.sections.size(); j += 2) {
            const auto& s = g.sections[j];
            Vector3 m = s.centre - p;
            m.y = 0;
            float half = (s.rightWall - s.leftWall).magnitude() * 0.5f;
            if (m.magnitude() < half + radius + 4) return false;
        }
        return true;
    };
    int placed = 0;
    // Six tries per wanted block at most, so a map with little free room ends the loop with fewer
    // blocks instead of running on.
    for (int attempt = 0; attempt < look.sceneryCount * 6 && placed < look.sceneryCount; ++attempt) {
        Vector3 p(b.min().x + unit(rng) * b.size().x, 0, b.min().z + unit(rng) * b.size().z);
        Vector3 size;
        if (look.scenery == "buildings") size = {10 + 14 * unit(rng), 12 + 30 * unit(rng), 10 + 14 * unit(rng)};
        else if (look.scenery == "towers") size = {8 + 8 * unit(rng), 30 + 60 * unit(rng), 8 + 8 * unit(rng)};
        else if (look.scenery == "dunes") size = {25 + 40 * unit(rng), 3 + 7 * unit(rng), 20 + 30 * unit(rng)};
        else if (look.scenery == "stands") size = {30 + 20 * unit(rng), 8 + 4 * unit(rng), 8};
        else if (look.scenery == "palms") size = {1 + unit(rng), 8 + 6 * unit(rng), 1 + unit(rng)};
        else size = {3 + 3 * unit(rng), 6 + 8 * unit(rng), 3 + 3 * unit(rng)};
        // Three quarters of the longer side covers half the diagonal of the footprint, so the
        // block keeps clear at any rotation: a 40 m square reaches 28.3 m from its centre and is
        // tested with 30 m.
        if (!clearOfTrack(p, std::max(size.x, size.z) * 0.75f)) continue;
        GameObject* go = Piece(look.scenery + " " + std::to_string(placed), parent, 0, UnitBlock(), look.sceneryColor, false);
        // The base goes to y = -0.5. If the bounds start at 0, the ground plane lies at -0.3 and
        // hides the bottom 0.2 m.
        go->transform()->SetPosition(p - Vector3(0, 0.5f, 0));
        go->transform()->SetRotation(Quaternion::Euler(0, 360 * unit(rng), 0));
        go->transform()->SetLocalScale(size);
        ++placed;
    }
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& TrackScenes::TrackFiles() {
    // Read once and kept, including the empty list that a broken index gives. Order matters:
    // Geometry compares a track's place in this list with its map ID, and an entry without a text
    // name and file takes no place.
    static const std::vector<std::pair<std::string, std::string>> files = [] {
        std::vector<std::pair<std::string, std::string>> out;
        engine::Json index = engine::Resources::ReadJson("Tracks/Tracks");
        if (!index.is_object() || !index.contains("tracks") || !index["tracks"].is_array()) {
            engine::Debug::LogError("[Track] the track list Tracks/Tracks is missing or broken.");
            return out;
        }
        for (const auto& t : index["tracks"])
            if (t.is_object() && t.contains("name") && t.contains("file") && t["name"].is_string() && t["file"].is_string())
                out.emplace_back(t["name"].get<std::string>(), t["file"].get<std::string>());
        return out;
    }();
    return files;
}

std::string TrackScenes::SceneName(const std::string& track, const std::string& mapType) {
    return "InGame - " + track + " (" + mapType + ")";
}

// Returns null only for a track that is not in the list. Problems inside the file are logged by
// FromJson and the circuit is still built from what was read. The cache owns the result, so
// callers must not delete it or keep it beyond the current run.
const TrackGeometry* TrackScenes::Geometry(const std::string& track) {
    auto& cache = GeometryCache();
    if (auto it = cache.find(track); it != cache.end()) return it->second.get();
    const auto& files = TrackFiles();
    auto f = std::find_if(files.begin(), files.end(), [&](const auto& e) { return e.first == track; });
    if (f == files.end()) {
        engine::Debug::LogError("[Track] unknown track \"" + track + "\".");
        return nullptr;
    }
    std::vector<std::string> errors;
    TrackDefinition def = TrackDefinition::FromJson(engine::Resources::ReadJson("Tracks/" + f->second), errors);
    if (def.name != track) engine::Debug::LogError("[Track] the file of \"" + track + "\" names \"" + def.name + "\".");
    // Counted from 1, because a map ID of 0 means the file states none. A mismatch is only logged.
    int position = static_cast<int>(f - files.begin()) + 1;
    if (def.mapID != 0 && def.mapID != position)
        engine::Debug::LogError(fmt::format("[Track] \"{}\" says map ID {} but is number {} of the track list.", track,
                                            def.mapID, position));
    def.name = track;
    def.file = f->second;
    auto g = std::make_unique<TrackGeometry>(TrackBuilder::Build(def));
    const TrackGeometry* out = g.get();
    cache[track] = std::move(g);
    return out;
}

// An unknown track or one without lines gives back an empty BuiltTrack, before any object is
// created. Code below may therefore use lines[0].
TrackScenes::BuiltTrack TrackScenes::Build(const std::string& track, const std::string& mapType) {
    BuiltTrack built;
    const TrackGeometry* g = Geometry(track);
    if (!g || g->lines.empty()) return built;
    MapLook look = MapLook::Load(mapType);

    GameObject* root = GameObject::Create(track);
    built.root = root;
    engine::Transform* rt = root->transform();

    // The road object carries the track model, generated from the line mesh.
    const TrackGeometry::Piece* roadPiece = g->FindPiece("Road");
    GameObject* road = Piece("Road", rt, TrackLayers::Normal, roadPiece ? roadPiece->mesh : nullptr, look.road, true);
    road->AddComponent<RoadDataBuilder>();
    auto* roadData = road->AddComponent<RoadData>();
    // Both meshes must be in place before GenDataNew, which takes no arguments and generates the
    // track model from them.
    roadData->meshFilter = {g->roadDataMesh, road->transform()};
    roadData->meshDrivingPoints = {g->drivingPointsMesh, road->transform()};
    roadData->GenDataNew();
    roadData->FillLineDirections();
    built.roadData = roadData;
    for (const auto& p : g->pieces) {
        // Already created above with its own colour and the road data; a second one would lie
        // exactly on top of it.
        if (p.name == "Road") continue;
        Piece(p.name, rt, p.layer, p.mesh, look.SurfaceColor(p.layer), true);
    }

    // The painted start and finish line across the road (drawn only).
    {
        const auto& l0 = g->lines[0];
        Vector3 half = l0.forward * 0.4f, lift(0, 0.02f, 0);
        MeshEditor stripe;
        stripe.AddVertices({l0.left - half + lift, l0.right - half + lift, l0.left + half + lift, l0.right + half + lift});
        stripe.AddUV({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        stripe.MakePoly(0, 1, 2, 3, false);
        Piece("Start Line", rt, 0, stripe.BuildMesh(), engine::Color(0.95f, 0.95f, 0.95f, 1), false);
    }

    GameObject* start = GameObject::Create("Motorbike Position", rt);
    start->transform()->SetPosition(g->startPosition);
    start->transform()->SetRotation(g->startRotation);
    built.motorbikeStartPosition = start->transform();

    for (const auto& b : g->triggers) {
        GameObject* go = Box(b, rt);
        // Found by its name, so the name given to the trigger in the geometry has to stay the same
        // as here.
        if (b.name == "Finish Line") built.finishLine = go->transform();
    }
    // The tutorial's triggers exist in its scene but only take part in the tutorial race itself:
    // later campaign races on the same circuit and map type must not count a lap at them.
    const auto& tm = g->tutorialMapTypes;
    if (std::find(tm.begin(), tm.end(), mapType) != tm.end()) {
        const GamePlaying* playing = GamePlaying::instance();
        // Without a GamePlaying instance this is false, and the boxes below are created but
        // switched off.
        built.tutorial = playing && playing->raceType == GameData::RaceType::Campaign && playing->raceData.level == 1;
        for (const auto& b : g->tutorialTriggers) Box(b, rt)->SetActive(built.tutorial);
    }

    // Scenery: a ground plane under everything and the map type's dressing around the walls.
    engine::Bounds bounds = g->bounds;
    // Placed 0.3 m under the lowest point of the circuit so that it cannot cut through the road.
    // It has no collider and is only drawn.
    float groundY = bounds.min().y - 0.3f;
    MeshEditor plane;
    Vector3 mn = bounds.min() - Vector3(1500, 0, 1500), mx = bounds.max() + Vector3(1500, 0, 1500);
    plane.AddVertices({{mn.x, groundY, mn.z}, {mx.x, groundY, mn.z}, {mn.x, groundY, mx.z}, {mx.x, groundY, mx.z}});
    plane.AddUV({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    plane.MakePoly(0, 1, 2, 3, false);
    Piece("Ground", rt, 0, plane.BuildMesh(), look.ground, false);
    GameObject* scenery = GameObject::Create("Scenery", rt);
    Scenery(*g, look, scenery->transform());

    GameObject* light = GameObject::Create("Directional light");
    light->transform()->SetRotation(Quaternion::Euler(look.sunEuler));
    auto* sun = light->AddComponent<engine::Light>();
    sun->type = engine::LightType::Directional;
    sun->color = look.sun;
    sun->intensity = look.sunIntensity;
    built.light = light;
    engine::RenderSettings::fog = look.fog;
    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    engine::RenderSettings::fogColor = look.fogColor;
    engine::RenderSettings::fogStartDistance = look.fogStart;
    engine::RenderSettings::fogEndDistance = look.fogEnd;
    engine::RenderSettings::ambientLight = look.ambient;
    engine::RenderSettings::skyTopColor = look.sky;
    // The horizon takes the fog's colour, so distant ground fades into the sky without a visible
    // edge.
    engine::RenderSettings::skyHorizonColor = look.fogColor;
    engine::RenderSettings::skyGroundColor = look.ground;
    GameObject* flare = GameObject::Create("Lens Flare");
    // A directional light shines along its forward axis, so going backwards along it leads towards
    // the sun. The light's rotation must be set before this.
    flare->transform()->SetPosition(bounds.center - light->transform()->forward() * 2000);
    flare->AddComponent<engine::LensFlare>()->color = look.sun;
    // Kept towards the sun from the race camera once the race sets its target.
    flare->AddComponent<LensFlareHelper>()->offset = -light->transform()->forward() * 1000;
    built.lensFlare = flare;
    content::BuildRaceCamera(built.motorbikeStartPosition);

    // Runs last so that the callback finds the start pose, triggers, light and camera in place.
    if (Setup()) Setup()(built, mapType);
    return built;
}

void TrackScenes::RegisterAll() {
    TrackLayers::RegisterNames();
    for (const auto& [track, file] : TrackFiles())
        for (const auto& mapType : MapLook::MapTypes()) {
            std::string name = SceneName(track, mapType);
            std::string t = track, m = mapType;
            // Nothing is built here, only when the scene loads. The names are captured by value
            // because the loop's variables are gone by then. Build's return value is dropped, so
            // the race setup callback is what receives the result.
            engine::SceneManager::RegisterScene(name, [t, m](engine::Scene) { Build(t, m); });
        }
}

// Replaces the previous callback and affects only scenes built afterwards.
void TrackScenes::SetRaceSetup(RaceSetup setup) { Setup() = std::move(setup); }
