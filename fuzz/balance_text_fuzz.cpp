// The remote-configuration balance text: the computer riders' upgrade range per grid position
// ("min|max" pairs joined by two blanks), applied by GameData::ParseData to the authored records.
// Holds: no crash or hang; positions past the text's pairs keep their authored range; the ranges
// that result, written as such a text, read back to the same ranges.
#include "FuzzSupport.h"

#include "data/GameData.h"
#include "foundation/Utility.h"
#include "services/RemoteConfigControl.h"

#include <memory>

namespace {

constexpr std::string_view kTarget = "balance_text";

// The authored game data, read once.
const GameData& authored() {
    static const std::unique_ptr<GameData> data = [] {
        auto d = std::make_unique<GameData>();
        if (auto json = fuzz::ParseJson(fuzz::ReadFile(MOTORACE_SOURCE_DIR "/assets/Resources/Prefab/Manager/GameData.json")
                                            .value_or("{}")))
            d->Deserialize(*json);
        return d;
    }();
    return *data;
}

std::size_t pairCount(std::string_view text) {
    std::size_t n = 1;
    for (std::size_t at = text.find("  "); at != std::string_view::npos; at = text.find("  ", at + 2)) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start();
    static GameData game;
    static GameData again;
    const auto& original = authored().mapAIPositionBalanceDatas;

    const std::string text(fuzz::Text(data, size));
    game.mapAIPositionBalanceDatas = original;
    RemoteConfigControl::ai_map_balance = text;
    game.ParseData();
    const auto& parsed = game.mapAIPositionBalanceDatas;
    FUZZ_CHECK(kTarget, parsed.size() == original.size(), "the text changed the number of grid positions");

    for (std::size_t i = pairCount(text); i < parsed.size(); ++i)
        FUZZ_CHECK(kTarget, parsed[i].upgrade.min == original[i].upgrade.min && parsed[i].upgrade.max == original[i].upgrade.max,
                   "a position past the text's pairs lost its authored range");

    std::string written;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        if (i) written += "  ";
        written += Utility::PlainText(parsed[i].upgrade.min) + "|" + Utility::PlainText(parsed[i].upgrade.max);
    }
    again.mapAIPositionBalanceDatas = original;
    again.ParseAIMapPositions(written);
    for (std::size_t i = 0; i < parsed.size(); ++i)
        FUZZ_CHECK(kTarget,
                   fuzz::SameFloat(again.mapAIPositionBalanceDatas[i].upgrade.min, parsed[i].upgrade.min) &&
                       fuzz::SameFloat(again.mapAIPositionBalanceDatas[i].upgrade.max, parsed[i].upgrade.max),
                   "the ranges written as a text read back differently: " + written);
    return 0;
}
