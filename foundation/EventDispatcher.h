#pragma once
// The game's event bus: a run-long singleton (reach it through EventDispatcher::Instance(), which
// creates it on first use) mapping integer keys (EventKey) to ordered listener
// lists. Listeners without a payload and listeners with one live in two separate tables, and a
// dispatch reaches only its own kind. Main thread only; other threads go through RunOnGameThread.
//
// Dispatch walks a key's list by index and reads the length again before every call, so:
// listeners run in the order they were (last) added; one added to the key during the dispatch runs
// later in that dispatch; one dropped during it shifts those behind it forward, and if it stood at or
// before the current place, the listener that moves into that place is skipped this once.
#include "foundation/SSingleton.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <any>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

// Listeners are bound to a receiver and an operation; one built afresh from the same pair is equal
// to the stored one, which is how owners drop what they added.
using EventDispatcherDelegateNonParams = engine::Delegate<void()>;
// The payload is carried as std::any; every payload the game sends is an int.
using EventDispatcherDelegate = engine::Delegate<void(const std::any& evtData)>;

class IEventDispatcher {
public:
    virtual ~IEventDispatcher() = default;
    virtual void addListener(int evtKey, EventDispatcherDelegate listener) = 0;
    virtual void dropListener(int evtKey, EventDispatcherDelegate listener) = 0;
    virtual void dispatch(int evtKey, const std::any& evt) = 0;
};

class EventDispatcher : public SSingleton<EventDispatcher>, public IEventDispatcher {
public:
    EventDispatcher();

    // Appends the listener to the key's list; one already there is moved to the end, not doubled.
    void addListener(int evtKey, EventDispatcherDelegate listener) override;
    void addListener(int evtKey, EventDispatcherDelegateNonParams listener);
    // The same, for a listener that belongs to a scene object: should the owner be destroyed without
    // dropping it, the listener is passed over instead of being called into a destroyed object.
    void addListener(int evtKey, EventDispatcherDelegate listener, const engine::Object* owner);
    void addListener(int evtKey, EventDispatcherDelegateNonParams listener, const engine::Object* owner);
    // Removes every entry equal to the listener; the key's list stays, possibly empty.
    void dropListener(int evtKey, EventDispatcherDelegate listener) override;
    void dropListener(int evtKey, EventDispatcherDelegateNonParams listener);
    // Calls the key's payload listeners with evt / its no-payload listeners.
    void dispatch(int evtKey, const std::any& evt) override;
    void dispatch(int evtKey);

    // How many listeners of each kind a key holds (none when the key has no list).
    std::size_t ListenerCount(int evtKey) const;
    std::size_t NonParamsListenerCount(int evtKey) const;
    // Whether the key has a list of that kind (kept once made, even when empty).
    bool HasListenerList(int evtKey) const;
    bool HasNonParamsListenerList(int evtKey) const;

private:
    template <class D>
    struct Entry {
        D listener;
        bool owned = false;
        engine::Ref<const engine::Object> owner;
        bool operator==(const D& d) const { return listener == d; }
    };
    struct Tables {
        std::unordered_map<int, std::vector<Entry<EventDispatcherDelegate>>> m_listeners;
        std::unordered_map<int, std::vector<Entry<EventDispatcherDelegateNonParams>>> m_listenersNonParams;
    };
    // Shared with running dispatches, so a listener that destroys the bus does not pull the lists
    // from under the dispatch that called it.
    std::shared_ptr<Tables> _tables;
};

// The bus operations as any component calls them on itself. Each fetches the bus (creating it on the
// first call of a run) and does nothing while the app quits or after the bus was destroyed. The
// component is remembered as the listener's owner only to pass over listeners of destroyed owners.
class EventDispatcherExtension {
public:
    static void AddEvent(const engine::Component* self, int evtKey, EventDispatcherDelegate listener);
    static void AddEvent(const engine::Component* self, int evtKey, EventDispatcherDelegateNonParams listener);
    static void DropEvent(const engine::Component* self, int evtKey, EventDispatcherDelegate listener);
    static void DropEvent(const engine::Component* self, int evtKey, EventDispatcherDelegateNonParams listener);
    static void DispatchEvent(const engine::Component* self, int evtKey);
    static void DispatchEvent(const engine::Component* self, int evtKey, const std::any& evt);
};
