// GameData: the race, lap-time and small records, class ranks and picture look-ups.
#include "data/GameData.h"

#include "engine/core/Debug.h"
#include "engine/time/Random.h"
#include "foundation/ScientificText.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

// Turns map names, lap times, classes and events into the keys, ranks and list positions the rest
// of the game looks things up by. Map IDs are 1-based positions in the name list below, so its
// order must stay fixed and it needs at least MAP_COUNT names. Lap times are found by a key built
// from race type and map name, inserted in ascending order, and turned into one text string and
// back. Most look-ups answer unknown input with a fallback such as an empty string, a null pointer
// or the lowest class.
const std::string GameData::MAP_NAMES =
    "Training RaceWay\r\nDevil Energy Circuit\r\nThe Forest Ring\r\nThe Spruce Ring\r\nDust Raceway\r\n"
    "Central Park Circuit\r\nLightning Speedway\r\nHilary Desert Raceway\r\nMajor Speedway\r\n"
    "Tropic Thunder Raceway\r\nRising Sun Grand Prix Circuit\r\nAloha Apex Speedway\r\nOsaka Grand Loop\r\n"
    "Big Island Blitz Track\r\nNagano Nitro Speedway\r\nRoman Rush Circuit\r\nLombardy Loop\r\n"
    "Island Drift Circuit\r\nBali Coastal Circuit";

// Splits MAP_NAMES once, on the first call, and hands out the same vector afterwards. That first
// call must come after MAP_NAMES itself has been constructed.
const std::vector<std::string>& GameData::MAP_NAMES_ARR() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        std::string_view rest = MAP_NAMES;
        while (true) {
            const auto at = rest.find("\r\n");
            out.emplace_back(rest.substr(0, at));
            // The last name has no line break after it, so it is added before the loop ends;
            // substr with npos takes the whole remainder.
            if (at == std::string_view::npos) break;
            rest.remove_prefix(at + 2);
        }
        return out;
    }();
    return names;
}

const char* GameData::RaceTypeName(RaceType type) {
    switch (type) {
        case RaceType::Campaign: return "Campaign";
        case RaceType::Tournament: return "Tournament";
        case RaceType::WorldRecord: return "WorldRecord";
        case RaceType::Practice: return "Practice";
    }
    return "";
}

const char* GameData::RaceModeName(RaceMode mode) {
    switch (mode) {
        case RaceMode::CLASSIC: return "CLASSIC";
        case RaceMode::KNOCKOUT: return "KNOCKOUT";
    }
    return "";
}

// The table is indexed by the enum's numeric value, so its order must match MapType. A negative
// value becomes a huge size_t and also ends in the empty string.
const char* GameData::MapTypeName(MapType type) {
    static const char* const names[] = {"Normal", "City", "Jungle", "Sand", "Tokyo", "Hawaii", "Bali", "Monza"};
    const auto i = static_cast<std::size_t>(type);
    return i < std::size(names) ? names[i] : "";
}

// ---- race records ------------------------------------------------------------------------------

void GameData::RaceData::Copy(const RaceData& source) {
    title = source.title;
    level = source.level;
    class_ = source.class_;
    mapName = source.mapName;
    mapID = source.mapID;
    mapType = source.mapType;
    helmet = source.helmet;
    star = source.star;
    power = source.power;
    powerMin = source.powerMin;
    raceMode = source.raceMode;
    raceRule = source.raceRule;
    lapCount = source.lapCount;
    playerCount = source.playerCount;
    AIClass = source.AIClass;
    AILevel = source.AILevel;
}

const std::string* GameData::RaceData::GetMapBanner() const {
    const auto& banners = instance()->mapBanners;
    if (banners.empty()) return nullptr;
    // Map 3 with map type 1 looks for "3-1"; without a match the first banner stands in.
    const std::string wanted = fmt::format("{}-{}", mapID, static_cast<int>(mapType));
    for (const auto& b : banners)
        if (b == wanted) return &b;
    return &banners.front();
}

// Here the level is a plain index. With 40 banners, level -3 gives the first, level 45 logs a
// warning and gives the last. The pointer refers into mapBanners and lasts only as long as that
// element stays in place.
const std::string* GameData::GetMapBanner(int level) const {
    if (mapBanners.empty()) return nullptr;
    // Levels run 0..50; the array may be shorter than that.
    const int i = std::clamp(level, 0, 50);
    if (i >= static_cast<int>(mapBanners.size())) {
        engine::Debug::LogWarningFormat("[GameData] no map banner for level {}; the last one is shown", level);
        return &mapBanners.back();
    }
    return &mapBanners[static_cast<std::size_t>(i)];
}

const std::string* GameData::GetMinimapByID(int mapID) const {
    if (mapID < 1 || mapID > MAP_COUNT) {
        engine::Debug::LogErrorFormat("[GameData] error: mapID {} is outside 1..{}; no minimap.", mapID, MAP_COUNT);
        return nullptr;
    }
    // ID 1 is element 0. The range check above protects this index only while the name list holds
    // at least MAP_COUNT entries.
    const std::string& name = MAP_NAMES_ARR()[static_cast<std::size_t>(mapID - 1)];
    for (const auto& m : miniMaps)
        if (m == name) return &m;
    return nullptr;
}

// ---- best laps ---------------------------------------------------------------------------------

namespace {
// Inserts a copy into an ascending list and returns its 0-based place, or -1 if it falls beyond
// the limit. The list must already be sorted, as the search stops at the first slower entry.
int putSorted(std::vector<ResultBoard::LapTime>& list, const ResultBoard::LapTime& lapTime) {
    const std::size_t n = list.size();
    std::size_t place = n;
    for (std::size_t i = 0; i < n; ++i) {
        // Strictly greater, so a tie goes behind the earlier time: 62 put into 61, 62, 64 gets
        // place 2.
        if (list[i].time() > lapTime.time()) {
            place = i;
            break;
        }
    }
    if (place >= static_cast<std::size_t>(GameData::LAP_TIME_MAX_COUNT)) return -1;
    ResultBoard::LapTime copy;
    copy.Copy(lapTime);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(place), copy);
    // Index n is the last element after the insertion, so a full list drops its slowest time and
    // keeps its length.
    if (n >= static_cast<std::size_t>(GameData::LAP_TIME_MAX_COUNT)) list.erase(list.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<int>(place);
}

void appendTimes(std::string& out, const std::vector<ResultBoard::LapTime>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ' ';
        out += ScientificText::Shortest(list[i].time());
    }
}

// Reads blank-separated numbers and skips empty items, so doubled or trailing blanks do no harm.
// On failure, items already read stay in out and the caller has to clear them.
bool parseTimes(std::string_view text, std::vector<ResultBoard::LapTime>& out) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const auto blank = text.find(' ', pos);
        const auto item = text.substr(pos, blank == std::string_view::npos ? std::string_view::npos : blank - pos);
        if (!item.empty()) {
            std::string_view number = item;
            // std::from_chars does not accept a leading plus sign.
            if (number.front() == '+') number.remove_prefix(1);
            float seconds = 0;
            auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
            // The whole item must be consumed; "61x" fails although 61 could be read.
            if (ec != std::errc() || end != number.data() + number.size()) return false;
            out.emplace_back(seconds);
        }
        if (blank == std::string_view::npos) break;
        pos = blank + 1;
    }
    return true;
}
}  // namespace

int GameData::LapTimeData::PutTotalTime(const ResultBoard::LapTime& lapTime) { return putSorted(totalLapTimes, lapTime); }
int GameData::LapTimeData::PutBestTime(const ResultBoard::LapTime& lapTime) { return putSorted(bestLapTimes, lapTime); }

std::string GameData::LapTimeData::ToSaveString() const {
    std::string out;
    appendTimes(out, totalLapTimes);
    out += '&';
    appendTimes(out, bestLapTimes);
    return out;
}

// Reverses ToSaveString: "61.5 62&20.1" gives two total times and one best time. Text without '&'
// leaves both lists empty, and anything after a second '&' is ignored. The order is taken as
// stored, without sorting.
void GameData::LapTimeData::ParseSaveString(const std::string& text) {
    totalLapTimes.clear();
    bestLapTimes.clear();
    if (text.empty()) return;
    std::string_view all = text;
    const auto amp = all.find('&');
    if (amp == std::string_view::npos) return;
    std::string_view second = all.substr(amp + 1);
    second = second.substr(0, second.find('&'));
    // One bad number discards both lists, so a half-read record is never kept.
    if (!parseTimes(all.substr(0, amp), totalLapTimes) || !parseTimes(second, bestLapTimes)) {
        totalLapTimes.clear();
        bestLapTimes.clear();
    }
}

// These strings identify stored entries, so changing the wording would separate existing records
// from their races. Tournament takes the default branch and uses the bare map name.
std::string GameData::LapTimeKey(RaceType raceType, const std::string& mapName) {
    switch (raceType) {
        case RaceType::Campaign: return "Campaign - " + mapName;
        case RaceType::WorldRecord: return "WorldRecord - " + mapName;
        case RaceType::Practice: return "Practice - " + mapName;
        default: return mapName;
    }
}

// A linear search that adds an empty entry for an unknown name, so even a read-only look-up can
// grow the list. Use the returned reference promptly, since a later look-up may append to the same
// container.
GameData::LapTimeData& GameData::GetLapTimeData(const std::string& name) {
    for (auto& [key, data] : _lapTimeDatas)
        if (key == name) return data;
    _lapTimeDatas.emplace_back(name, LapTimeData{});
    return _lapTimeDatas.back().second;
}

GameData::LapTimeData& GameData::GetLapTimeData(RaceType raceType, const std::string& mapName) {
    return GetLapTimeData(LapTimeKey(raceType, mapName));
}

// ---- bike classes ------------------------------------------------------------------------------

int GameData::ClassToInt(std::string_view class_) {
    if (class_ == "B") return 1;
    if (class_ == "A") return 2;
    if (class_ == "S") return 3;
    if (class_ == "SS") return 4;
    return 0;
}

std::string GameData::IntToClass(int n) {
    switch (n) {
        case 1: return "B";
        case 2: return "A";
        case 3: return "S";
        case 4: return "SS";
        default: return "C";
    }
}

// Compares ranks, not letters: "S" against "A" is 3 against 2 and gives 1, while an unknown class
// equals "C".
int GameData::ClassCompareTo(std::string_view class1, std::string_view class2) {
    const int a = ClassToInt(class1), b = ClassToInt(class2);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// ---- authored extras ---------------------------------------------------------------------------

GameData::CampaignETCRewardData::CampaignETCRewardData() : oils(100, 1) {}

int GameData::CampaignETCRewardData::randomOil() const {
    if (oils.empty()) return oil.min;
    // Picks by position, so a value repeated in oils is drawn more often. The index stays valid
    // because the integer Range is expected to leave out its upper bound.
    return oils[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(oils.size())))];
}

// Three-way order: Reward events first, then None, then all other states; within a rank completed
// events lead, then the lower index. The result is negative, zero or positive, so a caller needing
// a less-than predicate must test for below 0.
int GameData::SortEventDatas(const EventData& data1, const EventData& data2) {
    auto rank = [](EventState s) {
        switch (s) {
            case EventState::Reward: return 0;
            case EventState::None: return 1;
            default: return 2;
        }
    };
    if (rank(data1.state) != rank(data2.state)) return rank(data1.state) < rank(data2.state) ? -1 : 1;
    if (data1.complete != data2.complete) return data1.complete ? -1 : 1;
    if (data1.index != data2.index) return data1.index < data2.index ? -1 : 1;
    return 0;
}
