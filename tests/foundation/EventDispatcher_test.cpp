/*
 * Checks the event bus both directly, on an EventDispatcher component, and through the
 * EventDispatcherExtension calls that components make. The fixture's tests add listeners under a
 * key, dispatch it and compare one shared log with the exact expected order, because changes made
 * to a listener list during a dispatch take effect by list position. The tests after the fixture's
 * add no bus by hand: they rely on the one made on first use and follow its life through destroyed
 * owners, its own destruction, scene loads and quitting.
 */
#include "foundation/EventDispatcher.h"
#include "foundation/ApplicationState.h"
#include "foundation/EventKey.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace {

// A receiver whose operations record their calls, so listeners can be rebuilt from (receiver,
// operation) and compared as the owners do.
struct Recorder {
    std::string name;
    // Points at the fixture's log and does not own it. Recorders made by one test append to the
    // same vector, which is what makes the order between different listeners visible.
    std::vector<std::string>* calls;
    void OnEvent() { calls->push_back(name); }
    // The cast throws std::bad_any_cast unless the payload holds exactly an int, so payloads sent
    // to a Recorder must be plain ints. A payload of 3 sent to "payload" is logged as "payload=3".
    void OnPayload(const std::any& evt) { calls->push_back(name + "=" + std::to_string(std::any_cast<int>(evt))); }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    // The bus is an ordinary component on an object made here, so each test starts with its own
    // empty lists and can reuse small keys such as 1 or 6.
    EventDispatcherTest() : bus(engine::GameObject::Create("bus")->AddComponent<EventDispatcher>()) {}

    // The delegate is built from the address of r, so the recorder must be a named object that is
    // still alive when the key is dispatched. Two calls with the same r give delegates the bus
    // treats as the same listener, which lets tests drop one without having kept it.
    EventDispatcherDelegateNonParams Plain(Recorder& r) { return {&r, &Recorder::OnEvent}; }
    EventDispatcherDelegate WithPayload(Recorder& r) { return {&r, &Recorder::OnPayload}; }
    Recorder Make(const std::string& name) { return Recorder{name, &calls}; }

    // Members are initialised in order of declaration, so this has to stay ahead of bus, whose
    // initialiser creates a game object.
    engine::testing::TestWorld world;
    EventDispatcher* bus;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

}  // namespace

// One key holds two separate lists. A dispatch without an argument reaches the plain listeners
// alone, and one with a std::any reaches the payload listeners alone, even when both kinds are
// registered under that key.
TEST_F(EventDispatcherTest, KindsAreKeptApart) {
    Recorder withPayload = Make("payload"), plain = Make("plain");
    bus->addListener(EventKey::RequestFinishAtPosition, WithPayload(withPayload));
    bus->dispatch(EventKey::RequestFinishAtPosition);
    EXPECT_TRUE(calls.empty());

    bus->addListener(EventKey::RequestFinishAtPosition, Plain(plain));
    bus->dispatch(EventKey::RequestFinishAtPosition, std::any(3));
    EXPECT_EQ(calls, (Calls{"payload=3"}));
    bus->dispatch(EventKey::RequestFinishAtPosition);
    EXPECT_EQ(calls, (Calls{"payload=3", "plain"}));
    EXPECT_EQ(bus->ListenerCount(EventKey::RequestFinishAtPosition), 1u);
    EXPECT_EQ(bus->NonParamsListenerCount(EventKey::RequestFinishAtPosition), 1u);
}

// Adding a listener that is already in the list removes the old entry and appends it again: [a, b,
// c] plus a becomes [b, c, a], still three entries.
TEST_F(EventDispatcherTest, ListenersRunInOrderOfLastAdding) {
    Recorder a = Make("a"), b = Make("b"), c = Make("c");
    bus->addListener(1, Plain(a));
    bus->addListener(1, Plain(b));
    bus->addListener(1, Plain(c));
    bus->addListener(1, Plain(a));  // moves a to the end, once
    EXPECT_EQ(bus->NonParamsListenerCount(1), 3u);
    bus->dispatch(1);
    EXPECT_EQ(calls, (Calls{"b", "c", "a"}));

    calls.clear();
    // The payload list follows the same rule: [b, a] plus b becomes [a, b], so b runs once, last.
    bus->addListener(2, WithPayload(b));
    bus->addListener(2, WithPayload(a));
    bus->addListener(2, WithPayload(b));
    bus->dispatch(2, std::any(7));
    EXPECT_EQ(calls, (Calls{"a=7", "b=7"}));
}

// A drop finds its entry by comparing receiver and operation, so a delegate built on the spot
// removes one stored earlier.
TEST_F(EventDispatcherTest, ListenerBuiltAfreshDropsTheStoredOne) {
    Recorder a = Make("a"), b = Make("b");
    bus->addListener(1, Plain(a));
    bus->addListener(1, Plain(b));
    bus->dropListener(1, EventDispatcherDelegateNonParams(&a, &Recorder::OnEvent));
    bus->dispatch(1);
    EXPECT_EQ(calls, (Calls{"b"}));
    // Another receiver's identical operation is a different listener.
    Recorder a2 = Make("a2");
    // The list is [b] at this point and a2 was never added, so the drop matches nothing and the
    // count stays 1.
    bus->dropListener(1, Plain(a2));
    EXPECT_EQ(bus->NonParamsListenerCount(1), 1u);
}

// The dispatch walks the live list by index. From [self, b, c], self runs at index 0 and removes
// itself, leaving [b, c]; the walk goes on at index 1 and finds c.
TEST_F(EventDispatcherTest, SelfDropSkipsTheNextListenerOnce) {
    Recorder b = Make("b"), c = Make("c");
    // Declared before it is assigned because the lambda captures it by reference and names it when
    // dropping. It holds the finished delegate by the time the lambda runs.
    EventDispatcherDelegateNonParams self;
    // A lambda has no equality of its own, so Keyed is handed an owner and a name with it. That is
    // what lets dropListener recognise the entry when self is passed back.
    self = EventDispatcherDelegateNonParams::Keyed(this, "self", [&] {
        calls.push_back("self");
        bus->dropListener(5, self);
    });
    bus->addListener(5, self);
    bus->addListener(5, Plain(b));
    bus->addListener(5, Plain(c));
    bus->dispatch(5);
    EXPECT_EQ(calls, (Calls{"self", "c"}));  // b moved into self's place and was passed over
    calls.clear();
    bus->dispatch(5);
    EXPECT_EQ(calls, (Calls{"b", "c"}));
}

// From [a, dropA, c, d], dropA runs at index 1 and removes a, leaving [dropA, c, d]. The next
// index is 2, which is d, so c is missed for this dispatch although it is still registered.
TEST_F(EventDispatcherTest, DroppingAnEarlierListenerSkipsTheOneMovingIntoPlace) {
    Recorder a = Make("a"), c = Make("c"), d = Make("d");
    auto dropA = EventDispatcherDelegateNonParams::Keyed(this, "dropA", [&] {
        calls.push_back("dropA");
        bus->dropListener(6, Plain(a));
    });
    bus->addListener(6, Plain(a));
    bus->addListener(6, dropA);
    bus->addListener(6, Plain(c));
    bus->addListener(6, Plain(d));
    bus->dispatch(6);
    EXPECT_EQ(calls, (Calls{"a", "dropA", "d"}));
}

// Removing an entry beyond the current index shifts nothing already passed. [dropC, b, c] becomes
// [dropC, b], b runs at index 1 and the walk ends, so a dropped listener is not called from a
// stale copy of the list.
TEST_F(EventDispatcherTest, DroppingALaterListenerKeepsItFromRunning) {
    Recorder b = Make("b"), c = Make("c");
    auto dropC = EventDispatcherDelegateNonParams::Keyed(this, "dropC", [&] {
        calls.push_back("dropC");
        bus->dropListener(6, Plain(c));
    });
    bus->addListener(6, dropC);
    bus->addListener(6, Plain(b));
    bus->addListener(6, Plain(c));
    bus->dispatch(6);
    EXPECT_EQ(calls, (Calls{"dropC", "b"}));
}

// The end of the list is looked up again as the walk proceeds, so late, appended at index 2 while
// index 0 runs, is still reached. The hundred extra keys make the key table grow in the middle of
// the dispatch, which must not disturb the list being walked.
TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchRunsInIt) {
    Recorder late = Make("late"), b = Make("b");
    bool added = false;
    auto adder = EventDispatcherDelegate::Keyed(this, "adder", [&](const std::any& evt) {
        calls.push_back("adder=" + std::to_string(std::any_cast<int>(evt)));
        if (!added) {
            added = true;
            bus->addListener(9, WithPayload(late));
            // A new key while the dispatch runs leaves the running list alone.
            for (int k = 100; k < 200; ++k) bus->addListener(k, WithPayload(b));
        }
    });
    bus->addListener(9, adder);
    bus->addListener(9, WithPayload(b));
    bus->dispatch(9, std::any(1));
    EXPECT_EQ(calls, (Calls{"adder=1", "b=1", "late=1"}));
}

TEST_F(EventDispatcherTest, ReaddingTheRunningListenerMovesItAndRunsItAgainAtTheEnd) {
    Recorder b = Make("b");
    int runs = 0;
    EventDispatcherDelegateNonParams again;
    again = EventDispatcherDelegateNonParams::Keyed(this, "again", [&] {
        calls.push_back("again");
        // Re-adds itself on the first run alone. The second run, at index 1 of [b, again], leaves
        // the list as it is and the dispatch ends there.
        if (++runs == 1) bus->addListener(3, again);
    });
    bus->addListener(3, again);
    bus->addListener(3, Plain(b));
    bus->dispatch(3);
    // Re-adding removed it from index 0 (b moved into that place and was skipped) and appended it.
    EXPECT_EQ(calls, (Calls{"again", "again"}));
    calls.clear();
    // The order left behind by the first dispatch is [b, again], so b, skipped before, now runs
    // first.
    bus->dispatch(3);
    EXPECT_EQ(calls, (Calls{"b", "again"}));
}

// A dispatch is synchronous: the inner one finishes before the listener that started it goes on,
// and the outer walk then resumes at its own next index.
TEST_F(EventDispatcherTest, NestedDispatchRunsToItsEndFirst) {
    Recorder inner = Make("inner"), after = Make("after");
    auto outer = EventDispatcherDelegateNonParams::Keyed(this, "outer", [&] {
        calls.push_back("outer");
        bus->dispatch(2);
        calls.push_back("outer done");
    });
    bus->addListener(1, outer);
    bus->addListener(1, Plain(after));
    bus->addListener(2, Plain(inner));
    bus->dispatch(1);
    EXPECT_EQ(calls, (Calls{"outer", "inner", "outer done", "after"}));
}

// Having a list and having listeners are different states. Dispatching or dropping under an
// unknown key creates no list, while a list emptied by drops stays with a count of 0.
TEST_F(EventDispatcherTest, EmptyListsStayAndUnknownKeysAreIgnored) {
    Recorder a = Make("a"), b = Make("b");
    bus->dispatch(EventKey::RequestWinLevel);
    bus->dispatch(EventKey::RequestWinLevel, std::any(1));
    bus->dropListener(EventKey::RequestWinLevel, Plain(a));
    EXPECT_FALSE(bus->HasNonParamsListenerList(EventKey::RequestWinLevel));

    bus->addListener(EventKey::RequestWinLevel, Plain(a));
    bus->addListener(EventKey::RequestWinLevel, Plain(b));
    bus->dropListener(EventKey::RequestWinLevel, Plain(b));
    bus->dropListener(EventKey::RequestWinLevel, Plain(b));  // never there any more: ignored
    bus->dropListener(EventKey::RequestWinLevel, Plain(a));
    EXPECT_TRUE(bus->HasNonParamsListenerList(EventKey::RequestWinLevel));
    EXPECT_EQ(bus->NonParamsListenerCount(EventKey::RequestWinLevel), 0u);
    // The two kinds keep separate lists here too: neither the plain adds nor the earlier payload
    // dispatch made a payload list.
    EXPECT_FALSE(bus->HasListenerList(EventKey::RequestWinLevel));
    bus->dispatch(EventKey::RequestWinLevel);
    EXPECT_TRUE(calls.empty());
}

// Once a listener has destroyed the bus, the rest of the list still runs, so the dispatch must not
// depend on the component staying alive after a listener returns.
TEST_F(EventDispatcherTest, ListenerThatDestroysTheBusDoesNotBreakTheDispatch) {
    Recorder b = Make("b");
    auto destroyer = EventDispatcherDelegateNonParams::Keyed(this, "destroyer", [&] {
        calls.push_back("destroyer");
        // From here on bus points at a destroyed component, so the test looks only at calls
        // afterwards.
        engine::Object::DestroyImmediate(bus->gameObject());
    });
    bus->addListener(4, destroyer);
    bus->addListener(4, Plain(b));
    bus->dispatch(4);
    EXPECT_EQ(calls, (Calls{"destroyer", "b"}));
}

namespace {

// A component that talks to the bus the way the game's screens and bikes do.
class Listener : public engine::Behaviour {
public:
    // Runs inside AddComponent, so the listeners are registered before the test's first dispatch
    // without a frame being stepped.
    void Awake() override {
        EventDispatcherExtension::AddEvent(this, EventKey::RequestAutoDriveOn, EventDispatcherDelegateNonParams(this, &Listener::OnAutoDrive));
        EventDispatcherExtension::AddEvent(this, EventKey::RequestOpenMapPanelV2, EventDispatcherDelegate(this, &Listener::OnOpenMap));
    }
    // Builds the delegates again instead of storing them, which works because they are matched by
    // receiver and method. Each pair here has to mirror one in Awake, or that listener would stay
    // on the bus.
    void OnDestroy() override {
        EventDispatcherExtension::DropEvent(this, EventKey::RequestAutoDriveOn, EventDispatcherDelegateNonParams(this, &Listener::OnAutoDrive));
        EventDispatcherExtension::DropEvent(this, EventKey::RequestOpenMapPanelV2, EventDispatcherDelegate(this, &Listener::OnOpenMap));
    }
    void OnAutoDrive() { ++autoDrive; }
    void OnOpenMap(const std::any& evt) { season = std::any_cast<int>(evt); }
    int autoDrive = 0;
    // Starts at a value different from the -1 the test sends, so the check cannot pass on the
    // initial value.
    int season = -100;
};

}  // namespace

// No bus is set up here: the AddEvent calls in Awake bring it into being, and the later dispatches
// reach that same bus.
TEST(EventDispatcherExtension, ComponentsReachTheBusCreatedOnFirstUse) {
    engine::testing::TestWorld world;
    auto* listener = engine::GameObject::Create("listener")->AddComponent<Listener>();
    EventDispatcherExtension::DispatchEvent(listener, EventKey::RequestAutoDriveOn);
    EventDispatcherExtension::DispatchEvent(listener, EventKey::RequestOpenMapPanelV2, std::any(-1));
    EXPECT_EQ(listener->autoDrive, 1);
    EXPECT_EQ(listener->season, -1);

    // After its owner is gone its listeners are gone too.
    engine::Object::DestroyImmediate(listener->gameObject());
    // A dispatch needs a live caller, and the listener has just been destroyed, so a second
    // component takes over that role.
    auto* other = engine::GameObject::Create("other")->AddComponent<engine::Behaviour>();
    EventDispatcherExtension::DispatchEvent(other, EventKey::RequestAutoDriveOn);
    // Looks the bus up without creating one, so a null result would mean that the calls above had
    // not made it.
    auto* bus = engine::FindObjectOfType<EventDispatcher>();
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->NonParamsListenerCount(EventKey::RequestAutoDriveOn), 0u);
    EXPECT_EQ(bus->ListenerCount(EventKey::RequestOpenMapPanelV2), 0u);
}

TEST(EventDispatcherExtension, NothingHappensOnceTheBusIsDestroyed) {
    engine::testing::TestWorld world;
    auto* caller = engine::GameObject::Create("caller")->AddComponent<engine::Behaviour>();
    int calls = 0;
    auto counter = EventDispatcherDelegateNonParams::Keyed(caller, "count", [&] { ++calls; });
    EventDispatcherExtension::AddEvent(caller, 7, counter);
    EventDispatcherExtension::DispatchEvent(caller, 7);
    // Proves that the counter is wired up, so the unchanged count after the bus is gone means the
    // later calls were ignored.
    ASSERT_EQ(calls, 1);
    engine::Object::DestroyImmediate(engine::FindObjectOfType<EventDispatcher>()->gameObject());
    EventDispatcherExtension::AddEvent(caller, 7, counter);
    EventDispatcherExtension::DispatchEvent(caller, 7);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::FindObjectOfType<EventDispatcher>(), nullptr);  // not made again
}

// Nothing drops the first listener, and its lambda could still run, as it captures just the local
// vector. Its absence from the log therefore comes from the bus taking note that the owner is
// destroyed.
TEST(EventDispatcherExtension, ListenerOfADestroyedOwnerThatForgotToDropIsPassedOver) {
    engine::testing::TestWorld world;
    auto* forgetful = engine::GameObject::Create("forgetful")->AddComponent<engine::Behaviour>();
    auto* keeper = engine::GameObject::Create("keeper")->AddComponent<engine::Behaviour>();
    std::vector<std::string> calls;
    EventDispatcherExtension::AddEvent(forgetful, 1003, EventDispatcherDelegateNonParams::Keyed(forgetful, "f", [&] { calls.push_back("forgetful"); }));
    EventDispatcherExtension::AddEvent(keeper, 1003, EventDispatcherDelegateNonParams::Keyed(keeper, "k", [&] { calls.push_back("keeper"); }));
    engine::Object::DestroyImmediate(forgetful->gameObject());
    EventDispatcherExtension::DispatchEvent(keeper, 1003);
    EXPECT_EQ(calls, (std::vector<std::string>{"keeper"}));
}

TEST(EventDispatcherSingleton, MadeOnFirstUseAndKeptAcrossSceneLoads) {
    engine::testing::TestWorld world;
    engine::SceneManager::RegisterScene("A", [](engine::Scene) {});
    engine::SceneManager::RegisterScene("B", [](engine::Scene) {});
    // A scene is loaded before the bus is made, so loading B afterwards replaces the scene that
    // was current at its creation.
    engine::SceneManager::LoadScene("A");
    EventDispatcher* bus = EventDispatcher::Instance();
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->gameObject()->name(), "__EventDispatcher (Singleton)");
    int calls = 0;
    auto counter = EventDispatcherDelegateNonParams::Keyed(bus, "count", [&] { ++calls; });
    bus->addListener(EventKey::RequestGetNewBike, counter);
    engine::SceneManager::LoadScene("B");
    world.Step();
    ASSERT_EQ(EventDispatcher::Instance(), bus);
    // A null caller is accepted: the event still goes to the shared bus, where the counter was
    // added directly.
    EventDispatcherExtension::DispatchEvent(nullptr, EventKey::RequestGetNewBike);
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcherSingleton, ComponentCallsDoNothingWhileTheAppQuits) {
    engine::testing::TestWorld world;
    ApplicationState::RunOnStart();
    int calls = 0;
    // The owner handed to Keyed can be any address, here that of a local int; it need not be an
    // engine object.
    auto counter = EventDispatcherDelegateNonParams::Keyed(&calls, "count", [&] { ++calls; });
    // Added before quitting, so the bus already holds the counter. A count of 0 at the end then
    // shows that the dispatch was stopped, not that nobody was listening.
    EventDispatcherExtension::AddEvent(nullptr, EventKey::RequestRace, counter);
    engine::Application::NotifyQuitting();
    EventDispatcherExtension::AddEvent(nullptr, EventKey::RequestRace, counter);
    EventDispatcherExtension::DispatchEvent(nullptr, EventKey::RequestRace);
    EXPECT_EQ(calls, 0);
    // Instance returns null while the application quits, so code that calls it directly has to
    // allow for that.
    EXPECT_EQ(EventDispatcher::Instance(), nullptr);
}
