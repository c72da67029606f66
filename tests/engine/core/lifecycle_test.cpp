/*
 * Pins down when the engine calls a behaviour's lifecycle methods and in what order. Probe writes
 * a line to the shared g_log from each callback it overrides, and the tests compare that log with
 * an exact expected list. Optional hooks on a probe let a test create or destroy objects from
 * inside a callback. Most tests drive the world frame by frame through the fixture; the later ones
 * also cover lookups, references to destroyed objects, shutdown and the application's focus and
 * pause notices.
 */
#include "engine/Engine.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by the probes and the local classes below. It outlives a single test, so the fixture
// clears it in SetUp.
std::vector<std::string> g_log;

class Probe : public Behaviour {
public:
    std::string id() const { return gameObject()->name(); }
    // Empty unless a test sets them, and tested before the call, since calling an empty
    // std::function throws.
    std::function<void(Probe*)> onAwake, onUpdate, onStart;
    // Logs before running the hook, so whatever the hook creates appears in the log after its
    // maker.
    void Awake() override { g_log.push_back(id() + ".Awake"); if (onAwake) onAwake(this); }
    void OnEnable() override { g_log.push_back(id() + ".OnEnable"); }
    void Start() override { g_log.push_back(id() + ".Start"); if (onStart) onStart(this); }
    void FixedUpdate() override { g_log.push_back(id() + ".FixedUpdate"); }
    void Update() override { g_log.push_back(id() + ".Update"); if (onUpdate) onUpdate(this); }
    void LateUpdate() override { g_log.push_back(id() + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(id() + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id() + ".OnDestroy"); }
};

// Outside a BuildScope, Awake and OnEnable have already run when this returns. Setting onAwake on
// the result is then too late; onStart and onUpdate still work.
Probe* MakeProbe(const std::string& id, Transform* parent = nullptr) {
    auto* go = GameObject::Create(id, parent);
    return go->AddComponent<Probe>();
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // A frame as long as the fixed step gives one FixedUpdate per Step, which is what lets the
    // tests list exact sequences.
    engine::testing::TestWorld tw{0.02f};  // one fixed step per frame
};

TEST_F(Lifecycle, CallbackOrderOfOneFrame) {
    MakeProbe("a");
    std::vector<std::string> expected = {"a.Awake", "a.OnEnable"};
    EXPECT_EQ(g_log, expected);
    g_log.clear();
    tw.Step();
    expected = {"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(Lifecycle, ObjectCreatedInAwakeWakesAtOnceAndStartsBeforeFirstUpdate) {
    auto* go = GameObject::Create("a");
    bool made = false;
    {
        // Holds back Awake so that onAwake can be set first. The callbacks run when the scope
        // closes.
        BuildScope scope;
        auto* p = go->AddComponent<Probe>();
        p->onAwake = [&](Probe*) {
            if (!made) { made = true; MakeProbe("b"); }
        };
    }
    // b is created within a's Awake and finishes both its callbacks there, before a gets OnEnable.
    std::vector<std::string> expected = {"a.Awake", "b.Awake", "b.OnEnable", "a.OnEnable"};
    EXPECT_EQ(g_log, expected);
    g_log.clear();
    tw.Step();
    // Start follows the order in which the behaviours were enabled.
    expected = {"b.Start", "a.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(Lifecycle, ObjectCreatedInUpdateStartsOnTheNextFrame) {
    auto* a = MakeProbe("a");
    bool made = false;
    a->onUpdate = [&](Probe*) {
        if (!made) { made = true; MakeProbe("b"); }
    };
    tw.Step();
    g_log.clear();
    // created during the first frame's Update: woke then, no Update that frame
    tw.Step();
    // a started in the first frame, so b.Start is the only Start left, and it comes before b's
    // first FixedUpdate.
    std::vector<std::string> expected = {"b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(Lifecycle, BuildScopeDefersCallbacksUntilTheTreeIsWired) {
    {
        BuildScope scope;
        auto* root = MakeProbe("root");
        MakeProbe("child", root->transform());
        EXPECT_TRUE(g_log.empty());
    }
    // The order is by object, parent first: root gets both its callbacks before child gets its
    // Awake.
    std::vector<std::string> expected = {"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(Lifecycle, ActivationPropagatesAndAwakesOnce) {
    auto* root = GameObject::Create("root");
    root->SetActive(false);
    // Under an inactive parent the new probe gets no callbacks at all; its Awake waits for the
    // first activation.
    MakeProbe("child", root->transform());
    EXPECT_TRUE(g_log.empty());
    root->SetActive(true);
    std::vector<std::string> expected = {"child.Awake", "child.OnEnable"};
    EXPECT_EQ(g_log, expected);
    g_log.clear();
    root->SetActive(false);
    root->SetActive(true);
    // Awake is missing here because it runs once in a behaviour's life, while OnEnable and
    // OnDisable follow each switch.
    expected = {"child.OnDisable", "child.OnEnable"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButDoesNotEnableOrUpdate) {
    auto* go = GameObject::Create("a");
    Probe* p;
    {
        BuildScope scope;
        p = go->AddComponent<Probe>();
        // Has to happen inside the scope; otherwise OnEnable would have run already when
        // AddComponent returned.
        p->SetEnabled(false);
    }
    tw.Step();
    std::vector<std::string> expected = {"a.Awake"};
    EXPECT_EQ(g_log, expected);
    p->SetEnabled(true);
    tw.Step();
    expected = {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(Lifecycle, RefReadsNullOnlyAfterTheFrameEnds) {
    auto* parent = MakeProbe("p");
    auto* child = MakeProbe("c", parent->transform());
    Ref<Probe> rp(parent), rc(child);
    Ref<GameObject> rcg(child->gameObject());
    tw.Step();
    Object::Destroy(parent->gameObject());
    // Destroy only marks the object. It stays usable until the end of the next stepped frame, and
    // the child goes with its parent.
    EXPECT_TRUE(rp);
    EXPECT_TRUE(rc);
    tw.Step();
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rcg);
    EXPECT_TRUE(rc == nullptr);
    EXPECT_EQ(GameObject::Find("c"), nullptr);
}

TEST_F(Lifecycle, DestroyDuringUpdateStillRunsNoMoreCallbacksAfterwards) {
    auto* a = MakeProbe("a");
    tw.Step();
    a->onUpdate = [](Probe* self) { Object::Destroy(self->gameObject()); };
    g_log.clear();
    tw.Step();
    // The frame in which Destroy is called is finished first, so LateUpdate still comes, followed
    // by the two teardown callbacks.
    std::vector<std::string> expected = {"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(Lifecycle, DestroyWithDelay) {
    auto* a = MakeProbe("a");
    Ref<Probe> r(a);
    Object::Destroy(a->gameObject(), 0.1f);
    tw.Step(4);  // 0.08 s
    EXPECT_TRUE(r);
    // Two more frames bring the total to 0.12 s, past the 0.1 s delay.
    tw.Step(2);
    EXPECT_FALSE(r);
}

TEST_F(Lifecycle, DestroyImmediateIsAtOnce) {
    auto* a = MakeProbe("a");
    Ref<Probe> r(a);
    Object::DestroyImmediate(a->gameObject());
    EXPECT_FALSE(r);
    // Both teardown callbacks have run before DestroyImmediate returns; no frame is stepped here.
    std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    auto* a = MakeProbe("a");
    Ref<GameObject> g(a->gameObject());
    Object::Destroy(a);
    tw.Step();
    EXPECT_TRUE(g);
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
}

TEST_F(Lifecycle, FindByTypeNameTagAndPath) {
    auto* a = MakeProbe("Root");
    auto* b = MakeProbe("Child", a->transform());
    b->gameObject()->SetTag("Player");
    auto* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Probe>();
    // Deactivated after its probe was added. The plain lookups skip it, and passing true brings it
    // back: Root, Child and Hidden make three.
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("Child"), b->gameObject());
    EXPECT_EQ(GameObject::Find("Root/Child"), b->gameObject());
    EXPECT_EQ(GameObject::Find("/Root/Child"), b->gameObject());
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), b->gameObject());
    // Root and Child both match; the one created first is returned.
    EXPECT_EQ(FindObjectOfType<Probe>(), a);
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 3u);
    EXPECT_EQ(a->transform()->Find("Child"), b->transform());
    // Names are matched with their case.
    EXPECT_EQ(a->transform()->Find("child"), nullptr);
}

TEST_F(Lifecycle, ApplicationQuitRunsCallbacksAndQuittingEvent) {
    class Quitter : public Behaviour {
    public:
        void OnApplicationQuit() override { g_log.push_back("quit"); }
        void OnDestroy() override { g_log.push_back("destroy"); }
    };
    GameObject::Create("q")->AddComponent<Quitter>();
    bool notified = false;
    Application::quitting().Add([&] { notified = true; });
    tw.world().Shutdown();
    EXPECT_TRUE(notified);
    EXPECT_TRUE(Application::isQuitting());
    // Behaviours hear of the quit while they still exist, and are destroyed afterwards in the same
    // Shutdown call.
    std::vector<std::string> expected = {"quit", "destroy"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(Lifecycle, FocusAndPauseReachBehaviours) {
    class Watcher : public Behaviour {
    public:
        void OnApplicationFocus(bool f) override { g_log.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { g_log.push_back(p ? "pause" : "resume"); }
    };
    GameObject::Create("w")->AddComponent<Watcher>();
    Application::NotifyFocus(false);
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    std::vector<std::string> expected = {"blur", "pause", "resume"};
    EXPECT_EQ(g_log, expected);
}

}  // namespace
