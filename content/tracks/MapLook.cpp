#include "content/tracks/MapLook.h"
#include "content/tracks/TrackLayers.h"

namespace {

engine::Color ReadColor(const engine::Json& j, const char* key, engine::Color def) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() < 3) return def;
    const auto& a = j[key];
    for (const auto& c : a)
        if (!c.is_number()) return def;
    return engine::Color(a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a.size() > 3 ? a[3].get<float>() : 1.0f);
}

}  // namespace

const std::vector<std::string>& MapLook::MapTypes() {
    static const std::vector<std::string> names = {"Normal", "City", "Jungle", "Sand", "Tokyo", "Hawaii", "Bali", "Monza"};
    return names;
}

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
    look.fog = j.value("fog", look.fog);
    look.fogStart = j.value("fogStart", look.fogStart);
    look.fogEnd = j.value("fogEnd", look.fogEnd);
    look.sunIntensity = j.value("sunIntensity", look.sunIntensity);
    if (j.contains("sunEuler") && j["sunEuler"].is_array() && j["sunEuler"].size() == 3)
        look.sunEuler = {j["sunEuler"][0].get<float>(), j["sunEuler"][1].get<float>(), j["sunEuler"][2].get<float>()};
    look.scenery = j.value("scenery", look.scenery);
    look.sceneryCount = j.value("sceneryCount", look.sceneryCount);
    return look;
}
