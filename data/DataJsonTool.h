#pragma once
// Reading authored data assets from JSON. A field that is present but of the wrong kind is logged
// with where it was found and leaves the field at its default, so one bad value never costs the
// rest of the asset.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/scene/Resources.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DataJsonTool {
public:
    using Json = engine::Json;

    // Each returns true when the key was present and read.
    static bool Read(const Json& j, const char* key, int& out, const std::string& where);
    static bool Read(const Json& j, const char* key, float& out, const std::string& where);
    static bool Read(const Json& j, const char* key, bool& out, const std::string& where);
    static bool Read(const Json& j, const char* key, std::string& out, const std::string& where);
    static bool Read(const Json& j, const char* key, engine::Color& out, const std::string& where);
    static bool Read(const Json& j, const char* key, engine::AnimationCurve& out, const std::string& where);
    static bool Read(const Json& j, const char* key, std::vector<int>& out, const std::string& where);
    static bool Read(const Json& j, const char* key, std::vector<std::string>& out, const std::string& where);

    // An enumeration given by its value's name or by its number; `names[i]` is the name of value i
    // (values with gaps list their numbers in `numbers`).
    template <class E, std::size_t N>
    static bool ReadEnum(const Json& j, const char* key, E& out, const std::array<const char*, N>& names,
                         const std::string& where, const std::array<int, N>* numbers = nullptr) {
        int value = 0;
        if (!ReadEnumValue(j, key, value, names.data(), numbers ? numbers->data() : nullptr, N, where)) return false;
        out = static_cast<E>(value);
        return true;
    }

    // An array of records: `read(element, record, where)` fills each new record from its element.
    template <class T, class F>
    static bool ReadArray(const Json& j, const char* key, std::vector<T>& out, const std::string& where, F read) {
        const Json* a = Find(j, key, where, Kind::Array);
        if (!a) return false;
        out.clear();
        out.reserve(a->size());
        for (std::size_t i = 0; i < a->size(); ++i) {
            const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
            if (!(*a)[i].is_object()) {
                Complain(at, "is not an object; a default record stands in its place");
                out.emplace_back();
                continue;
            }
            T record{};
            read((*a)[i], record, at);
            out.push_back(std::move(record));
        }
        return true;
    }

    // An object member: `read(member, where)` fills the nested record.
    template <class F>
    static bool ReadObject(const Json& j, const char* key, const std::string& where, F read) {
        const Json* o = Find(j, key, where, Kind::Object);
        if (!o) return false;
        read(*o, where + "." + key);
        return true;
    }

    static void Complain(const std::string& where, std::string_view what);

private:
    enum class Kind { Number, Bool, String, Array, Object, Any };
    static const Json* Find(const Json& j, const char* key, const std::string& where, Kind kind);
    static bool ReadEnumValue(const Json& j, const char* key, int& out, const char* const* names, const int* numbers,
                              std::size_t count, const std::string& where);
};
