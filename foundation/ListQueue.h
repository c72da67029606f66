#pragma once
// A first-in-first-out queue that is still an ordered list for reading and removing. Operations
// that would put elements anywhere but the back, or reorder them (add, add range, insert, insert
// range, reverse, sort), are refused: they do not exist, so such a call does not compile.
#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
class ListQueue {
public:
    using iterator = typename std::vector<T>::const_iterator;

    void Enqueue(T item) { _items.push_back(std::move(item)); }
    // The front element, removed. An empty queue gives the empty value of T and stays empty.
    T Dequeue() {
        if (_items.empty()) return T{};
        T front = std::move(_items.front());
        _items.erase(_items.begin());
        return front;
    }
    // The front element; the empty value of T when the queue is empty.
    T Peek() const { return _items.empty() ? T{} : _items.front(); }

    // List reading and removal.
    int Count() const { return static_cast<int>(_items.size()); }
    const T& operator[](int index) const { return _items.at(static_cast<std::size_t>(index)); }
    int IndexOf(const T& item) const {
        auto it = std::find(_items.begin(), _items.end(), item);
        return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    template <class P>
    int FindIndex(P pred) const {
        auto it = std::find_if(_items.begin(), _items.end(), pred);
        return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
    }
    bool Remove(const T& item) {
        int i = IndexOf(item);
        if (i < 0) return false;
        _items.erase(_items.begin() + i);
        return true;
    }
    // An index outside the queue removes nothing.
    void RemoveAt(int index) {
        if (index < 0 || index >= Count()) return;
        _items.erase(_items.begin() + index);
    }
    template <class P>
    int RemoveAll(P pred) {
        return static_cast<int>(std::erase_if(_items, pred));
    }
    void Clear() { _items.clear(); }
    iterator begin() const { return _items.begin(); }
    iterator end() const { return _items.end(); }

    // Refused list operations.
    template <class... A>
    void Add(A&&...) = delete;
    template <class... A>
    void AddRange(A&&...) = delete;
    template <class... A>
    void Insert(A&&...) = delete;
    template <class... A>
    void InsertRange(A&&...) = delete;
    template <class... A>
    void Reverse(A&&...) = delete;
    template <class... A>
    void Sort(A&&...) = delete;

private:
    std::vector<T> _items;
};
