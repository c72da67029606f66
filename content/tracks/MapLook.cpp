/*
 * Builds the look of a map type from its entry in the shared JSON table and hands out the colour
 * for each ground layer. Load starts from a MapLook holding the struct's own defaults and
 * overwrites it field by field, passing the current value in as the fallback, so one bad entry
 * costs that field and nothing else. A bad plain value is logged by ReadValue, while a bad colour
 * or sun angle falls back without a word.
 */
#include "content/tracks/MapLook.h"
#include "content/tracks/TrackLayers.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace {

// Needs at least three entries, all of them numbers. The fourth is alpha and defaults to 1, so
// [0.2, 0.4, 0.1] gives an opaque colour.
engine::Color ReadColor(const engine::Json& j, const char* key, engine::Color def) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() < 3) return def;
    const auto& a = j[key];
    for (const auto& c : a)
        if (!c.is_number()) return def;
    return engine::Color(a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a.size() > 3 ? a[3].get<float>() : 1.0f);
}

// A value of the field's kind, else the default with a log line (reading another kind would throw).
template <class T>
T ReadValue(const engine::Json& j, const char* key, T def, const std::string& mapType) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    bool ok = false;
    // An int field takes whole numbers that fit 32 bits: 3000000000 or 80.5 is refused instead of
    // being cut down by the conversion. Unsigned values are tested apart, as a very large one
    // could turn negative when read as int64. A float field takes whole numbers too.
    if constexpr (std::is_same_v<T, bool>) ok = it->is_boolean();
    else if constexpr (std::is_same_v<T, std::string>) ok = it->is_string();
    else if constexpr (std::is_same_v<T, int>)
        ok = it->is_number_unsigned() ? it->template get<std::uint64_t>() <= 2147483647u
                                      : it->is_number_integer() && it->template get<std::int64_t>() >= -2147483648LL &&
                                            it->template get<std::int64_t>() <= 2147483647LL;
    else ok = it->is_number();
    if (!ok) {
        engine::Debug::LogError("[Track] map type \"" + mapType + "\": \"" + key + "\" holds " + it->dump() +
                                ", which is not a value for it; the default is used.");
        return def;
    }
    return it->template get<T>();
}

}  // namespace

const std::vector<std::string>& MapLook::MapTypes() {
    static const std::vector<std::string> names = {"Normal", "City", "Jungle", "Sand", "Tokyo", "Hawaii", "Bali", "Monza"};
    return names;
}

// Layers without a colour of their own, unknown numbers included, get the ground colour.
engine::Color MapLook::SurfaceColor(int layer) const {
    switch (layer) {
        case TrackLayers::Normal: return road;
        case TrackLayers::NormalDirt: return normalDirt;
        case TrackLayers::Curb: return kerb;
        case TrackLayers::Dirt: return dirt;
        case TrackLayers::Grass: return grass;
        case TrackLayers::RoadLimit: return wall;
        default: return ground;
    }
}

MapLook MapLook::Load(const std::string& mapType) {
    MapLook look;
    // Set before the checks, so even a look made of defaults carries the name that was asked for.
    look.mapType = mapType;
    engine::Json all = engine::Resources::ReadJson("Tracks/MapTypes");
    if (!all.is_object() || !all.contains(mapType) || !all[mapType].is_object()) {
        engine::Debug::LogError("[Track] no look for map type \"" + mapType + "\"; using the default look.");
        return look;
    }
    const auto& j = all[mapType];
    look.ground = ReadColor(j, "ground", look.ground);
    look.road = ReadColor(j, "road", look.road);
    look.kerb = ReadColor(j, "kerb", look.kerb);
    look.grass = ReadColor(j, "grass", look.grass);
    look.dirt = ReadColor(j, "dirt", look.dirt);
    look.normalDirt = ReadColor(j, "normalDirt", look.normalDirt);
    look.wall = ReadColor(j, "wall", look.wall);
    look.sky = ReadColor(j, "sky", look.sky);
    look.fogColor = ReadColor(j, "fogColor", look.fogColor);
    look.sun = ReadColor(j, "sun", look.sun);
    look.ambient = ReadColor(j, "ambient", look.ambient);
    look.sceneryColor = ReadColor(j, "sceneryColor", look.sceneryColor);
    look.fog = ReadValue(j, "fog", look.fog, mapType);
    look.fogStart = ReadValue(j, "fogStart", look.fogStart, mapType);
    look.fogEnd = ReadValue(j, "fogEnd", look.fogEnd, mapType);
    look.sunIntensity = ReadValue(j, "sunIntensity", look.sunIntensity, mapType);
    // Exactly three numbers are required here, whereas ReadColor accepts longer arrays; anything
    // else keeps the default angles.
    const auto euler = j.find("sunEuler");
    if (euler != j.end() && euler->is_array() && euler->size() == 3 &&
        std::all_of(euler->begin(), euler->end(), [](const engine::Json& c) { return c.is_number(); }))
        look.sunEuler = {j["sunEuler"][0].get<float>(), j["sunEuler"][1].get<float>(), j["sunEuler"][2].get<float>()};
    look.scenery = ReadValue(j, "scenery", look.scenery, mapType);
    look.sceneryCount = ReadValue(j, "sceneryCount", look.sceneryCount, mapType);
    return look;
}
