#pragma once
// A last-in-first-out stack that also lets an entry be removed from anywhere (the lobby keeps its
// open panels in one, so a panel opened again moves to the top). Index 0 is the bottom.
#include <algorithm>
#include <vector>

template <class T>
class ItsAlmostAStack {
public:
    std::vector<T> items;

    int Count() const { return static_cast<int>(items.size()); }
    // An item already present is not looked for; callers that want it unique remove it first.
    void Push(T item) { items.push_back(std::move(item)); }
    // The top entry, or the empty value of T when the stack is empty.
    T Peek() const { return items.empty() ? T{} : items.back(); }
    T Pop() {
        if (items.empty()) return T{};
        T top = std::move(items.back());
        items.pop_back();
        return top;
    }
    // Removes the first entry, from the bottom, equal to e.
    void Remove(const T& e) {
        auto it = std::find(items.begin(), items.end(), e);
        if (it != items.end()) items.erase(it);
    }
    // Removes the entry at that index from the bottom; an index outside the stack removes nothing.
    // (Named apart from Remove(e) so a stack of ints stays unambiguous.)
    void RemoveAt(int itemAtPosition) {
        if (itemAtPosition < 0 || itemAtPosition >= Count()) return;
        items.erase(items.begin() + itemAtPosition);
    }
    bool Contains(const T& e) const { return std::find(items.begin(), items.end(), e) != items.end(); }
};
