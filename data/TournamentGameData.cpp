/*
 * Tracks the player's way through a list of tournaments, each a sequence of rounds, with a
 * countdown between tournaments. Deserialize fills the tournaments; LoadData then lays the stored
 * progress over them, so it needs the list in place first. The current position lives in easyData,
 * the results in the rounds themselves and the deadline in timeToUnlock; SaveData gathers all
 * three into one JSON text. The plain getters move past finished tournaments, while the Force
 * getters return the current position untouched.
 */
#include "data/TournamentGameData.h"

#include "data/DataJsonTool.h"
#include "engine/core/Debug.h"
#include "engine/time/Clock.h"
#include "platform/prefs/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>

namespace {
constexpr std::int64_t LOCAL_KIND = std::numeric_limits<std::int64_t>::min();  // bit 63
// Keeps bits 0 to 61, the tick count, and clears the top two bits, where the kind mark sits.
constexpr std::int64_t TICKS_MASK = (std::int64_t{1} << 62) - 1;
constexpr std::int64_t MINUTE_TICKS = engine::Clock::TicksPerSecond * 60;
}  // namespace

void TournamentRoundData::Deserialize(const engine::Json& j, const std::string& where) {
    using T = DataJsonTool;
    GameData::RaceData::Deserialize(j, where);
    T::Read(j, "minPositionToAdvance", minPositionToAdvance, where);
    T::Read(j, "rewardCoinPosition", rewardCoinPosition, where);
    T::Read(j, "rewardCoinPositionNoExtra", rewardCoinPositionNoExtra, where);
    if (T::ReadObject(j, "extraReward", where, [this](const engine::Json& o, const std::string& at) {
            static const std::array<const char*, 2> types{"Suit", "Helmet"};
            T::ReadEnum(o, "type", extraReward.type, types, at);
            T::Read(o, "GID", extraReward.GID, at);
            T::Read(o, "CID", extraReward.CID, at);
        }))
        hasExtraReward = true;
}

// True when nothing is left to play, which includes failure. The first round that is unplayed or
// failed decides: failed then unplayed gives true, unplayed then failed gives false. A tournament
// without rounds counts as completed.
bool TournamentData::IsCompleted() const {
    for (const auto& round : rounds) {
        if (round.state == TournamentRoundData::RoundState::NOT_COMPLETED) return false;
        if (round.state == TournamentRoundData::RoundState::FAILED) return true;
    }
    return true;
}

// Unlike IsCompleted, this looks past unplayed rounds, so a failed round is found wherever it
// stands.
bool TournamentData::IsFailed() const {
    for (const auto& round : rounds)
        if (round.state == TournamentRoundData::RoundState::FAILED) return true;
    return false;
}

// Changes memory only; the caller has to save.
void TournamentData::Reset() {
    for (auto& round : rounds) round.state = TournamentRoundData::RoundState::NOT_COMPLETED;
}

// Starting at the present moment means that no countdown is running.
TournamentGameData::TournamentGameData() : timeToUnlock(engine::Clock::NowTicks()) {}

TournamentGameData* TournamentGameData::Instance() {
    if (auto* p = LoadAsset(PATH)) return p;
    engine::Debug::LogWarningFormat("[TournamentGameData] no asset at \"{}\"; no tournaments.", PATH);
    // An empty object is registered under the same path, so callers get a list without tournaments
    // instead of having to handle a missing asset.
    engine::Resources::RegisterAsset(PATH, std::make_unique<TournamentGameData>());
    return LoadAsset(PATH);
}

void TournamentGameData::Deserialize(const engine::Json& j) {
    using T = DataJsonTool;
    const std::string where = "TournamentData";
    T::ReadArray(j, "tournamentGroups", tournamentGroups, where,
                 [](const engine::Json& o, TournamentData& t, const std::string& at) {
                     T::Read(o, "minLevelRequired", t.minLevelRequired, at);
                     T::ReadArray(o, "rounds", t.rounds, at,
                                  [](const engine::Json& r, TournamentRoundData& round, const std::string& rat) {
                                      round.Deserialize(r, rat);
                                  });
                 });
}

// Indices from a damaged store are refused here, before anything indexes the lists with them.
bool TournamentGameData::CheckIndices(bool withRound) {
    // Only the lower bounds are tested here. GetCurrentTournament and RoundOf test the upper ones
    // against the lists they index.
    if (easyData.currentTournamentIndex < 0) {
        engine::Debug::LogError("[TournamentGameData] Current Tournament Index is negative!!");
        return false;
    }
    if (withRound && easyData.currentTournamentRoundIndex < 0) {
        engine::Debug::LogError("[TournamentGameData] Current Tournament Round Index is negative!!");
        return false;
    }
    return true;
}

// Gives null for an index outside the list. The pointer refers into tournamentGroups, so it must
// not be kept across a change to that vector.
TournamentData* TournamentGameData::GetCurrentTournament() {
    if (!CheckIndices(false)) return nullptr;
    if (easyData.currentTournamentIndex >= static_cast<int>(tournamentGroups.size())) return nullptr;
    return &tournamentGroups[static_cast<std::size_t>(easyData.currentTournamentIndex)];
}

bool TournamentGameData::TryGetCurrentTournamentForce(TournamentData*& data) {
    data = GetCurrentTournament();
    return data != nullptr;
}

// Not a pure query: when the current tournament is finished, it moves the stored indices forward
// and may reset the first tournament. These changes stay in memory until something calls SaveData.
bool TournamentGameData::TryGetCurrentTournament(TournamentData*& data) {
    data = nullptr;
    TournamentData* taken = GetCurrentTournament();
    if (!taken) return false;
    // Each tournament is looked at once at most; with every one finished the first is reset and
    // played again, so the walk always ends. A tournament reached by skipping starts at its first
    // round, whatever round the finished one was left on.
    for (std::size_t looked = 0; taken->IsCompleted() && looked < tournamentGroups.size(); ++looked) {
        easyData.currentTournamentRoundIndex = 0;
        ++easyData.currentTournamentIndex;
        if (easyData.currentTournamentIndex < static_cast<int>(tournamentGroups.size())) {
            taken = &tournamentGroups[static_cast<std::size_t>(easyData.currentTournamentIndex)];
        } else {
            easyData.currentTournamentIndex = 0;
            taken = &tournamentGroups[0];
            // The reset normally makes IsCompleted false and ends the loop. A tournament without
            // rounds still counts as completed, and then the limit on looked ends it.
            taken->Reset();
        }
    }
    data = taken;
    return true;
}

// Tests only the upper bound of the round index, so callers must run CheckIndices(true) first; a
// negative index would turn into a huge one in the cast.
bool TournamentGameData::RoundOf(TournamentData* data, TournamentRoundData*& round) {
    round = nullptr;
    if (!data || easyData.currentTournamentRoundIndex >= static_cast<int>(data->rounds.size())) return false;
    round = &data->rounds[static_cast<std::size_t>(easyData.currentTournamentRoundIndex)];
    return true;
}

bool TournamentGameData::TryGetCurrentRound(TournamentRoundData*& round) {
    round = nullptr;
    if (!CheckIndices(true)) return false;
    TournamentData* data = nullptr;
    // The tournament must be fetched before the round, because fetching it can set the round index
    // back to 0. The && guarantees that order.
    return TryGetCurrentTournament(data) && RoundOf(data, round);
}

// Because finished tournaments are not skipped, this can return a failed round, which
// TryGetCurrentRound would step over. IsCurrentRoundFailed depends on that.
bool TournamentGameData::TryGetCurrentRoundForce(TournamentRoundData*& round) {
    round = nullptr;
    if (!CheckIndices(true)) return false;
    TournamentData* data = nullptr;
    return TryGetCurrentTournamentForce(data) && RoundOf(data, round);
}

// Returns true on every path, so the result does not tell whether anything advanced.
bool TournamentGameData::NextRound() {
    TournamentData* current = GetCurrentTournament();
    if (!current || easyData.currentTournamentRoundIndex < 0) {
        engine::Debug::LogError("[TournamentGameData] error: no current tournament to advance; nothing changes.");
        return true;
    }
    // The size is cast before 1 is subtracted, so an empty list gives -1 instead of wrapping
    // around. With three rounds, indices 0 and 1 step forward and 2 moves to the next tournament.
    // A step within a tournament is not saved here.
    if (easyData.currentTournamentRoundIndex < static_cast<int>(current->rounds.size()) - 1) {
        ++easyData.currentTournamentRoundIndex;
        engine::Debug::Log("Next Tournament Round");
    } else {
        NextTournament();
    }
    return true;
}

void TournamentGameData::NextTournament() {
    if (easyData.currentTournamentIndex < static_cast<int>(tournamentGroups.size()) - 1) {
        ++easyData.currentTournamentIndex;
        easyData.currentTournamentRoundIndex = 0;
        // The countdown has to be set before SaveData, which writes timeToUnlock into the record.
        SetCounDown();
        engine::Debug::Log("Next Tournament");
        SaveData();
    } else {
        // After the last tournament, play returns to the first and the loop count rises.
        // ResetAllTournament does the saving, so the indices, the loop count and the countdown
        // must be set before it is called.
        easyData.currentTournamentIndex = 0;
        easyData.currentTournamentRoundIndex = 0;
        ++easyData.currentTournamentLoop;
        SetCounDown();
        ResetAllTournament();
        engine::Debug::Log("Reset All Tournament");
    }
}

void TournamentGameData::ResetAllTournament() {
    for (auto& t : tournamentGroups) t.Reset();
    SaveData();
}

void TournamentGameData::SetCounDown() { timeToUnlock = engine::Clock::NowTicks() + COUNT_DOWN_MINUTES * MINUTE_TICKS; }

// Limits the wait to one full countdown. If the clock is set back two hours during a countdown,
// the old deadline would add those two hours to the wait; it is moved to now plus
// COUNT_DOWN_MINUTES instead. The new time is not saved here.
void TournamentGameData::ClampUnlockTime() {
    const std::int64_t latest = engine::Clock::NowTicks() + COUNT_DOWN_MINUTES * MINUTE_TICKS;
    if (timeToUnlock <= latest) return;
    engine::Debug::LogWarning("[TournamentGameData] the unlock time lies beyond the countdown (the clock was set back); "
                              "it is brought back to the full countdown.");
    timeToUnlock = latest;
}

// May change timeToUnlock through the clamp, so even this question is not free of side effects.
bool TournamentGameData::IsCountingDown() {
    ClampUnlockTime();
    return engine::Clock::NowTicks() < timeToUnlock;
}

int TournamentGameData::CountDownSecondsLeft() {
    if (!IsCountingDown()) return 0;
    // Whole seconds, rounded down: 1.9 seconds left gives 1. In the last second the result is 0
    // while IsCountingDown is still true, so 0 alone does not prove the end.
    return static_cast<int>((timeToUnlock - engine::Clock::NowTicks()) / engine::Clock::TicksPerSecond);
}

bool TournamentGameData::IsCurrentRoundFailed() {
    TournamentRoundData* round = nullptr;
    return TryGetCurrentRoundForce(round) && round->state == TournamentRoundData::RoundState::FAILED;
}

bool TournamentGameData::IsNewTournamentUnlock(int playerLevel) {
    for (const auto& t : tournamentGroups) {
        // Matches the exact level only: a tournament requiring level 5 is reported at 5 and not at
        // 6. A match also writes the progress to the store.
        if (t.minLevelRequired == playerLevel) {
            SaveData();
            return true;
        }
    }
    return false;
}

// Stores the instant in UTC so that it survives a change of offset. A local 14:00 at +2 hours is
// stored as 12:00; FromBinary at +3 hours gives 15:00, the same instant.
std::int64_t TournamentGameData::ToBinary(std::int64_t localTicks) {
    const std::int64_t utc = localTicks - engine::Clock::UtcOffsetTicks();
    return (utc & TICKS_MASK) | LOCAL_KIND;
}

std::int64_t TournamentGameData::FromBinary(std::int64_t binary) {
    // The mask must come first, since the kind mark in bit 63 makes the stored number negative.
    return (binary & TICKS_MASK) + engine::Clock::UtcOffsetTicks();
}

void TournamentGameData::SaveData() {
    // The lists are rebuilt from nothing on each save, and isShowed is written empty. Round states
    // form one flat list in tournament order: with tournaments of 2 and 3 rounds, the second one
    // owns entries 2 to 4. LoadData walks the same order, so reordering or inserting rounds shifts
    // stored results.
    easyData.roundStates.clear();
    easyData.isShowed.clear();
    for (const auto& t : tournamentGroups)
        for (const auto& round : t.rounds) easyData.roundStates.push_back(static_cast<int>(round.state));
    easyData.binaryUnlockTime = std::to_string(ToBinary(timeToUnlock));
    // An ordered_json keeps the keys in the order they are added, where plain json would sort
    // them.
    nlohmann::ordered_json j;
    j["currentTournamentIndex"] = easyData.currentTournamentIndex;
    j["currentTournamentRoundIndex"] = easyData.currentTournamentRoundIndex;
    j["currentTournamentLoop"] = easyData.currentTournamentLoop;
    j["roundStates"] = easyData.roundStates;
    j["isShowed"] = easyData.isShowed;
    j["binaryUnlockTime"] = easyData.binaryUnlockTime;
    platform::PlayerPrefs::SetString(DATA_KEY, j.dump());
}

namespace {

// A member of the stored record: read when it is of its kind, else logged and left at its default.
template <class T, class Check>
void Member(const nlohmann::json& j, const char* key, T& out, Check isKind) {
    // An absent key is no error and leaves out unchanged without a log line. The isKind test must
    // admit only values that get<T> can convert, as it is the sole guard before that call.
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!isKind(*it)) {
        engine::Debug::LogWarningFormat("[TournamentGameData] stored \"{}\" is of the wrong kind; its default is kept.", key);
        return;
    }
    out = it->get<T>();
}

}  // namespace

void TournamentGameData::LoadData() {
    // Starting from a fresh record lets members absent from the store keep their defaults instead
    // of values from an earlier load.
    easyData = TournamentEasyData{};
    if (!platform::PlayerPrefs::HasKey(DATA_KEY)) {
        // No progress saved (a new player, or one just reset): every round is unplayed.
        timeToUnlock = engine::Clock::NowTicks();
        for (auto& t : tournamentGroups) t.Reset();
        return;
    }
    // With exceptions turned off, damaged text gives a discarded value, which the next test
    // catches.
    const nlohmann::json j = nlohmann::json::parse(platform::PlayerPrefs::GetString(DATA_KEY), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Debug::LogWarning("[TournamentGameData] the stored progress does not read; progress starts afresh.");
        timeToUnlock = engine::Clock::NowTicks();
        for (auto& t : tournamentGroups) t.Reset();
        return;
    }
    auto isInt = [](const nlohmann::json& v) {
        // The kind is tested before the value is fetched. The range test keeps a number such as
        // 3000000000 from being narrowed to int.
        return v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
               v.get<long long>() <= std::numeric_limits<int>::max();
    };
    Member(j, "currentTournamentIndex", easyData.currentTournamentIndex, isInt);
    Member(j, "currentTournamentRoundIndex", easyData.currentTournamentRoundIndex, isInt);
    Member(j, "currentTournamentLoop", easyData.currentTournamentLoop, isInt);
    Member(j, "binaryUnlockTime", easyData.binaryUnlockTime, [](const nlohmann::json& v) { return v.is_string(); });
    if (auto it = j.find("roundStates"); it != j.end() && it->is_array()) {
        // An unusable entry becomes -1 instead of being dropped, because dropping it would shift
        // each later state onto the wrong round. The loop at the end counts it as bad.
        for (const auto& v : *it) easyData.roundStates.push_back(isInt(v) ? v.get<int>() : -1);
    } else if (it != j.end()) {
        engine::Debug::LogWarning("[TournamentGameData] stored \"roundStates\" is not a list; every round starts unplayed.");
    }

    const int count = static_cast<int>(tournamentGroups.size());
    // With no tournaments, count is 0 and index 0 already fails here, so the branch below never
    // indexes an empty list.
    if (easyData.currentTournamentIndex < 0 || easyData.currentTournamentIndex >= count ||
        easyData.currentTournamentRoundIndex < 0 || easyData.currentTournamentLoop < 0) {
        engine::Debug::LogWarningFormat(
            "[TournamentGameData] stored tournament {} round {} loop {} is outside the {} tournaments; the first "
            "tournament's first round is used.",
            easyData.currentTournamentIndex, easyData.currentTournamentRoundIndex, easyData.currentTournamentLoop,
            count);
        easyData.currentTournamentIndex = 0;
        easyData.currentTournamentRoundIndex = 0;
        // Only a negative loop count is cleared; a valid one survives the return to the first
        // tournament.
        if (easyData.currentTournamentLoop < 0) easyData.currentTournamentLoop = 0;
    } else if (easyData.currentTournamentRoundIndex >=
               static_cast<int>(tournamentGroups[static_cast<std::size_t>(easyData.currentTournamentIndex)].rounds.size())) {
        engine::Debug::LogWarningFormat("[TournamentGameData] stored round {} is past its tournament's rounds; round 1 is used.",
                                        easyData.currentTournamentRoundIndex);
        easyData.currentTournamentRoundIndex = 0;
    }

    long long binary = 0;
    const std::string& text = easyData.binaryUnlockTime;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // The text must be a number from start to end; a partly read one is refused.
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) {
        timeToUnlock = FromBinary(binary);
        // The clock may have been changed since the save, so the loaded deadline is limited at
        // once.
        ClampUnlockTime();
    } else {
        if (!text.empty()) engine::Debug::LogWarning("[TournamentGameData] stored unlock time does not read; now is used.");
        timeToUnlock = engine::Clock::NowTicks();
    }

    std::size_t k = 0;
    int bad = 0;
    for (auto& t : tournamentGroups) {
        for (auto& round : t.rounds) {
            // Fewer stored states than rounds: the list is padded with 0, so 3 states for 5 rounds
            // gain two entries. Surplus states are not applied to any round.
            if (k >= easyData.roundStates.size()) easyData.roundStates.push_back(0);
            const int state = easyData.roundStates[k++];
            if (state < 0 || state > 2) ++bad;
            // The range is tested before the cast, so no round ends up with a value outside the
            // three states.
            round.state = (state >= 0 && state <= 2) ? static_cast<TournamentRoundData::RoundState>(state)
                                                     : TournamentRoundData::RoundState::NOT_COMPLETED;
        }
    }
    if (bad > 0) engine::Debug::LogWarningFormat("[TournamentGameData] {} stored round states outside 0..2 read as not completed.", bad);
    engine::Debug::LogFormat("[TournamentGameData] {} round states", easyData.roundStates.size());
}
