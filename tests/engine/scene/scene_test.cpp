/*
 * Tests how scenes load and unload, and what happens to their objects, by driving the static
 * SceneManager, Object and Resources calls over a TestWorld. Scenes are registered as functions
 * that build their objects in code. Marker components append their life-cycle calls to the shared
 * g_log, so order can be compared as a list of strings. A plain load is complete when the call
 * returns, while the asynchronous ones need tw.Step() to finish. Later tests cover templates, data
 * assets, objects created during an unload, and calls made with no world running.
 */
#include "engine/Engine.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Shared by the markers and the event handlers, so their entries interleave in the order of the
// calls. SetUp clears it, or entries from an earlier test would break the comparisons.
std::vector<std::string> g_log;

class Marker : public Behaviour {
public:
    void Awake() override { g_log.push_back(gameObject()->name() + ".Awake"); }
    void Start() override { g_log.push_back(gameObject()->name() + ".Start"); }
    void OnDestroy() override { g_log.push_back(gameObject()->name() + ".OnDestroy"); }
};

// The functions run when a scene is loaded, not here. In B the child b2 is created after its
// parent, which fixes the order of their Awake calls.
void RegisterScenes() {
    SceneManager::RegisterScene("A", [](Scene) { GameObject::Create("a1")->AddComponent<Marker>(); });
    SceneManager::RegisterScene("B", [](Scene) {
        auto* root = GameObject::Create("b1");
        root->AddComponent<Marker>();
        GameObject::Create("b2", root->transform())->AddComponent<Marker>();
    });
    SceneManager::RegisterScene("Empty", [](Scene) {});
}

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        RegisterScenes();
    }
    engine::testing::TestWorld tw;
};

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsDontDestroyOnLoad) {
    SceneManager::LoadScene("A");
    auto* keep = GameObject::Create("keep");
    keep->AddComponent<Marker>();
    Object::DontDestroyOnLoad(keep);
    // A Ref turns false once its object is destroyed, so it can be tested after the load; a raw
    // pointer would dangle.
    Ref<GameObject> a1(GameObject::Find("a1"));
    ASSERT_TRUE(a1);
    std::vector<std::string> loaded;
    // Added after A has loaded, so the list is expected to hold B alone.
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });
    SceneManager::LoadScene("B");
    EXPECT_FALSE(a1);
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_NE(GameObject::Find("b1/b2"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    // The place where kept objects live is not counted as a scene.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(loaded, std::vector<std::string>{"B"});
}

// Awake runs inside LoadScene, before the event, and Start waits for the next frame. A sceneLoaded
// handler can therefore still prepare objects before their Start.
TEST_F(Scenes, ObjectsOfALoadWakeBeforeTheLoadedEventAndStartNextFrame) {
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode) { g_log.push_back("loaded " + s.name()); });
    SceneManager::LoadScene("B");
    std::vector<std::string> expected = {"b1.Awake", "b2.Awake", "loaded B"};
    EXPECT_EQ(g_log, expected);
    tw.Step();
    expected = {"b1.Awake", "b2.Awake", "loaded B", "b1.Start", "b2.Start"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(Scenes, AdditiveLoadAndUnload) {
    SceneManager::LoadScene("A");
    SceneManager::LoadScene("B", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // An additive load does not change the active scene.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
    Scene b = SceneManager::GetSceneByName("B");
    ASSERT_TRUE(b.isLoaded());
    EXPECT_EQ(GameObject::Find("b1")->scene(), b);
    // The child belongs to the same scene as its parent.
    EXPECT_EQ(GameObject::Find("b2")->scene(), b);

    auto keep = GameObject::Create("keep");
    Object::DontDestroyOnLoad(keep);
    // The unload is only requested here. Until the next frame the operation is not done and the
    // scene's objects can still be found.
    auto op = SceneManager::UnloadSceneAsync(b);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("b1"), nullptr);
    tw.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(GameObject::Find("b1"), nullptr);
    EXPECT_NE(GameObject::Find("a1"), nullptr);
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

// The old scene stays whole until the step, then the new one replaces it within that same frame.
TEST_F(Scenes, AsyncLoadCompletesOnlyAfterAFrame) {
    SceneManager::LoadScene("A");
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("b1"), nullptr);
    tw.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("b1"), nullptr);
    EXPECT_EQ(GameObject::Find("a1"), nullptr);
}

// While activation is held back, progress stops at 0.9 however many frames pass. Allowing it lets
// the next step finish the load.
TEST_F(Scenes, AsyncLoadHeldByAllowSceneActivation) {
    auto op = SceneManager::LoadSceneAsync("B");
    op->allowSceneActivation = false;
    tw.Step(3);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    tw.Step();
    EXPECT_TRUE(op->isDone());
}

TEST_F(Scenes, LoadingSequenceFromARoutine) {
    // The scene switcher's shape: an empty stepping stone added, the old scene dropped, the new loaded.
    class Switcher : public Behaviour {};
    SceneManager::LoadScene("A");
    auto* sw = GameObject::Create("switcher")->AddComponent<Switcher>();
    // The routine runs on this object, which was created in A. It must outlive A, or unloading A
    // would end the routine halfway.
    Object::DontDestroyOnLoad(sw->gameObject());
    bool done = false;
    // The flag is passed as a parameter because parameters are copied into the coroutine's frame,
    // while captures would stay in the lambda object.
    auto run = [](bool* d) -> Routine {
        // Taken before the first wait, while A is still the active scene.
        Scene old = SceneManager::GetActiveScene();
        // Adding Empty first means that a scene remains when the old one goes. The final load is a
        // single one, so it also removes Empty.
        co_await SceneManager::LoadSceneAsync("Empty", LoadSceneMode::Additive);
        co_await SceneManager::UnloadSceneAsync(old);
        co_await SceneManager::LoadSceneAsync("B");
        *d = true;
    };
    sw->StartCoroutine(run(&done));
    // The three waits take several frames; the test requires just that they all end within eight.
    tw.Step(8);
    EXPECT_TRUE(done);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(GameObject::Find("switcher"), nullptr);
}

// An unknown name gives null from the asynchronous call, and the current scene stays in place.
TEST_F(Scenes, UnknownSceneIsLoggedAndNothingChanges) {
    SceneManager::LoadScene("A");
    engine::testing::LogCapture log;
    SceneManager::LoadScene("Nope");
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Nope"));
    EXPECT_NE(GameObject::Find("a1"), nullptr);
}

// An object made from a template keeps the plain name, while a copy of a living object gets
// "(Clone)". The copy also takes the position, children and components.
TEST_F(Scenes, TemplatesKeepTheirNameAndClonesAreNamedAsClones) {
    Resources::RegisterTemplate("Prefab/Test/Bike", [] {
        auto* root = GameObject::Create("Bike");
        root->AddComponent<Marker>();
        GameObject::Create("Wheel", root->transform());
        return root;
    });
    const Template* t = Resources::LoadTemplate("Prefab/Test/Bike");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Prefab/Test/None"), nullptr);
    GameObject* a = Object::Instantiate(t);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Bike");
    EXPECT_NE(GameObject::Find("Bike/Wheel"), nullptr);
    a->transform()->SetPosition({1, 2, 3});
    GameObject* b = Object::Instantiate(a);
    EXPECT_EQ(b->name(), "Bike(Clone)");
    EXPECT_EQ(b->transform()->position(), Vector3(1, 2, 3));
    EXPECT_NE(b->transform()->Find("Wheel"), nullptr);
    EXPECT_NE(b->GetComponent<Marker>(), nullptr);
}

class Tuning : public ScriptableObject {
public:
    float speed = 181.0f;
    int laps = 3;
    // Each value falls back to the member's current content, so a key absent from the file keeps
    // the initialiser above.
    void Deserialize(const Json& j) override {
        speed = j.value("speed", speed);
        laps = j.value("laps", laps);
    }
};

TEST_F(Scenes, DataAssetsReadOnceWithDefaultsWhereTheFileIsSilent) {
    engine::testing::TempDir assets;
    std::string old = Application::dataPath();
    Application::SetDataPath(assets.path());
    std::filesystem::create_directories(assets.path() + "/Resources/Cfg");
    {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before Load reads it.
        std::ofstream(assets.path() + "/Resources/Cfg/Tuning.json") << R"({"laps": 5})";
        std::ofstream(assets.path() + "/Resources/Cfg/Broken.json") << R"({"laps": )";
    }
    auto* t = Resources::Load<Tuning>("Cfg/Tuning");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->laps, 5);
    EXPECT_FLOAT_EQ(t->speed, 181.0f);
    // The same pointer comes back, so the second call did not create another asset.
    EXPECT_EQ(Resources::Load<Tuning>("Cfg/Tuning"), t);
    EXPECT_EQ(Resources::Load<Tuning>("Cfg/Missing"), nullptr);
    engine::testing::LogCapture log;
    // A file that cannot be parsed still gives an object, with its defaults and a log entry; a
    // file that does not exist gives null.
    auto* broken = Resources::Load<Tuning>("Cfg/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->laps, 3);
    EXPECT_TRUE(log.Contains("Cfg/Broken"));
    // The data path is static, so it is put back for the tests that follow.
    Application::SetDataPath(old);
}

// Makes a new root object when it goes, as a behaviour's OnDestroy may.
class Spawner : public Behaviour {
public:
    static inline int updates = 0;
    // Runs in the middle of the unload, which is what puts a new object into a world that is being
    // cleared.
    void OnDestroy() override { GameObject::Create("spawned")->AddComponent<Counter>(); }
    class Counter : public Behaviour {
    public:
        void Update() override { ++updates; }
    };
};

TEST_F(Scenes, AnObjectMadeWhileItsSceneUnloadsGoesWithTheScene) {
    SceneManager::RegisterScene("Spawning", [](Scene) { GameObject::Create("spawner")->AddComponent<Spawner>(); });
    SceneManager::LoadScene("Spawning");
    tw.Step();
    // The spawner is destroyed inside this call, and the object it creates then must not survive
    // into A.
    SceneManager::LoadScene("A");
    // Reset after the load, so any count comes from an object still updating in the new scene.
    Spawner::updates = 0;
    tw.Step(3);
    EXPECT_EQ(Spawner::updates, 0);
    EXPECT_EQ(GameObject::Find("spawned"), nullptr);
    EXPECT_EQ(FindObjectOfType<Spawner::Counter>(true), nullptr);
}

// The counterpart of the test above: here A stays active during the unload, so the new object is
// placed in A and survives.
TEST_F(Scenes, AnObjectMadeWhileAnotherSceneUnloadsBelongsToTheActiveScene) {
    SceneManager::RegisterScene("Spawning", [](Scene) { GameObject::Create("spawner")->AddComponent<Spawner>(); });
    SceneManager::LoadScene("A");
    SceneManager::LoadScene("Spawning", LoadSceneMode::Additive);
    auto op = SceneManager::UnloadSceneAsync("Spawning");
    tw.Step(2);
    ASSERT_TRUE(op && op->isDone());
    GameObject* spawned = GameObject::Find("spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->scene().name(), "A");
}

// Uses no fixture, because it needs a process without a world; the ASSERT guards that condition.
// Each query must return something empty, such as null, 0 or an invalid scene, instead of
// crashing.
TEST(SceneManagerWithoutWorld, LogsAndReadsEmpty) {
    ASSERT_EQ(World::current(), nullptr);
    engine::testing::LogCapture log;
    SceneManager::RegisterScene("Nowhere", [](Scene) {});
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
    EXPECT_FALSE(SceneManager::SetActiveScene(Scene(1)));
    EXPECT_EQ(SceneManager::sceneCount(), 0);
    EXPECT_FALSE(SceneManager::GetSceneAt(0).IsValid());
    EXPECT_FALSE(SceneManager::dontDestroyOnLoadScene().IsValid());
    // A handler added without a world is not kept, so the event still reads empty afterwards.
    SceneManager::sceneLoaded().Add(Delegate<void(Scene, LoadSceneMode)>([](Scene, LoadSceneMode) {}));
    EXPECT_TRUE(SceneManager::sceneLoaded().Empty());
    // The message must repeat from call to call rather than appear once.
    EXPECT_GE(log.Count("no world is running"), 9);
}

}  // namespace
