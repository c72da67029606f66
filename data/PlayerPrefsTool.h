#pragma once
// Typed access to the save store under a key prefix (the category), and batched saving.
//
// Every key given here is stored as category + key. Types the store does not hold itself are kept as:
// bool -> int 1/0; 64-bit int and decimal -> their invariant text; bool array -> a text of "1"/"0";
// list -> K.Count and each element's fields under K.<i>.<field>; dictionary -> K.Count and
// K.<i>.Key.<field> / K.<i>.Value.<field>.
//
// Save(fn) runs fn as a batch: every Save() made while a batch runs is skipped, and the file is
// written once when the outermost batch ends, only if its function returned true.
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PlayerPrefsTool {
public:
    // The prefix put before every key ("[GameSetting] ", "[GameData] "). Callers set it before their
    // group of calls; the list and dictionary operations restore it when they finish.
    static inline std::string category;

    static bool HasKey(std::string_view key);

    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    // Reads of hand-editable values: a value outside lower..upper is clamped into it, and one of
    // another record kind (a text or float that reads as a number is taken) is used or replaced by
    // the default, each with a log line naming the key. An absent key gives the default quietly.
    static std::int32_t GetIntInRange(std::string_view key, std::int32_t defaultValue, std::int32_t lower,
                                      std::int32_t upper);
    static float GetFloatInRange(std::string_view key, float defaultValue, float lower, float upper);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
    static void SetLong(std::string_view key, std::int64_t value);
    // Decimal numbers are carried as doubles; the stored text is the shortest one that reads back.
    static double GetDecimal(std::string_view key, double defaultValue);
    static void SetDecimal(std::string_view key, double value);
    static void GetBools(std::string_view key, std::span<bool> values, bool defaultValue);
    static void GetBools(std::string_view key, std::vector<bool>& values, bool defaultValue);
    static void SetBools(std::string_view key, std::span<const bool> values);
    static void SetBools(std::string_view key, const std::vector<bool>& values);

    static void Set(std::string_view key, bool value) { SetBool(key, value); }
    static void Set(std::string_view key, std::int32_t value) { SetInt(key, value); }
    static void Set(std::string_view key, float value) { SetFloat(key, value); }
    static void Set(std::string_view key, std::string_view value) { SetString(key, value); }
    static void Set(std::string_view key, const std::string& value) { SetString(key, value); }
    static void Set(std::string_view key, const char* value) { SetString(key, value); }
    static void Set(std::string_view key, std::int64_t value) { SetLong(key, value); }
    static void Set(std::string_view key, double value) { SetDecimal(key, value); }
    static void Set(std::string_view key, const std::vector<bool>& values) { SetBools(key, values); }

    // Elements read of a saved list or dictionary that has no tighter bound of its own.
    static constexpr std::int32_t LIST_LIMIT = 1024;

    // onBuild() reads one element's fields (with plain field names) and returns it. A saved count
    // above limit (what the list can hold) reads only the first limit elements, with a log line.
    template <class T, class F>
        requires std::convertible_to<std::invoke_result_t<F&>, T>
    static void GetList(std::string_view key, std::vector<T>& list, F&& onBuild, std::int32_t limit = LIST_LIMIT) {
        Scope scope(key);
        list.clear();
        const std::int32_t n = SavedCount(limit);
        list.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            scope.Element(i, "");
            list.push_back(onBuild());
        }
    }
    // onBuild(element) writes one element's fields.
    template <class T, class F>
    static void SetList(std::string_view key, const std::vector<T>& list, F&& onBuild) {
        Scope scope(key);
        SetInt("Count", static_cast<std::int32_t>(list.size()));
        std::int32_t i = 0;
        for (const auto& element : list) {
            scope.Element(i++, "");
            onBuild(element);
        }
    }
    // onKeyBuild() returns an optional key (nothing skips the pair); onValueBuild() returns the value.
    // The first of two equal keys wins.
    template <class Map, class FK, class FV>
    static void GetDictionary(std::string_view key, Map& dictionary, FK&& onKeyBuild, FV&& onValueBuild,
                              std::int32_t limit = LIST_LIMIT) {
        Scope scope(key);
        dictionary.clear();
        const std::int32_t n = SavedCount(limit);
        for (std::int32_t i = 0; i < n; ++i) {
            scope.Element(i, "Key.");
            std::optional<typename Map::key_type> k = onKeyBuild();
            if (!k) continue;
            scope.Element(i, "Value.");
            auto v = onValueBuild();
            if (!dictionary.contains(*k)) dictionary.emplace(std::move(*k), std::move(v));
        }
    }
    // onKeyBuild(key) and onValueBuild(value) write the fields of a pair, in the map's order.
    template <class Map, class FK, class FV>
    static void SetDictionary(std::string_view key, const Map& dictionary, FK&& onKeyBuild, FV&& onValueBuild) {
        Scope scope(key);
        SetInt("Count", static_cast<std::int32_t>(dictionary.size()));
        std::int32_t i = 0;
        for (const auto& [k, v] : dictionary) {
            scope.Element(i, "Key.");
            onKeyBuild(k);
            scope.Element(i, "Value.");
            onValueBuild(v);
            ++i;
        }
    }

    // Writes the store file unless a batch is running.
    static void Save();
    // Runs saveFunction as a batch (see above). The nesting depth is restored also when it throws.
    template <class F>
    static void Save(F&& saveFunction) {
        struct Depth {
            Depth() { ++_saveLock; }
            ~Depth() { --_saveLock; }
        } depth;
        const bool ok = static_cast<bool>(saveFunction());
        if (ok && _saveLock == 1) SaveNow();
    }
    // The nesting depth of running batches.
    static int saveLock() { return _saveLock; }

    // Empties the store's table; nothing is written.
    static void DeleteAll();

private:
    // Moves the category down to key + "." for a list or dictionary and restores it at the end.
    class Scope {
    public:
        explicit Scope(std::string_view key);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        void Element(std::int32_t index, std::string_view part);

    private:
        std::string saved_;
        std::string base_;
    };

    static const std::string& FullKey(std::string_view key);
    // The "Count" of the list under the current category, within 0..limit (logged when outside).
    static std::int32_t SavedCount(std::int32_t limit);
    static void SaveNow();
    static inline int _saveLock = 0;
};
