// The circuit files of the track list and the map-type looks (assets/Resources/Tracks). A circuit
// file is read straight into a definition, as the race scene does, and the same text is read as
// the map-type file for each of its keys.
// Holds: no crash, no hang, no exception out of the readers (the race scene does not catch one);
// a definition read without problems keeps the documented limits.
#include "FuzzSupport.h"

#include "content/tracks/MapLook.h"
#include "content/tracks/TrackDefinition.h"

#include "engine/core/Application.h"

#include <filesystem>

namespace {

constexpr std::string_view kTarget = "circuit";

// The map-type file lives where engine::Resources looks for it, under a data folder of our own.
std::string mapTypesPath() {
    static const std::string path = [] {
        const std::string assets = fuzz::Folder() + "/assets";
        std::filesystem::create_directories(assets + "/Resources/Tracks");
        engine::Application::SetDataPath(assets);
        return assets + "/Resources/Tracks/MapTypes.json";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start();
    const std::string_view text = fuzz::Text(data, size);
    auto json = fuzz::ParseJson(text);
    if (!json) return 0;

    std::vector<std::string> errors;
    TrackDefinition def = TrackDefinition::FromJson(*json, errors);
    if (errors.empty()) {
        FUZZ_CHECK(kTarget, def.points.size() >= 4, "a circuit of fewer than 4 points read without problems");
        FUZZ_CHECK(kTarget, def.width >= 8, "a road narrower than 8 m read without problems");
        FUZZ_CHECK(kTarget, def.lineSpacing >= 10 && def.lineSpacing <= 15, "line spacing outside 10..15 m");
    }

    if (json->is_object()) {
        fuzz::WriteFile(mapTypesPath(), text);
        int looks = 0;
        for (const auto& [mapType, value] : json->items()) {
            if (++looks > 8) break;
            MapLook look = MapLook::Load(mapType);
            FUZZ_CHECK(kTarget, look.mapType == mapType, "the look names another map type");
        }
    }
    return 0;
}
