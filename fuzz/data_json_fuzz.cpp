// The JSON data assets (GameData, GameEnvironment, GamePlaying, GameSetting, HierarchyOrganizer and
// the sound table), each read from the same text the way engine::Resources and the sound manager
// read their files: a bad value may throw, which the loader catches and logs.
// Holds: no crash, no hang, nothing but a std::exception leaves a reader, the catalogue check runs
// on whatever was read, and reading the same text again gives the same catalogue report.
#include "FuzzSupport.h"

#include "data/GameData.h"
#include "data/GameEnvironment.h"
#include "data/GamePlaying.h"
#include "data/GameSetting.h"
#include "foundation/AudioController.h"
#include "foundation/HierarchyOrganizer.h"

#include <memory>

namespace {

constexpr std::string_view kTarget = "data_json";

template <class Asset>
void read(const engine::Json& json) {
    auto asset = std::make_unique<Asset>();
    try {
        asset->Deserialize(json);
    } catch (const std::exception&) {
    }
}

int gameDataProblems(const engine::Json& json) {
    auto data = std::make_unique<GameData>();
    try {
        data->Deserialize(json);
    } catch (const std::exception&) {
    }
    return data->Validate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start();
    auto json = fuzz::ParseJson(fuzz::Text(data, size));
    if (!json || !json->is_object()) return 0;

    const int problems = gameDataProblems(*json);
    FUZZ_CHECK(kTarget, problems >= 0, "a negative problem count");
    FUZZ_CHECK(kTarget, gameDataProblems(*json) == problems, "reading the same text twice checks differently");
    read<GameEnvironment>(*json);
    read<GamePlaying>(*json);
    read<GameSetting>(*json);
    read<HierarchyOrganizer>(*json);
    {
        AudioController table;
        try {
            table.Deserialize(*json);
        } catch (const std::exception&) {
        }
        FUZZ_CHECK(kTarget, table.itemCount >= 0 && table.itemCount <= static_cast<int>(table.items.size()),
                   "the sound table counts more items than it holds");
    }
    return 0;
}
