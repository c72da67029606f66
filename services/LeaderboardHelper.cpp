/*
 * Loads leaderboard pages, finds the player's own entry in them and lays out the display rows. The
 * helper owns the boards by id and reloads them from Update; each board sends its own requests and
 * handles the answers. A successful answer replaces the entries, shifts the user's entry to
 * beforeUserData, rebuilds the rows and marks the board changed. ReportScore packs country and
 * class into the score, and AddRows unpacks them, so the two formats must change together.
 */
#include "services/LeaderboardHelper.h"

#include "data/GameData.h"
#include "engine/time/Time.h"
#include "foundation/RunOnGameThread.h"
#include "services/GameServiceHelper.h"

#include <algorithm>

namespace {

using Type = GameServiceHelper::GameServiceType;

// The first `max` characters of a UTF-8 text, with an ellipsis when cut.
std::string CapName(const std::string& name, std::size_t max) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut
        // never falls inside one. With a limit of 20, a name of 20 characters is returned whole,
        // and the first byte of a 21st triggers the cut.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        if (chars++ == max) return name.substr(0, i) + "\xE2\x80\xA6";
    }
    return name;
}

// Empty parts are kept, so positions stay fixed: "v1__A" gives "v1", "" and "A". An empty text
// gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

LeaderboardHelper* LeaderboardHelper::instance() { return NewInstance(); }

void LeaderboardHelper::autoUpdate(bool on) {
    _autoUpdate = on;
    if (on) _autoUpdateTimeCount.Reset();
}

// Drops the boards and restores the short period. Answers to a dropped board find their weak
// pointer expired, unless someone else still holds it.
void LeaderboardHelper::Initialize() {
    _autoUpdate = false;
    _autoUpdateTimeCount = TimeCount(AUTO_UPDATE_TIME_WHEN_ALL_CONNECT);
    _leaderboards.clear();
    _allConnect = false;
    GameServiceHelper::CancelLoadScoresRequest();
}

// The board must be owned by a shared_ptr before LoadScores runs, since that takes a weak pointer
// to itself for the answer.
std::shared_ptr<LeaderboardHelper::Leaderboard> LeaderboardHelper::NewLeaderboard(const std::string& leaderboardID) {
    auto board = std::make_shared<Leaderboard>(leaderboardID);
    _leaderboards[leaderboardID] = board;
    board->LoadScores();
    return board;
}

std::shared_ptr<LeaderboardHelper::Leaderboard> LeaderboardHelper::Find(const std::string& leaderboardID) const {
    auto it = _leaderboards.find(leaderboardID);
    return it == _leaderboards.end() ? nullptr : it->second;
}

void LeaderboardHelper::Update() {
    // Boards reload on the period, not every frame.
    if (!_autoUpdateTimeCount.Update(engine::Time::unscaledDeltaTime())) return;
    if (_allConnect) {
        for (auto& [id, board] : _leaderboards)
            if (!board->isLoadScores()) board->LoadScores();
        return;
    }
    // Assumed true until a board without a connection is found; with no boards it stays true. In
    // this phase only unconnected boards are loaded again, and those with a request under way are
    // skipped.
    _allConnect = true;
    for (auto& [id, board] : _leaderboards) {
        if (board->isConnect()) continue;
        _allConnect = false;
        if (!board->isLoadScores()) board->LoadScores();
    }
    if (_allConnect) _autoUpdateTimeCount.checkTime = AUTO_UPDATE_TIME;
}

// Reading consumes the change: a second call returns false until new scores arrive or the state
// flags differ again.
bool LeaderboardHelper::Leaderboard::isChange() {
    const bool changed = _update || state.value != _beforeState;
    _update = false;
    _beforeState = state.value;
    return changed;
}

// A first ranking counts as a rise. From 12 to 9 is up, from unranked to 40 is up, and from 9 to 9
// is not.
bool LeaderboardHelper::Leaderboard::isUserRankUp() const {
    return userData.rank > 0 && (beforeUserData.rank <= 0 || userData.rank < beforeUserData.rank);
}

bool LeaderboardHelper::Leaderboard::isUserValuekUp() const {
    return userData.rank > 0 && (beforeUserData.rank <= 0 || userData.value < beforeUserData.value);
}

// Requests may overlap, so a counter keeps the loading flag set until the last answer is in. A
// failed load keeps the previous entries, rows and connected state. If the board is gone when the
// answer comes, onResult is not called at all.
void LeaderboardHelper::Leaderboard::LoadScores(std::function<void(bool)> onResult) {
    if (_loadScoresCallCount++ == 0) state.Set(STATE_LOAD_SCORES);
    std::weak_ptr<Leaderboard> weak = weak_from_this();
    GameServiceHelper::LoadScoresRequest(
        ID, TOP_SCORES_ROW_COUNT, PLAYER_CENTERED_ROW_COUNT,
        [weak, onResult = std::move(onResult)](bool success, std::uint64_t count, std::vector<LeaderboardData> entries) {
            auto self = weak.lock();
            if (!self) return;  // the board was dropped or replaced meanwhile
            if (--self->_loadScoresCallCount <= 0) {
                self->_loadScoresCallCount = 0;
                self->state.Remove(STATE_LOAD_SCORES);
            }
            if (!success) {
                if (onResult) onResult(false);
                return;
            }
            self->playerCount = count;
            self->datas = std::move(entries);
            const std::string& me = GameData::ID();
            const LeaderboardData* mine = nullptr;
            if (!me.empty())
                for (const auto& d : self->datas)
                    if (d.ID == me) mine = &d;
            // The order matters: the old entry is saved before it is overwritten, and BuildShow
            // reads the new userData.rank.
            self->beforeUserData.Copy(&self->userData);
            self->userData.Copy(mine);
            self->BuildShow();
            self->_update = true;
            self->state.Set(STATE_CONNECT);
            if (onResult) onResult(true);
        });
}

// On success the board is reloaded and onResult reports that load's outcome, so false can also
// mean that the score was sent but the reload failed or the board was dropped.
void LeaderboardHelper::Leaderboard::ReportScore(const std::string& country, const std::string& motorbikeClass, float score,
                                                 std::function<void(bool)> onResult) {
    const Type type = GameServiceHelper::gameServiceType();
    std::string metadata;
    std::uint64_t context = 0;
    if (type == Type::ApplGameCenter) {
        std::uint64_t countryIndex = 255;
        if (GameData* data = GameData::instance()) {
            auto it = std::find(data->countrys.begin(), data->countrys.end(), country);
            if (it != data->countrys.end()) countryIndex = static_cast<std::uint64_t>(it - data->countrys.begin()) & 0xFF;
        }
        const auto classIndex = static_cast<std::uint64_t>(GameData::ClassToInt(motorbikeClass)) & 0xFF;
        // Eight bits each for version, country and class, from the lowest up. Country 5 and class
        // 2 give 1 + 1280 + 131072 = 132353. A country not in the list is sent as 255.
        context = static_cast<std::uint64_t>(LOAD_SCORE_CONTEXT_VERSION) | (countryIndex << 8) | (classIndex << 16);
    } else {
        metadata = std::string(LOAD_SCORE_METADATA_VERSION) + "_" + country + "_" + motorbikeClass;
    }
    std::weak_ptr<Leaderboard> weak = weak_from_this();
    GameServiceHelper::ReportScore(score, ID, metadata, context, [weak, type, onResult = std::move(onResult)](bool ok) {
        auto self = weak.lock();
        if (!ok || !self) {
            if (onResult) onResult(false);
            return;
        }
        if (type == Type::ApplGameCenter) {
            // Only the weak pointer is captured, so the queued reload does not keep a dropped
            // board alive; its caller then gets false.
            RunOnGameThread::Run([weak, onResult] {
                if (auto board = weak.lock()) board->LoadScores(onResult);
                else if (onResult) onResult(false);
            }, 0.5f);
        } else {
            self->LoadScores(onResult);
        }
    });
}

// Appends entries in the order of datas, from filterRank on. rowLimit is an absolute row index and
// not a number of rows to add, and rowIndex carries on between calls. It must not exceed the size
// of showDatas.
void LeaderboardHelper::Leaderboard::AddRows(int filterRank, int rowLimit, int& rowIndex, int& contentCount) {
    const Type type = GameServiceHelper::gameServiceType();
    const GameData* data = GameData::instance();
    for (const LeaderboardData& entry : datas) {
        if (rowIndex >= rowLimit) return;
        if (entry.rank < filterRank) continue;
        ShowData& row = showDatas[static_cast<std::size_t>(rowIndex)];
        const bool mine = !entry.ID.empty() && entry.ID == GameData::ID();
        row.userName = std::to_string(entry.rank) + ". " + (mine ? entry.userName : CapName(entry.userName, SHOW_NAME_MAX));
        row.totalLapTime = GameServiceHelper::ToLeaderboardTimeString(entry.value);
        row.country = "World";
        row.class_ = "?";
        if (type == Type::ApplGameCenter) {
            // An entry with another version keeps the "World" and "?" defaults, as does a country
            // index past the end of the list. For 132353 the three bytes read back as 1, 5 and 2.
            if ((entry.context & 0xFF) == static_cast<std::uint64_t>(LOAD_SCORE_CONTEXT_VERSION)) {
                const std::size_t country = (entry.context >> 8) & 0xFF;
                if (data && country < data->countrys.size()) row.country = data->countrys[country];
                row.class_ = GameData::IntToClass(static_cast<int>((entry.context >> 16) & 0xFF));
            }
        } else {
            const std::vector<std::string> parts = Split(entry.metadata, '_');
            if (parts.size() >= 3 && parts[0] == LOAD_SCORE_METADATA_VERSION) {
                row.country = parts[1].empty() ? "World" : parts[1];
                row.class_ = parts[2].empty() ? "?" : parts[2];
            }
        }
        if (mine) showSelectUserIndex = rowIndex;
        ++rowIndex;
        ++contentCount;
    }
}

// For rank 25, rows 0 to 4 take the top entries and row 5 the dots. The filter starts at 25 + 1 -
// 4 = 22, so the last four rows show ranks 22 to 25. If rank 26 is loaded, the filter moves to 23
// and they show 23 to 26. Ranks below 10 and unranked players get the first ten entries.
void LeaderboardHelper::Leaderboard::BuildShow() {
    showSelectUserIndex = -1;
    int rowIndex = 0;
    int contentCount = 0;
    int filterRank = 0;
    const int userRank = userData.rank;
    if (userRank >= TOTAL_VIEW_RANK_COUNT) {
        AddRows(0, TOP_VIEW_RANK_COUNT, rowIndex, contentCount);
        showDatas[static_cast<std::size_t>(rowIndex++)] = {"", "", "", "\xC2\xB7\xC2\xB7\xC2\xB7"};
        filterRank = userRank + 1 - ELSE_VIEW_RANK_COUNT;
        const bool below = std::any_of(datas.begin(), datas.end(), [&](const auto& d) { return d.rank == userRank + 1; });
        if (below) ++filterRank;
    }
    AddRows(filterRank, TOTAL_VIEW_RANK_COUNT, rowIndex, contentCount);
    // The remaining rows are overwritten so that nothing from an earlier build stays visible.
    // Neither these nor the dots count as content.
    for (; rowIndex < TOTAL_VIEW_RANK_COUNT; ++rowIndex)
        showDatas[static_cast<std::size_t>(rowIndex)] = {"", "", "", GameServiceHelper::text_leaderboardEmptyTime};
    isEmptyShow = contentCount == 0;
}
