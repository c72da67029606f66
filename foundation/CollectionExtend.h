#pragma once
// Copy, move, front-peek and front-pop, random pick and shuffle over lists (std::vector) and arrays.
// Random picks use one generator of the class, seeded once with the seconds field (0..59) of the
// local clock when first used.
#include "engine/time/Random.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

class CollectionExtend {
public:
    static engine::RandomGenerator& rng();

    // A new list with the same elements in the same order (the elements themselves not copied
    // deeper than T's own copy).
    template <class T>
    static std::vector<T> Copy(const std::vector<T>& source) {
        std::vector<T> out;
        out.reserve(source.size());
        out.insert(out.end(), source.begin(), source.end());
        return out;
    }

    // Takes the element out of oldIndex and inserts it so that it ends just in front of the element
    // that stood at newIndex. Indices outside the list change nothing.
    template <class T>
    static void Move(std::vector<T>& list, int oldIndex, int newIndex) {
        int n = static_cast<int>(list.size());
        if (oldIndex < 0 || oldIndex >= n || newIndex < 0 || newIndex >= n) return;
        T item = std::move(list[static_cast<std::size_t>(oldIndex)]);
        list.erase(list.begin() + oldIndex);
        int at = oldIndex < newIndex ? newIndex - 1 : newIndex;
        list.insert(list.begin() + at, std::move(item));
    }
    // Moves the first occurrence of item; an empty or absent item changes nothing. For lists of
    // integers only MoveItem exists, since Move(list, item, index) would read as Move by index.
    template <class T>
        requires(!std::is_integral_v<T>)
    static void Move(std::vector<T>& list, const T& item, int newIndex) {
        MoveItem(list, item, newIndex);
    }
    template <class T>
    static void MoveItem(std::vector<T>& list, const T& item, int newIndex) {
        if (item == T{}) return;
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        Move(list, static_cast<int>(it - list.begin()), newIndex);
    }

    // The first element, or the empty value of T when the list is empty.
    template <class T>
    static T Peek(const std::vector<T>& list) {
        return list.empty() ? T{} : list.front();
    }
    // The first element, removed; the empty value and no change when the list is empty.
    template <class T>
    static T Pop(std::vector<T>& list) {
        if (list.empty()) return T{};
        T front = std::move(list.front());
        list.erase(list.begin());
        return front;
    }

    // A uniformly chosen element; the empty value of T for an empty list.
    template <class T>
    static T RandomElement(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(rng().Range(0, static_cast<int>(list.size())))];
    }
    template <class T, std::size_t N>
    static T RandomElement(const std::array<T, N>& array) {
        if constexpr (N == 0) return T{};
        else return array[static_cast<std::size_t>(rng().Range(0, static_cast<int>(N)))];
    }

    // A new list of the source's elements in random order: each element gets a fresh random
    // 128-bit key and the list is sorted by it. The source is left unchanged.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& source) {
        using Key = std::array<std::uint32_t, 4>;
        std::vector<std::pair<Key, std::size_t>> keyed;
        keyed.reserve(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            Key k;
            for (auto& part : k) part = rng().NextUInt();
            keyed.emplace_back(k, i);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(source.size());
        for (auto& [k, i] : keyed) out.push_back(source[i]);
        return out;
    }
};

// A serialisable record holding one integer array; nothing in the game reads it.
struct ArrayIndexes {
    std::vector<int> indexes;
};
