/*
 * Loads race scenes by name and checks what they contain: the objects the race looks up, their
 * layers, meshes and colliders, the tutorial triggers, and the look that each map type gives. The
 * scene tests share a fixture that registers the scenes but loads none, so each test first sets
 * any race state it needs and then loads its own. The MapLook tests need no scene: they read looks
 * directly, the last of them from a temporary data folder that it swaps in and out again.
 */
#include "content/tracks/MapLook.h"
#include "content/tracks/TrackLayers.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "content/tracks/TrackScenes.h"
#include "race/RoadData.h"
#include "data/GamePlaying.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

class RaceScenes : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    void SetUp() override { TrackScenes::RegisterAll(); }

    // Searches the scene loaded at the time of the call and returns null when the track's road
    // object or its RoadData is absent. The pointer belongs to that scene, so fetch it again after
    // each load.
    static RoadData* Road(const std::string& track) {
        GameObject* road = GameObject::Find(track + "/Road");
        return road ? road->GetComponent<RoadData>() : nullptr;
    }
};

TEST_F(RaceScenes, EveryTrackInEveryMapTypeHasItsScene) {
    int n = 0;
    for (const auto& [track, file] : TrackScenes::TrackFiles())
        for (const auto& m : MapLook::MapTypes()) {
            // The name pattern is the one that the LoadScene calls below spell out, such as
            // "InGame - Dust Raceway (Sand)".
            EXPECT_TRUE(SceneManager::HasScene("InGame - " + track + " (" + m + ")")) << track << " " << m;
            ++n;
        }
    // The count, 152, keeps the test from passing on an empty or shortened list, for which the
    // loops would check too little.
    EXPECT_EQ(n, 19 * 8);
}

TEST_F(RaceScenes, ARaceSceneHoldsWhatTheRaceFindsByNameAndTag) {
    std::string seen;
    // The callback runs while LoadScene builds the track, so it has to be installed first. It
    // captures the local string by reference.
    TrackScenes::SetRaceSetup([&](const TrackScenes::BuiltTrack& b, const std::string& mapType) {
        seen = b.root->name() + "|" + mapType;
        EXPECT_NE(b.roadData, nullptr);
        EXPECT_NE(b.motorbikeStartPosition, nullptr);
        EXPECT_NE(b.finishLine, nullptr);
    });
    SceneManager::LoadScene("InGame - Dust Raceway (Sand)");
    // Cleared before the captured string goes out of scope; otherwise a later scene load would
    // write through a dangling reference.
    TrackScenes::SetRaceSetup(nullptr);
    // Also proves that the callback ran at all, since the expectations inside it would otherwise
    // be skipped without a failure.
    EXPECT_EQ(seen, "Dust Raceway|Sand");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "InGame - Dust Raceway (Sand)");

    ASSERT_NE(GameObject::Find("Dust Raceway"), nullptr) << "the root is named after the track";
    RoadData* road = Road("Dust Raceway");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->gameObject()->layer(), TrackLayers::Normal);
    EXPECT_EQ(road->count, static_cast<int>(TrackScenes::Geometry("Dust Raceway")->lines.size()));
    // A direction that was never filled in would have length zero, while a unit vector gives 1.
    for (const auto& d : road->datas) ASSERT_GT(d.lineForwardDirection.sqrMagnitude(), 0.99f) << "filled on load";

    GameObject* finish = GameObject::FindWithTag("Finish Line");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->name(), "Finish Line");
    EXPECT_EQ(finish->layer(), TrackLayers::FinishLine);
    // Only the horizontal offset is compared, because the trigger is a tall box whose centre need
    // not lie at road height.
    Vector3 f = finish->transform()->position() - road->datas[0].drivings[1].point;
    f.y = 0;
    EXPECT_LT(f.magnitude(), 1e-3f) << "on line 0";
    // A dot product of 0.999 allows the two directions to differ by about 2.6 degrees.
    EXPECT_GT(Vector3::Dot(finish->transform()->forward(), road->datas[0].lineForwardDirection), 0.999f);

    GameObject* start = GameObject::Find("Dust Raceway/Motorbike Position");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->transform()->position(), road->datas[0].drivings[1].point);
    EXPECT_NE(GameObject::Find("Directional light"), nullptr);
    EXPECT_NE(GameObject::Find("Lens Flare"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Tut Brake"), nullptr) << "no tutorial here";
    EXPECT_EQ(GameObject::Find("Dust Raceway/Tutorial Finish Line"), nullptr);

    // Walls and the ground layers carry their meshes for rendering and colliders.
    for (const char* name : {"Wall Left", "Wall Right", "Road", "Ground Dirt", "Ground NormalDirt"}) {
        GameObject* go = GameObject::Find(std::string("Dust Raceway/") + name);
        ASSERT_NE(go, nullptr) << name;
        auto* filter = go->GetComponent<MeshFilter>();
        ASSERT_NE(filter, nullptr) << name;
        EXPECT_GT(filter->sharedMesh()->triangleCount(), 0) << name;
        ASSERT_NE(go->GetComponent<MeshRenderer>(), nullptr) << name;
        auto* collider = go->GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr) << name;
        // Both components must hold the very same mesh object, not an equal copy, so what the
        // player sees and what the bike hits cannot drift apart.
        EXPECT_EQ(collider->sharedMesh(), filter->sharedMesh().get()) << name;
    }
    EXPECT_EQ(GameObject::Find("Dust Raceway/Ground")->GetComponent<MeshCollider>(), nullptr) << "scenery has no collider";
    ASSERT_NE(Light::Sun(), nullptr);
    EXPECT_EQ(Light::Sun()->gameObject()->name(), "Directional light");
    EXPECT_EQ(GameObject::Find("Dust Raceway/Wall Left")->layer(), TrackLayers::RoadLimit);
    EXPECT_EQ(GameObject::Find("Dust Raceway/Ground NormalDirt")->layer(), TrackLayers::NormalDirt);
}

TEST_F(RaceScenes, TheTutorialSceneHasItsFinishAndBrakeTriggers) {
    // The scene decides on its tutorial objects while it loads, so the race type and level come
    // first.
    GamePlaying::instance()->raceType = GameData::RaceType::Campaign;
    GamePlaying::instance()->raceData.level = 1;
    SceneManager::LoadScene("InGame - Training RaceWay (Normal)");
    RoadData* road = Road("Training RaceWay");
    ASSERT_NE(road, nullptr);
    // Stops the test here if datas[70] would be out of range: index 70 needs 71 lines.
    ASSERT_GE(road->count, 71) << "the tutorial counts 70 lines and finishes on line 70";
    GameObject* tut = GameObject::Find("Training RaceWay/Tutorial Finish Line");
    ASSERT_NE(tut, nullptr);
    EXPECT_EQ(tut->layer(), TrackLayers::TutorialFinish);
    Vector3 d = tut->transform()->position() - road->datas[70].drivings[1].point;
    d.y = 0;
    EXPECT_LT(d.magnitude(), 1e-3f);
    GameObject* brake = GameObject::FindWithTag("Tut Brake");
    ASSERT_NE(brake, nullptr);
    // The brake hint comes before the tutorial's finish.
    int brakeLine = -1;
    for (int i = 0; i < road->count; ++i) {
        Vector3 e = brake->transform()->position() - road->datas[static_cast<size_t>(i)].drivings[1].point;
        e.y = 0;
        if (e.magnitude() < 1e-3f) brakeLine = i;
    }
    EXPECT_GT(brakeLine, 0);
    EXPECT_LT(brakeLine, 70);
    EXPECT_GT(road->TotalRoadDistanceMapTutorial(), 800);
}

TEST_F(RaceScenes, LaterRacesOnTheTutorialCircuitLeaveItsTriggersOut) {
    struct Case {
        GameData::RaceType type;
        int level;
        bool tutorial;
    };
    // The second and third cases each change one condition of the first, which shows that the
    // campaign type and level 1 are both needed for the tutorial objects.
    const Case cases[] = {{GameData::RaceType::Campaign, 1, true},
                          {GameData::RaceType::Campaign, 20, false},
                          {GameData::RaceType::Practice, 1, false}};
    for (const Case& c : cases) {
        GamePlaying::instance()->raceType = c.type;
        GamePlaying::instance()->raceData.level = c.level;
        // Loaded afresh for each case, so that the scene is rebuilt under the race state just set.
        SceneManager::LoadScene("InGame - Training RaceWay (Normal)");
        EXPECT_EQ(GameObject::Find("Training RaceWay/Tutorial Finish Line") != nullptr, c.tutorial) << c.level;
        EXPECT_EQ(GameObject::FindWithTag("Tut Brake") != nullptr, c.tutorial) << c.level;
        // The ordinary finish line must be there in all three cases, with or without the tutorial.
        EXPECT_NE(GameObject::FindWithTag("Finish Line"), nullptr);
    }
}

TEST_F(RaceScenes, TheMapTypeChangesTheLookNotTheRoad) {
    SceneManager::LoadScene("InGame - The Forest Ring (Normal)");
    // Copied by value, because the next LoadScene removes the scene that owns this data. The
    // colours and the rotation are kept as values for the same reason.
    std::vector<RoadData::Data> normal = Road("The Forest Ring")->datas;
    Color groundNormal = GameObject::Find("The Forest Ring/Ground")->GetComponent<MeshRenderer>()->sharedMaterial()->color();
    Color fogNormal = RenderSettings::fogColor;
    Quaternion sunNormal = GameObject::Find("Directional light")->transform()->rotation();
    EXPECT_NE(GameObject::Find("The Forest Ring/Scenery/trees 0"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Tut Brake"), nullptr);

    SceneManager::LoadScene("InGame - The Forest Ring (City)");
    EXPECT_EQ(GameObject::Find("The Forest Ring/Scenery/trees 0"), nullptr) << "the old scene is gone";
    EXPECT_NE(GameObject::Find("The Forest Ring/Scenery/buildings 0"), nullptr);
    // A reference is enough here, since no other scene is loaded before the test ends.
    const auto& city = Road("The Forest Ring")->datas;
    // Has to stop the test on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(city.size(), normal.size());
    // Compared exactly, with no tolerance: the map type must not move the road edge at all.
    for (size_t i = 0; i < city.size(); ++i) ASSERT_EQ(city[i].lineLeft, normal[i].lineLeft);
    Color groundCity = GameObject::Find("The Forest Ring/Ground")->GetComponent<MeshRenderer>()->sharedMaterial()->color();
    EXPECT_NE(groundCity, groundNormal);
    EXPECT_NE(RenderSettings::fogColor, fogNormal);
    // Ties the scene's fog to the look read for "City", so a change that merely differs from
    // "Normal" is not enough.
    EXPECT_EQ(RenderSettings::fogColor, MapLook::Load("City").fogColor);
    EXPECT_NE(GameObject::Find("Directional light")->transform()->rotation(), sunNormal);
}

TEST_F(RaceScenes, SceneryStaysClearOfTheCircuit) {
    SceneManager::LoadScene("InGame - Central Park Circuit (City)");
    const TrackGeometry* g = TrackScenes::Geometry("Central Park Circuit");
    GameObject* scenery = GameObject::Find("Central Park Circuit/Scenery");
    ASSERT_NE(scenery, nullptr);
    // Without enough children the loop below would have little or nothing to check and would still
    // pass.
    ASSERT_GT(scenery->transform()->childCount(), 10);
    for (Transform* t : scenery->transform()->children()) {
        // This is the object's origin, so the check says nothing about how far its mesh reaches.
        Vector3 p = t->position();
        EXPECT_FALSE(g->OnRoad(p, -6)) << t->gameObject()->name() << " sits on the road";
    }
}

TEST(MapLooks, EveryMapTypeHasItsOwnLook) {
    engine::testing::LogCapture log;
    std::vector<std::string> scenery;
    for (const auto& m : MapLook::MapTypes()) {
        MapLook look = MapLook::Load(m);
        EXPECT_EQ(look.mapType, m);
        scenery.push_back(look.scenery);
    }
    // Counted before the unknown map type is loaded below, as that load writes a message of its
    // own.
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(MapLook::Load("Normal").ground, MapLook::Load("Normal").SurfaceColor(0));
    EXPECT_NE(MapLook::Load("Sand").ground, MapLook::Load("Jungle").ground);
    // An unknown type still yields a usable look with default values, and the log names the type
    // that was asked for.
    MapLook unknown = MapLook::Load("Moon");
    EXPECT_TRUE(log.Contains("no look for map type \"Moon\""));
    EXPECT_EQ(unknown.scenery, "trees") << "defaults";
}

// Found by the circuit fuzzer: a value of the wrong kind in MapTypes.json ("fog": 1) threw out of
// MapLook::Load and ended the game while it built the race scene.
TEST(MapLooks, ValuesOfTheWrongKindKeepTheDefaults) {
    // The process ID keeps test programs that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("motorace-maplook-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Resources/Tracks");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it. The two counts are numbers of the right kind but too large for a
    // 32-bit integer: 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits.
    std::ofstream(dir / "Resources/Tracks/MapTypes.json")
        << R"({"Normal": {"fog": 1, "fogStart": "near", "sunIntensity": true, "sunEuler": ["a", 1, 2],
                          "scenery": 5, "sceneryCount": 1e300, "sky": [0.1, 0.2, 0.3]},
               "City": {"sceneryCount": 4294967296, "fog": false}})";
    // Kept as a copy so that the path can be put back after SetDataPath has replaced it.
    const std::string shipped = Application::dataPath();
    Application::SetDataPath(dir.string());
    engine::testing::LogCapture log;
    // Comparing with a default-constructed look saves repeating the default values here, so they
    // can change without breaking this test.
    const MapLook defaults;
    MapLook look;
    ASSERT_NO_THROW(look = MapLook::Load("Normal"));
    EXPECT_EQ(look.fog, defaults.fog);
    EXPECT_EQ(look.fogStart, defaults.fogStart);
    EXPECT_EQ(look.sunIntensity, defaults.sunIntensity);
    EXPECT_EQ(look.sunEuler, defaults.sunEuler);
    EXPECT_EQ(look.scenery, defaults.scenery);
    EXPECT_EQ(look.sceneryCount, defaults.sceneryCount);
    EXPECT_EQ(look.sky, Color(0.1f, 0.2f, 0.3f, 1)) << "the good values are still read";
    // The five are fog, fogStart, sunIntensity, scenery and sceneryCount. The count is taken
    // before "City" is loaded, whose bad sceneryCount would otherwise come on top.
    EXPECT_EQ(log.Count(LogType::Error), 5) << "one line per bad value (sunEuler is skipped quietly)";
    EXPECT_TRUE(log.Contains("\"fog\" holds 1"));
    MapLook city = MapLook::Load("City");
    EXPECT_EQ(city.sceneryCount, defaults.sceneryCount);
    // A real boolean is accepted, even next to a bad value in the same entry.
    EXPECT_FALSE(city.fog);
    Application::SetDataPath(shipped);  // later tests of this program read the shipped files
    std::filesystem::remove_all(dir);
}

}  // namespace
