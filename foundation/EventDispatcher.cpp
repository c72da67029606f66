/*
 * Keeps listeners per integer key in two tables, with and without payload, and calls them in
 * order. The file-local templates do the work for both tables, while the bus methods pick the
 * table. Components go through the extension functions, which look up the bus on each call and
 * pass the component along as owner when adding. The tables sit behind a shared pointer so that a
 * running dispatch can hold them itself.
 */
#include "foundation/EventDispatcher.h"

#include <algorithm>

namespace {

// The entry is rebuilt, so adding a listener again also replaces its owner. With A and B stored,
// adding A gives B, A. Stored entries are compared by listener alone.
template <class E, class D>
void Add(std::unordered_map<int, std::vector<E>>& table, int key, D listener, const engine::Object* owner) {
    auto [it, made] = table.try_emplace(key);
    auto& list = it->second;
    // A key made just now has an empty list, so the search is needed only for an existing one.
    if (!made) {
        auto same = std::find(list.begin(), list.end(), listener);
        if (same != list.end()) list.erase(same);
    }
    E entry;
    // Moving the listener has to wait until the search above has used it.
    entry.listener = std::move(listener);
    // An empty owner reference alone could mean either that none was given or that it was
    // destroyed; this flag tells the two apart, and Dispatch relies on it.
    entry.owned = owner != nullptr;
    entry.owner = owner;
    list.push_back(std::move(entry));
}

template <class E, class D>
void Drop(std::unordered_map<int, std::vector<E>>& table, int key, const D& listener) {
    auto it = table.find(key);
    if (it == table.end()) return;
    std::erase(it->second, listener);
}

template <class E, class... A>
void Dispatch(std::unordered_map<int, std::vector<E>>& table, int key, const A&... args) {
    auto it = table.find(key);
    if (it == table.end()) return;
    // Lists are never removed from the table and its nodes do not move, so the list stays valid
    // while listeners add keys. Each listener is copied out before it runs: it may add to its own
    // list, which can move the entries.
    auto& list = it->second;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An entry of a destroyed owner is only passed over; it stays in the list and in the
        // counts until dropped.
        if (list[i].owned && !list[i].owner) continue;
        auto listener = list[i].listener;
        listener(args...);
    }
}

template <class E>
std::size_t Count(const std::unordered_map<int, std::vector<E>>& table, int key) {
    auto it = table.find(key);
    return it == table.end() ? 0 : it->second.size();
}

}  // namespace

EventDispatcher::EventDispatcher() : _tables(std::make_shared<Tables>()) {}

void EventDispatcher::addListener(int evtKey, EventDispatcherDelegate listener) {
    Add(_tables->m_listeners, evtKey, std::move(listener), nullptr);
}

void EventDispatcher::addListener(int evtKey, EventDispatcherDelegateNonParams listener) {
    Add(_tables->m_listenersNonParams, evtKey, std::move(listener), nullptr);
}

void EventDispatcher::addListener(int evtKey, EventDispatcherDelegate listener, const engine::Object* owner) {
    Add(_tables->m_listeners, evtKey, std::move(listener), owner);
}

void EventDispatcher::addListener(int evtKey, EventDispatcherDelegateNonParams listener, const engine::Object* owner) {
    Add(_tables->m_listenersNonParams, evtKey, std::move(listener), owner);
}

void EventDispatcher::dropListener(int evtKey, EventDispatcherDelegate listener) {
    Drop(_tables->m_listeners, evtKey, listener);
}

void EventDispatcher::dropListener(int evtKey, EventDispatcherDelegateNonParams listener) {
    Drop(_tables->m_listenersNonParams, evtKey, listener);
}

void EventDispatcher::dispatch(int evtKey, const std::any& evt) {
    // Dispatch takes its table by reference and keeps nothing alive, so this copy must last until
    // it returns.
    auto tables = _tables;
    Dispatch(tables->m_listeners, evtKey, evt);
}

void EventDispatcher::dispatch(int evtKey) {
    auto tables = _tables;
    Dispatch(tables->m_listenersNonParams, evtKey);
}

std::size_t EventDispatcher::ListenerCount(int evtKey) const { return Count(_tables->m_listeners, evtKey); }

std::size_t EventDispatcher::NonParamsListenerCount(int evtKey) const {
    return Count(_tables->m_listenersNonParams, evtKey);
}

// The lookup leaves the table as it is, where operator[] would create the very list it asks about.
bool EventDispatcher::HasListenerList(int evtKey) const { return _tables->m_listeners.contains(evtKey); }

bool EventDispatcher::HasNonParamsListenerList(int evtKey) const {
    return _tables->m_listenersNonParams.contains(evtKey);
}

namespace {

// The bus as the extension reaches it: none while quitting or once the bus is destroyed.
EventDispatcher* Bus() { return EventDispatcher::Instance(); }

}  // namespace

void EventDispatcherExtension::AddEvent(const engine::Component* self, int evtKey, EventDispatcherDelegate listener) {
    if (EventDispatcher* bus = Bus()) bus->addListener(evtKey, std::move(listener), self);
}

void EventDispatcherExtension::AddEvent(const engine::Component* self, int evtKey,
                                        EventDispatcherDelegateNonParams listener) {
    if (EventDispatcher* bus = Bus()) bus->addListener(evtKey, std::move(listener), self);
}

// The component plays no part here: the entry is found by its listener, whoever owns it.
void EventDispatcherExtension::DropEvent(const engine::Component*, int evtKey, EventDispatcherDelegate listener) {
    if (EventDispatcher* bus = Bus()) bus->dropListener(evtKey, std::move(listener));
}

void EventDispatcherExtension::DropEvent(const engine::Component*, int evtKey, EventDispatcherDelegateNonParams listener) {
    if (EventDispatcher* bus = Bus()) bus->dropListener(evtKey, std::move(listener));
}

void EventDispatcherExtension::DispatchEvent(const engine::Component*, int evtKey) {
    if (EventDispatcher* bus = Bus()) bus->dispatch(evtKey);
}

void EventDispatcherExtension::DispatchEvent(const engine::Component*, int evtKey, const std::any& evt) {
    if (EventDispatcher* bus = Bus()) bus->dispatch(evtKey, evt);
}
