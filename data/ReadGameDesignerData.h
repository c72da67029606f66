#pragma once
// Reads the eight designer tables (comma-separated text files in the streaming-assets folder) into
// the GDData asset. A developer reload: it runs only on the developer key chord.
//
// File format: the first line is the header naming the columns; every further line is one row of
// as many fields as the header has (more are ignored). Every comma separates; there is no quoting.
// Numbers are invariant ("." decimal point). Rows are positional (row r is level r or bike r), so a
// row that cannot be read is never skipped: the whole reload fails instead, logging the file and
// line, and every table keeps what it held.
#include "data/GameDesignerDataContainer.h"

#include <string>
#include <vector>

class ReadGameDesignerData {
public:
    static constexpr const char* POWER_CONFIG = "/Power Config.csv";
    static constexpr const char* BASE_AI = "/Base AI.csv";
    static constexpr const char* AI_LEVEL = "/AI Map Level.csv";
    static constexpr const char* BIKE_STATS = "/Bike Stats.csv";
    static constexpr const char* UPGRADE_PRICE = "/Upgrade Price.csv";
    static constexpr const char* LEVEL_REWARD = "/Level Reward.csv";
    static constexpr const char* TOURNAMENT_ITEM_REWARD = "/Tournament Item Reward.csv";
    static constexpr const char* TOURNAMENT_CASH_REWARD = "/Tournament Cash Reward.csv";

    // A table of text cells: the header's column names and the rows, each as wide as the header.
    class DataTable {
    public:
        std::string path;  // the file it was read from, for log lines
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> rows;
        void Clear() {
            path.clear();
            columns.clear();
            rows.clear();
        }
    };

    // Reads all eight files from the streaming-assets folder into the shipped asset; false (logged,
    // nothing changed) when any of them cannot be read.
    static bool Read();
    // The same into `container`, from the folder `folder`.
    static bool Read(GameDesignerDataContainer& container, const std::string& folder);

    // Fills `table` (emptied first) from the file; false, with the file and line logged, for a
    // missing file, a row shorter than the header or two header fields of one name.
    static bool ConvertCSVtoDataTable(const std::string& path, DataTable& table, char delimiter);

    // Each table's reader, from its table into `container`; false (logged with the file and line)
    // at the first cell that does not read.
    static bool ReadPowerConfig(const DataTable& table, GameDesignerDataContainer& container);
    static bool ReadBaseAI(const DataTable& table, GameDesignerDataContainer& container);
    static bool ReadMapAILevel(const DataTable& table, GameDesignerDataContainer& container);
    static bool ReadBikeStats(const DataTable& table, GameDesignerDataContainer& container);
    static bool ReadUpgradePrice(const DataTable& table, GameDesignerDataContainer& container);
    static bool ReadLevelReward(const DataTable& table, GameDesignerDataContainer& container);
    static bool ReadTournamentItemReward(const DataTable& table, GameDesignerDataContainer& container);
    static bool ReadTournamentCashReward(const DataTable& table, GameDesignerDataContainer& container);
};
