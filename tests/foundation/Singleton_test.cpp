/*
 * Checks three ways of keeping a single instance, plus typed asset loading and the quitting flag,
 * in a world with two empty scenes. Instances are reached through static accessors, which find an
 * existing component or create an object for it, and most are then moved to the scene that
 * survives loads. The kinds differ in what a duplicate loses and in whether a destroyed instance
 * is made again. Several tests depend on order: a build scope delays waking so that fields can be
 * set first, and a step is needed for Start and for deferred destruction.
 */
#include "engine/Engine.h"
#include "engine/testing/TestWorld.h"
#include "foundation/ApplicationState.h"
#include "foundation/DataAsset.h"
#include "foundation/SSingleton.h"
#include "foundation/SingletonComponent.h"
#include "foundation/SingletonService.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace engine;

namespace {

// Tallies how often each lifecycle hook ran, so tests can tell one announcement from two.
struct Counts {
    int awakened = 0, started = 0, destroyed = 0;
};

// The singleton under test; its hooks just count their calls.
class Bus : public SSingleton<Bus> {
public:
    // Static, because hooks may run on an instance the test holds no pointer to, or after it has
    // been destroyed.
    static inline Counts counts;

protected:
    void SingletonAwakened() override { ++counts.awakened; }
    void SingletonStarted() override { ++counts.started; }
    void SingletonDestroyed() override { ++counts.destroyed; }
};

// An unrelated component that shows whether an object outlives the removal of its duplicate
// singleton.
class Other : public Behaviour {};

// True when the object lives in the scene that loads do not clear; null counts as not kept.
bool Kept(GameObject* go) { return go && go->scene() == SceneManager::dontDestroyOnLoadScene(); }

class Singletons : public ::testing::Test {
protected:
    void SetUp() override {
        // The counts are static and outlast a test, so each test has to start them from zero.
        Bus::counts = Counts();
        SceneManager::RegisterScene("A", [](Scene) {});
        SceneManager::RegisterScene("B", [](Scene) {});
        SceneManager::LoadScene("A");
    }
    engine::testing::TestWorld tw;
};

// ---------------------------------------------------------------- SSingleton

TEST_F(Singletons, SSingletonIsCreatedOnFirstAccessAndSurvivesSceneLoads) {
    Bus* bus = Bus::Instance();
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->gameObject()->name(), "__Bus (Singleton)");
    EXPECT_TRUE(Kept(bus->gameObject()));
    EXPECT_TRUE(Bus::IsAwakened());
    // The instance wakes during the first access, but Start waits for the next step.
    EXPECT_FALSE(Bus::IsStarted());
    EXPECT_EQ(Bus::Instance(), bus);
    tw.Step();
    EXPECT_TRUE(Bus::IsStarted());
    // One load replaces the scene and one adds to it; neither may wake, start or create a second
    // instance.
    SceneManager::LoadScene("B");
    SceneManager::LoadScene("A", LoadSceneMode::Additive);
    tw.Step();
    EXPECT_EQ(Bus::Instance(), bus);
    EXPECT_EQ(Bus::counts.awakened, 1);
    EXPECT_EQ(Bus::counts.started, 1);
    EXPECT_EQ(FindObjectsOfType<Bus>().size(), 1u);
}

TEST_F(Singletons, SSingletonDuplicateLosesOnlyItsComponentAndWarnsWhenTracing) {
    engine::testing::LogCapture log;
    auto* first = GameObject::Create("first");
    first->AddComponent<Bus>();
    auto* second = GameObject::Create("second");
    Bus* dup = nullptr;
    {
        // The scope holds back waking until it closes. PrintTrace is thus already set when the
        // duplicate wakes and reports itself; set after a plain AddComponent, it would come too
        // late for the warning.
        BuildScope scope;
        dup = second->AddComponent<Bus>();
        dup->PrintTrace = true;
        second->AddComponent<Other>();
    }
    EXPECT_EQ(Bus::Instance(), first->GetComponent<Bus>());
    EXPECT_TRUE(Kept(first));
    // Losing the contest leaves the second object in its own scene, which is why the later load of
    // B destroys it and spares the first.
    EXPECT_FALSE(Kept(second));
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("duplicated singleton instance Bus on second"));
    tw.Step();
    // After the step the duplicate component is gone, while its object and the other component on
    // it remain.
    ASSERT_TRUE(second->alive());
    EXPECT_EQ(second->GetComponent<Bus>(), nullptr);
    EXPECT_NE(second->GetComponent<Other>(), nullptr);
    EXPECT_EQ(Bus::counts.awakened, 1);
    EXPECT_EQ(Bus::counts.started, 1);
    // The duplicate's removal is not the singleton's destruction.
    EXPECT_FALSE(Bus::IsDestroyed());
    EXPECT_EQ(Bus::counts.destroyed, 0);
    SceneManager::LoadScene("B");
    EXPECT_TRUE(first->alive());
    EXPECT_FALSE(second->alive());
}

TEST_F(Singletons, DestroyedSSingletonIsNeverRecreated) {
    Bus* bus = Bus::Instance();
    tw.Step();
    Object::Destroy(bus->gameObject());
    tw.Step();
    EXPECT_TRUE(Bus::IsDestroyed());
    EXPECT_EQ(Bus::counts.destroyed, 1);
    // Asked twice, so that an instance made by the first call would show up in the second, in the
    // search or under the singleton's object name.
    EXPECT_EQ(Bus::Instance(), nullptr);
    EXPECT_EQ(Bus::Instance(), nullptr);
    EXPECT_TRUE(FindObjectsOfType<Bus>().empty());
    EXPECT_EQ(GameObject::Find("__Bus (Singleton)"), nullptr);
}

TEST_F(Singletons, SSingletonAddedAfterDestructionRegistersWithoutSecondAnnouncement) {
    Bus* bus = Bus::Instance();
    tw.Step();
    // Destroyed at once, so the new component wakes with no live instance registered and can take
    // the place.
    Object::DestroyImmediate(bus->gameObject());
    auto* late = GameObject::Create("late")->AddComponent<Bus>();
    tw.Step();
    EXPECT_EQ(Bus::Instance(), late);
    // The late component is returned by Instance, but the awakened and started hooks are not run
    // again, and the destroyed flag stays set.
    EXPECT_EQ(Bus::counts.awakened, 1);
    EXPECT_EQ(Bus::counts.started, 1);
    EXPECT_TRUE(Bus::IsDestroyed());
}

TEST_F(Singletons, SSingletonFoundInASceneBeingBuiltIsRegisteredAndKept) {
    Bus* placed = nullptr;
    // The builder runs inside LoadScene, so capturing the local pointer by reference is fine and
    // it is filled in by the time the load returns.
    SceneManager::RegisterScene("WithBus", [&](Scene) {
        placed = GameObject::Create("Placed")->AddComponent<Bus>();
        // The accessor has to search for the component here, since it has not yet registered
        // itself. Creating a new one instead would leave two.
        EXPECT_EQ(Bus::Instance(), placed);  // before its creation stage has run
    });
    SceneManager::LoadScene("WithBus");
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(Kept(placed->gameObject()));
    EXPECT_EQ(Bus::counts.awakened, 1);
    SceneManager::LoadScene("A");
    EXPECT_EQ(Bus::Instance(), placed);
    EXPECT_EQ(GameObject::Find("__Bus (Singleton)"), nullptr);
}

TEST_F(Singletons, SSingletonYieldsNoneWhileQuitting) {
    // The start hook subscribes the flag to the quit event, so it must run before the
    // notification.
    ApplicationState::RunOnStart();
    Application::NotifyQuitting();
    EXPECT_TRUE(ApplicationState::IsQuitting());
    EXPECT_EQ(Bus::Instance(), nullptr);
    EXPECT_TRUE(FindObjectsOfType<Bus>().empty());
}

TEST_F(Singletons, SSingletonQuittingAlsoHidesALiveInstance) {
    ApplicationState::RunOnStart();
    Bus* bus = Bus::Instance();
    ASSERT_NE(bus, nullptr);
    // Shutting the world down raises the flag, after which the accessor returns null even though
    // an instance had been registered.
    tw.world().Shutdown();
    EXPECT_EQ(Bus::Instance(), nullptr);
}

// Creation, a duplicate and destruction each have a trace line, and with the switch at its default
// none may be written.
TEST_F(Singletons, NoTraceLinesWithPrintTraceOff) {
    engine::testing::LogCapture log;
    Bus::Instance();
    GameObject::Create("dup")->AddComponent<Bus>();
    tw.Step();
    Object::Destroy(Bus::Instance()->gameObject());
    tw.Step();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Singletons, TraceLinesCarryFrameClassAndMessage) {
    engine::testing::LogCapture log;
    // Three steps bring the frame number to 3, which is the first bracket of the expected lines.
    tw.Step(3);
    Bus* bus = nullptr;
    {
        // PrintTrace has to be set before waking, or the Awake line would be missing.
        BuildScope scope;
        bus = GameObject::Create("Traced")->AddComponent<Bus>();
        bus->PrintTrace = true;
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].first, LogType::Log);
    EXPECT_EQ(log.lines()[0].second, "<b>[3][BUS] Awake Bus on Traced </b>");
    tw.Step();
    // The step moved the frame to 4 and ran Start. Destroying immediately, without another step,
    // puts the OnDestroy line in frame 4 as well.
    Object::DestroyImmediate(bus->gameObject());
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[1].second, "<b>[4][BUS] Start Bus on Traced </b>");
    EXPECT_EQ(log.lines()[2].second, "<b>[4][BUS] OnDestroy Bus on Traced </b>");
}

// ---------------------------------------------------------------- SingletonComponent

class Loader : public SingletonComponent<Loader> {};

TEST_F(Singletons, SingletonComponentIsCreatedNamedAfterItsClassAndKept) {
    // Asking whether an instance exists must not create one, which the lookup by name confirms.
    EXPECT_FALSE(Loader::IsInstanceExisting());
    EXPECT_EQ(GameObject::Find("Loader"), nullptr);
    Loader* l = Loader::Instance();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(Loader::IsInstanceExisting());
    EXPECT_EQ(l->gameObject()->name(), "Loader");
    EXPECT_TRUE(Kept(l->gameObject()));
    SceneManager::LoadScene("B");
    EXPECT_EQ(Loader::Instance(), l);
}

TEST_F(Singletons, SingletonComponentUsesTheSceneOneAndDuplicatesLoseTheirObject) {
    auto* scenic = GameObject::Create("Scenic")->AddComponent<Loader>();
    // Held by Refs: the duplicate's object is freed once its destruction takes effect.
    engine::Ref<GameObject> dupObject(GameObject::Create("Dup"));
    engine::Ref<Loader> kept(scenic);
    // The instance from the scene is already registered, so this one is the duplicate. Here the
    // whole object is destroyed, not just the component as with SSingleton.
    dupObject->AddComponent<Loader>();
    EXPECT_EQ(Loader::Instance(), scenic);
    // The destruction is deferred, so the reference turns null after a step.
    tw.Step();
    EXPECT_FALSE(dupObject);
    EXPECT_TRUE(kept);
}

TEST_F(Singletons, SingletonComponentNotKeptIsRemadeAfterASceneLoad) {
    Loader* first = nullptr;
    {
        BuildScope scope;
        first = GameObject::Create("First")->AddComponent<Loader>();
        // Set inside the scope because the flag is read when the component wakes; later, the
        // object would already have been moved to the kept scene.
        first->keepAcrossScenes = false;
    }
    EXPECT_EQ(Loader::Instance(), first);
    EXPECT_FALSE(Kept(first->gameObject()));
    // The id is saved before the load destroys the object. Ids are compared because the old
    // pointer can't be read any more and its address might be reused.
    int firstId = first->GetInstanceID();
    SceneManager::LoadScene("B");
    EXPECT_FALSE(Loader::IsInstanceExisting());
    Loader* second = Loader::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), firstId);
    EXPECT_EQ(second->gameObject()->name(), "Loader");
}

// ---------------------------------------------------------------- SingletonService

class Svc : public SingletonService<Svc> {
public:
    // Counts hook calls per object, so a remade service starts again from zero.
    int onInstance = 0;
    // Creates the service on demand and makes it again when the reference has gone null.
    static Svc* instance() {
        if (!_svc.get()) _svc = NewInstance();
        return _svc.get();
    }
    // A Ref instead of a raw pointer: it reads as null once the object is destroyed, which is what
    // lets the accessor notice and remake it.
    static inline Ref<Svc> _svc;

protected:
    // Runs when the service is adopted or created through NewInstance, not when the component
    // wakes.
    void OnInstance() override { ++onInstance; }
};

// Placed on a child of the template, to prove that the whole template was copied.
class Marker : public Behaviour {};

TEST_F(Singletons, ServiceUsesAnExistingObjectNamedAfterItsClassAndCallsOnInstance) {
    auto* existing = GameObject::Create("Svc")->AddComponent<Svc>();
    // Merely adding the component does not call the hook; the first access does, and it also moves
    // the object to the kept scene.
    EXPECT_EQ(existing->onInstance, 0);
    Svc* s = Svc::instance();
    EXPECT_EQ(s, existing);
    EXPECT_EQ(s->onInstance, 1);
    EXPECT_TRUE(Kept(s->gameObject()));
}

TEST_F(Singletons, ServiceIgnoresAnObjectOfItsNameWithoutTheComponent) {
    auto* impostor = GameObject::Create("Svc");
    Svc* s = Svc::instance();
    ASSERT_NE(s, nullptr);
    // The object with the matching name is neither used nor given the component; a second object
    // of the same name is made beside it.
    EXPECT_NE(s->gameObject(), impostor);
    EXPECT_EQ(s->gameObject()->name(), "Svc");
    EXPECT_EQ(s->onInstance, 1);
    EXPECT_EQ(impostor->GetComponent<Svc>(), nullptr);
}

TEST_F(Singletons, ServiceFromATemplateKeepsTheTemplateName) {
    Resources::RegisterTemplate("Prefab/Manager/SvcTemplate", [] {
        auto* go = GameObject::Create("SvcTemplate");
        go->AddComponent<Svc>();
        GameObject::Create("Child", go->transform())->AddComponent<Marker>();
        return go;
    });
    // The second argument is the keep flag: with false the service stays in the current scene. The
    // hook still runs once.
    Svc* s = Svc::NewInstance("Prefab/Manager/SvcTemplate", false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->name(), "SvcTemplate");
    EXPECT_NE(s->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_FALSE(Kept(s->gameObject()));
    EXPECT_EQ(s->onInstance, 1);
}

TEST_F(Singletons, ServiceWithABrokenTemplateIsLoggedAndMadePlain) {
    Resources::RegisterTemplate("Prefab/Empty", [] { return GameObject::Create("Empty"); });
    engine::testing::LogCapture log;
    // Both failures, an unregistered path and a template without the component, log a message and
    // fall back to a plain object named after the class.
    Svc* missing = Svc::NewInstance("Prefab/Nowhere");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->gameObject()->name(), "Svc");
    EXPECT_TRUE(log.Contains("no template at Prefab/Nowhere"));
    // Removed first, since an existing object named Svc would otherwise be found and reused
    // instead of the template being tried.
    Object::DestroyImmediate(missing->gameObject());
    Svc* wrong = Svc::NewInstance("Prefab/Empty");
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->gameObject()->name(), "Svc");
    // The copy made from the unusable template must not be left in the scene.
    EXPECT_EQ(GameObject::Find("Empty"), nullptr);
    EXPECT_TRUE(log.Contains("holds no such component"));
}

TEST_F(Singletons, DestroyedServiceIsRemadeByItsAccessor) {
    Svc* first = Svc::instance();
    // Saved while the first service is alive, because its pointer is invalid after the step.
    int firstId = first->GetInstanceID();
    Object::Destroy(first->gameObject());
    tw.Step();
    Svc* second = Svc::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), firstId);
    EXPECT_EQ(second->onInstance, 1);
}

// Having had an instance before quitting is what switches creation off; the next test shows that
// quitting alone does not.
TEST_F(Singletons, ServiceCreatesNothingAfterQuitWhileOneExisted) {
    ASSERT_NE(Svc::instance(), nullptr);
    Application::NotifyQuitting();
    EXPECT_TRUE(Svc::instanceOff());
    EXPECT_EQ(Svc::NewInstance(), nullptr);
}

TEST_F(Singletons, ServiceIsStillMadeWhenNoneExistedAtQuit) {
    Application::NotifyQuitting();
    EXPECT_FALSE(Svc::instanceOff());
    EXPECT_NE(Svc::NewInstance(), nullptr);
}

// ---------------------------------------------------------------- DataAsset, ApplicationState

class Table : public DataAsset<Table> {
public:
    int rows = 3;
};
// A second asset class with nothing of its own, used to ask for a Table under the wrong type.
class Chart : public DataAsset<Chart> {};

TEST_F(Singletons, DataAssetLoadsByPathAndRefusesOtherClasses) {
    auto t = std::make_unique<Table>();
    // Ownership moves to Resources below, so the raw pointer is kept to show that loading returns
    // that same object and not a copy.
    Table* raw = t.get();
    Resources::RegisterAsset("Prefab/Manager/Table", std::move(t));
    EXPECT_EQ(Table::LoadAsset("Prefab/Manager/Table"), raw);
    // The path exists but holds another class, so the result is null, just as for a missing path.
    EXPECT_EQ(Chart::LoadAsset("Prefab/Manager/Table"), nullptr);
    EXPECT_EQ(Table::LoadAsset("Prefab/Manager/Missing"), nullptr);
}

TEST_F(Singletons, QuittingFlagFollowsTheEngineOnlyAfterTheStartHook) {
    // Without the start hook nothing listens to the quit event, so the flag stays false.
    Application::NotifyQuitting();
    EXPECT_FALSE(ApplicationState::IsQuitting());
}

TEST_F(Singletons, StartHookSubscribesOnceAndSetsTheInvariantCulture) {
    // Starts from a different locale, so the switch to "C" below can be seen.
    std::setlocale(LC_ALL, "C.UTF-8");
    ApplicationState::RunOnStart();
    // The second call must not subscribe again, hence the count of one below.
    ApplicationState::RunOnStart();
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    // The C++ global locale is separate from the C one, and setlocale does not change it, so both
    // are checked.
    EXPECT_EQ(std::locale().name(), "C");
    EXPECT_EQ(Application::quitting().Count(), 1u);
    EXPECT_FALSE(ApplicationState::IsQuitting());
    Application::NotifyQuitting();
    EXPECT_TRUE(ApplicationState::IsQuitting());
}

}  // namespace
