// A designer table file (CSV) as the developer reload reads it. Holds: no crash or hang; every row
// of a table that reads is exactly as wide as its header; each table's reader either fills its
// table or reports a failure and leaves the tables as they were; tables that read survive the
// asset's own JSON form unchanged.
#include "FuzzSupport.h"

#include "data/GameDesignerDataContainer.h"
#include "data/ReadGameDesignerData.h"

#include <string>

namespace {

constexpr std::string_view kTarget = "designer_table";
using Reader = ReadGameDesignerData;
using Read = bool (*)(const Reader::DataTable&, GameDesignerDataContainer&);
constexpr Read kReaders[] = {Reader::ReadPowerConfig,  Reader::ReadBaseAI,       Reader::ReadMapAILevel,
                             Reader::ReadBikeStats,    Reader::ReadUpgradePrice, Reader::ReadLevelReward,
                             Reader::ReadTournamentItemReward, Reader::ReadTournamentCashReward};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start();
    const std::string path = fuzz::Folder() + "/table.csv";
    fuzz::WriteFile(path, fuzz::Text(data, size));
    Reader::DataTable table;
    if (!Reader::ConvertCSVtoDataTable(path, table, ',')) return 0;
    for (const auto& row : table.rows)
        FUZZ_CHECK(kTarget, row.size() == table.columns.size(), "a row is not as wide as the header");

    GameDesignerDataContainer tables;
    tables.tournamentRewards.resize(3);  // the cash reader fills rewards that exist
    for (Read read : kReaders) {
        const engine::Json before = tables.ToJson();
        if (!read(table, tables))
            FUZZ_CHECK(kTarget, tables.ToJson() == before, "a reader that failed changed the tables");
    }
    GameDesignerDataContainer again;
    again.Deserialize(tables.ToJson());
    FUZZ_CHECK(kTarget, again.ToJson() == tables.ToJson(), "the tables change through their JSON form");
    return 0;
}
