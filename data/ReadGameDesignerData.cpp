/*
 * Reloads the game's balance tables from CSV files. Read takes the files in a fixed order;
 * ConvertCSVtoDataTable turns each into rows of text as wide as the header, and the reader paired
 * with the file converts cells by column position into a staging container. Row does the cell
 * access and logs a bad cell with its file, line and column. The first failure ends the run, and
 * only when all files have been read does MoveTables hand the result to the real container. The
 * cash reader fills entries that the item reader created, so their order matters.
 */
#include "data/ReadGameDesignerData.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <string_view>
#include <type_traits>

namespace {
using Table = ReadGameDesignerData::DataTable;
using Container = GameDesignerDataContainer;

// Gives at least one field, even for an empty line, and keeps empty ones: "a,,b" gives three
// fields and "a," gives two. Quotes have no special meaning, so a cell cannot contain the
// delimiter.
std::vector<std::string> Split(std::string_view line, char delimiter) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = line.find(delimiter, start);
        if (at == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, at - start));
        start = at + 1;
    }
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // std::from_chars takes a leading minus but rejects a plus, so "+5" has to lose its sign to be
    // read.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return s;
}

// Writes `out` only on success, which is what lets optional cells keep the value they had.
template <class N>
bool ParseNumber(std::string_view text, N& out) {
    text = Trim(text);
    if (text.empty()) return false;
    N value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12.5" read as an int stops at the point and fails instead
    // of giving 12, and a number too large for N fails through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<N>) {
        if (!std::isfinite(value)) return false;  // "nan" and "inf" are no balance numbers
    }
    out = value;
    return true;
}

// One row of a table, read cell by cell; a cell that does not read is logged with its place.
class Row {
public:
    // Keeps a reference to the table, so a Row must not outlive it.
    Row(const Table& table, std::size_t index) : table_(table), index_(index) {}

    // The pointer leads into the table and is good until the table's rows change. Since rows are
    // as wide as the header, a missing cell means the header has too few columns.
    const std::string* Cell(std::size_t column) const {
        const auto& cells = table_.rows[index_];
        if (column < cells.size()) return &cells[column];
        Fail(column, "is missing");
        return nullptr;
    }
    template <class N>
    bool Number(std::size_t column, N& out) const {
        const std::string* cell = Cell(column);
        if (!cell) return false;
        if (ParseNumber(*cell, out)) return true;
        Fail(column, "\"" + *cell + "\" is not a number");
        return false;
    }
    // Reads columns first..first + n - 1 into out[0..n-1].
    template <class N>
    bool Numbers(std::size_t first, std::vector<N>& out, std::size_t n) const {
        // Sized before reading, so after a failure `out` holds the cells read so far and zeros;
        // callers read into a local or staged vector and drop it.
        out.assign(n, N{});
        for (std::size_t k = 0; k < n; ++k)
            if (!Number(first + k, out[k])) return false;
        return true;
    }
    // "group_item", the group written 1-based.
    bool GroupAndItem(std::size_t column, int& group, int& item) const {
        const std::string* cell = Cell(column);
        if (!cell) return false;
        const std::size_t bar = cell->find('_');
        int g = 0, i = 0;
        if (bar == std::string::npos || !ParseNumber(std::string_view(*cell).substr(0, bar), g) ||
            !ParseNumber(std::string_view(*cell).substr(bar + 1), i)) {
            Fail(column, "\"" + *cell + "\" is not a group and item joined by \"_\"");
            return false;
        }
        // "3_7" gives group 2 and item 7: only the group is shifted to count from 0. Both outputs
        // stay untouched when either half fails, and "1_2_3" fails because "2_3" is no number.
        group = g - 1;
        item = i;
        return true;
    }
    // Row 0 is the file's second line, so the log names the line a text editor shows.
    std::size_t line() const { return index_ + 2; }  // 1-based, after the header

private:
    void Fail(std::size_t column, const std::string& what) const {
        engine::Debug::LogErrorFormat("[ReadGameDesignerData] error: {} line {} column {} {}.", table_.path, line(),
                                      column, what);
    }
    const Table& table_;
    std::size_t index_;
};

// The readers call this first, since they go on to use row 0 or to replace a whole list, and an
// empty file must not wipe a table.
bool NeedRows(const Table& table) {
    if (!table.rows.empty()) return true;
    engine::Debug::LogErrorFormat("[ReadGameDesignerData] error: {} has no rows.", table.path);
    return false;
}

// Takes the base statistics from columns 2 to 5 and their u_ counterparts from 6 to 9. The &&
// chain stops at the first bad cell, so one row logs one error. The AI table and the bike table
// share this layout.
bool ReadStats(const Row& row, Container::BikeStats& s) {
    return row.Number(2, s.topSpeed) && row.Number(3, s.torque) && row.Number(4, s.curve) && row.Number(5, s.brake) &&
           row.Number(6, s.u_topSpeed) && row.Number(7, s.u_torque) && row.Number(8, s.u_curve) &&
           row.Number(9, s.u_brake);
}

// Replaces the seven tables and nothing else in `to`. A table added to the container needs its
// line here, or its staged values are dropped when Read returns.
void MoveTables(Container& from, Container& to) {
    to.powerConfigs = std::move(from.powerConfigs);
    to.aiStats = from.aiStats;
    to.mapLevels = std::move(from.mapLevels);
    to.bikeStats = std::move(from.bikeStats);
    to.upgradePrices = std::move(from.upgradePrices);
    to.levelReward = std::move(from.levelReward);
    to.tournamentRewards = std::move(from.tournamentRewards);
}
}  // namespace

bool ReadGameDesignerData::ConvertCSVtoDataTable(const std::string& path, DataTable& table, char delimiter) {
    // Read passes the same table for each file, so the rows of the previous one have to go first.
    table.Clear();
    table.path = path;
    // Binary mode keeps line ends the same on each platform; readLine then removes the '\r' of a
    // Windows line end, which would otherwise stick to the last cell and spoil its number.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Debug::LogErrorFormat("[ReadGameDesignerData] error: {} cannot be opened.", path);
        return false;
    }
    auto readLine = [&file](std::string& line) {
        if (!std::getline(file, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    std::string line;
    if (!readLine(line)) {
        engine::Debug::LogErrorFormat("[ReadGameDesignerData] error: {} has no header line.", path);
        return false;
    }
    table.columns = Split(line, delimiter);
    std::set<std::string> names;
    for (const auto& name : table.columns) {
        // insert reports false for a name that is already in the set. Empty names count as well,
        // so two unnamed columns are refused.
        if (names.insert(name).second) continue;
        engine::Debug::LogErrorFormat("[ReadGameDesignerData] error: {} line 1 names the column \"{}\" twice.", path,
                                      name);
        return false;
    }
    for (std::size_t lineNumber = 2; readLine(line); ++lineNumber) {
        std::vector<std::string> fields = Split(line, delimiter);
        // Too few fields fail the file. A blank line has one field, so it fails too as soon as the
        // header has two columns, while the line end after the last row adds no line.
        if (fields.size() < table.columns.size()) {
            engine::Debug::LogErrorFormat("[ReadGameDesignerData] error: {} line {} has {} fields for {} columns.", path,
                                          lineNumber, fields.size(), table.columns.size());
            return false;
        }
        // Drops fields past the header, so the readers can rely on rows being exactly as wide as
        // the columns.
        fields.resize(table.columns.size());
        table.rows.push_back(std::move(fields));
    }
    return true;
}

// Uses the first row only, its columns 0 to 3.
bool ReadGameDesignerData::ReadPowerConfig(const DataTable& table, Container& container) {
    if (!NeedRows(table)) return false;
    std::vector<float> configs;
    if (!Row(table, 0).Numbers(0, configs, 4)) return false;
    container.powerConfigs = std::move(configs);
    return true;
}

// Computer riders share one set of statistics, taken from the first row; further rows are ignored.
bool ReadGameDesignerData::ReadBaseAI(const DataTable& table, Container& container) {
    if (!NeedRows(table)) return false;
    Container::BikeStats stats;
    if (!ReadStats(Row(table, 0), stats)) return false;
    container.aiStats = stats;
    return true;
}

bool ReadGameDesignerData::ReadMapAILevel(const DataTable& table, Container& container) {
    if (!NeedRows(table)) return false;
    // One entry per row in file order, so a map's place in the list is its row. Column 0 is not
    // read, and reordering rows reassigns the levels.
    std::vector<Container::MapData> levels(table.rows.size());
    for (std::size_t r = 0; r < levels.size(); ++r) {
        const Row row(table, r);
        if (!row.Number(1, levels[r].aiLevel) || !row.Number(2, levels[r].powerRecommend) ||
            !row.Number(3, levels[r].powerMin))
            return false;
    }
    container.mapLevels = std::move(levels);
    return true;
}

bool ReadGameDesignerData::ReadBikeStats(const DataTable& table, Container& container) {
    if (!NeedRows(table)) return false;
    std::vector<Container::BikeStats> bikes(table.rows.size());
    // The price is taken from the last column wherever that is. Split gives the header at least
    // one column, so the subtraction cannot wrap.
    const std::size_t last = table.columns.size() - 1;
    for (std::size_t r = 0; r < bikes.size(); ++r) {
        const Row row(table, r);
        // The eight statistics are required, so one bad number among them fails the table, unlike
        // the stars and price below.
        if (!ReadStats(row, bikes[r])) return false;
        // Stars and price are optional: a cell that does not read keeps 0.
        if (const std::string* stars = row.Cell(10)) ParseNumber(*stars, bikes[r].stars);
        else return false;
        ParseNumber(table.rows[r][last], bikes[r].prices);
    }
    container.bikeStats = std::move(bikes);
    return true;
}

// Groups rows into one price list per bike. With first columns "A", "", "B" and prices 100, 200,
// 50 the result is {100, 200} and {50}. The bike's name is not kept, so the order of the groups is
// what ties a list to its bike.
bool ReadGameDesignerData::ReadUpgradePrice(const DataTable& table, Container& container) {
    if (!NeedRows(table)) return false;
    std::vector<Container::UpgradePrices> result;
    std::vector<int> current;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const Row row(table, r);
        const std::string* first = row.Cell(0);
        if (!first) return false;
        // A filled first column starts the next bike.
        if (!first->empty()) {
            // `current` is empty only on the first row, where there is no earlier bike to store.
            if (!current.empty()) result.push_back({std::move(current)});
            // A moved-from vector has no guaranteed content, so it is cleared before the next
            // bike's prices go in.
            current.clear();
        }
        int price = 0;
        if (!row.Number(2, price)) return false;
        engine::Debug::Log(table.rows[r][2]);
        current.push_back(price);
    }
    // The last bike has no following row to close it, so it is stored here; NeedRows makes sure it
    // has at least one price.
    result.push_back({std::move(current)});
    container.upgradePrices = std::move(result);
    return true;
}

bool ReadGameDesignerData::ReadLevelReward(const DataTable& table, Container& container) {
    if (!NeedRows(table)) return false;
    std::vector<Container::LevelReward> rewards(table.rows.size());
    for (std::size_t r = 0; r < rewards.size(); ++r) {
        int base = 0;
        if (!Row(table, r).Number(1, base)) return false;
        // The row gives one base number, and SetReward fills the entry from it.
        rewards[r].SetReward(base);
    }
    container.levelReward = std::move(rewards);
    return true;
}

// Creates the tournament entries, one per row: unlock level, helmet, suit and then REWARD_COUNT
// item rewards from column 4 on.
bool ReadGameDesignerData::ReadTournamentItemReward(const DataTable& table, Container& container) {
    if (!NeedRows(table)) return false;
    std::vector<Container::TournamentSetting> settings(table.rows.size());
    for (std::size_t r = 0; r < settings.size(); ++r) {
        const Row row(table, r);
        auto& t = settings[r];
        if (!row.Number(1, t.levelToUnLock) || !row.GroupAndItem(2, t.helmetGID, t.helmetCID) ||
            !row.GroupAndItem(3, t.suitGID, t.suitCID) ||
            !row.Numbers(4, t.rewardItems, Container::TournamentSetting::REWARD_COUNT))
            return false;
        // Zeros stand in until ReadTournamentCashReward runs, and they remain for tournaments that
        // have no cash row.
        t.rewardNoItems.assign(Container::TournamentSetting::REWARD_COUNT, 0);
    }
    container.tournamentRewards = std::move(settings);
    return true;
}

// Adds cash to the entries already in the container, matched by row number, so
// ReadTournamentItemReward must have run on the same container before.
bool ReadGameDesignerData::ReadTournamentCashReward(const DataTable& table, Container& container) {
    if (!NeedRows(table)) return false;
    auto& settings = container.tournamentRewards;
    if (table.rows.size() > settings.size())
        engine::Debug::LogWarningFormat("[ReadGameDesignerData] {} has {} rows for {} tournaments; the rows past the "
                                        "last tournament are not read.",
                                        table.path, table.rows.size(), settings.size());
    // The smaller count bounds both loops: with 5 rows and 4 tournaments 4 rows are read, with 3
    // rows the fourth tournament keeps its zeros.
    std::vector<std::vector<int>> cash(std::min(table.rows.size(), settings.size()));
    for (std::size_t r = 0; r < cash.size(); ++r)
        if (!Row(table, r).Numbers(2, cash[r], Container::TournamentSetting::REWARD_COUNT)) return false;
    // Stored only after all rows have been read, so a bad cell leaves the entries as they were.
    for (std::size_t r = 0; r < cash.size(); ++r) settings[r].rewardNoItems = std::move(cash[r]);
    return true;
}

bool ReadGameDesignerData::Read() {
    return Read(*GameDesignerDataContainer::instance(), engine::Application::streamingAssetsPath());
}

// Runs each file through the converter and its reader, stopping at the first that fails. Folder
// and file name are joined without a separator, so one of the two has to bring it.
bool ReadGameDesignerData::Read(Container& container, const std::string& folder) {
    using Reader = bool (*)(const DataTable&, Container&);
    // The order is part of the logic: the item rewards must come before the cash rewards, which
    // would otherwise find no tournaments and read nothing.
    static constexpr std::pair<const char*, Reader> kFiles[] = {
        {POWER_CONFIG, ReadPowerConfig},
        {BASE_AI, ReadBaseAI},
        {AI_LEVEL, ReadMapAILevel},
        {BIKE_STATS, ReadBikeStats},
        {UPGRADE_PRICE, ReadUpgradePrice},
        {LEVEL_REWARD, ReadLevelReward},
        {TOURNAMENT_ITEM_REWARD, ReadTournamentItemReward},
        {TOURNAMENT_CASH_REWARD, ReadTournamentCashReward},
    };
    // Everything is read into a staging copy first, so a failure leaves the asset as it was.
    Container staged;
    DataTable table;
    for (const auto& [name, reader] : kFiles) {
        if (!ConvertCSVtoDataTable(folder + name, table, ',') || !reader(table, staged)) {
            engine::Debug::LogError("[ReadGameDesignerData] error: the designer tables are not reloaded; they keep "
                                    "their values.");
            return false;
        }
    }
    // Nothing after this point can fail, so the container gets all the tables of one run or none.
    MoveTables(staged, container);
    return true;
}
