/*
 * Passes sign-in, achievement, score and cloud requests to the platform::GameService singleton
 * together with the caller's callback. Loading a leaderboard has logic of its own: it copies the
 * platform's entries into LeaderboardData, sorts them and uses a shared generation counter to drop
 * answers that a cancel has overtaken.
 */
#include "services/GameServiceHelper.h"

#include "engine/core/Debug.h"
#include "platform/gameservice/GameService.h"
#include "race/ResultBoard.h"

#include <algorithm>
#include <atomic>

namespace {
// Answers of load requests made before the last cancel are dropped.
std::atomic<int> g_loadGeneration{0};
}  // namespace

void GameServiceHelper::Initialize() {}

void GameServiceHelper::Login(Done onResult) { platform::GameService::Instance().Login(std::move(onResult)); }

void GameServiceHelper::Logout() {}

void GameServiceHelper::SetAchievement(const std::string& achievementID, bool achievement, Done onResult) {
    platform::GameService::Instance().SetAchievement(achievementID, achievement, std::move(onResult));
}

void GameServiceHelper::ShowAchievementsUI() { engine::Debug::Log("[GameServiceHelper] no achievements screen on this desktop."); }

// The short form sends empty metadata and a context of 0, so both forms end in the same platform
// call.
void GameServiceHelper::ReportScore(float score, const std::string& board, Done onResult) {
    ReportScore(score, board, "", 0, std::move(onResult));
}

void GameServiceHelper::ReportScore(float score, const std::string& board, const std::string& metadata,
                                    std::uint64_t context, Done onResult) {
    platform::GameService::Instance().ReportScore(score, board, metadata, context, std::move(onResult));
}

// Aborts nothing: the request runs on, and its answer finds a newer generation and returns. One
// cancel covers the earlier loads still in flight, and their callbacks do not run, so a caller
// must not wait for a failure answer.
void GameServiceHelper::CancelLoadScoresRequest() { ++g_loadGeneration; }

void GameServiceHelper::LoadScoresRequest(const std::string& leaderboardID, int topScoresRowCount,
                                          int playerCenteredRowCount, ScoresDone onResult) {
    // Read before the request goes out. A load asked for at generation 3 is dropped if a cancel
    // makes it 4 before the answer; a load asked for after that cancel carries 4 and gets through.
    const int generation = g_loadGeneration;
    platform::GameService::Instance().LoadScores(
        leaderboardID, topScoresRowCount, playerCenteredRowCount,
        [generation, onResult = std::move(onResult)](platform::GameServicePage page) {
            // Checked before the copying, so a dropped answer costs no work. An empty onResult
            // would throw if it were called.
            if (generation != g_loadGeneration || !onResult) return;
            std::vector<LeaderboardData> entries;
            entries.reserve(page.entries.size());
            for (const auto& s : page.entries) {
                LeaderboardData d;
                d.ID = s.playerId;
                d.userName = s.userName;
                d.rank = s.rank;
                d.value = s.value;
                d.formattedValue = s.formattedValue;
                d.friend_ = s.isFriend;
                d.metadata = s.metadata;
                d.context = s.context;
                entries.push_back(std::move(d));
            }
            // A stable sort keeps the platform's order among entries of equal rank.
            std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
            // A failed page takes the same path: success goes out as false, with whatever entries
            // the page holds.
            onResult(page.success, page.playerCount, std::move(entries));
        });
}

// Shares the path of LoadScoresRequest, so CancelLoadScoresRequest covers these loads too.
void GameServiceHelper::LoadScores(const std::string& leaderboardID, int topScoresRowCount, int playerCenteredRowCount,
                                   ScoresDone onResult) {
    LoadScoresRequest(leaderboardID, topScoresRowCount, playerCenteredRowCount, std::move(onResult));
}

void GameServiceHelper::ShowLeaderboardUI() { engine::Debug::Log("[GameServiceHelper] no leaderboard screen on this desktop."); }

void GameServiceHelper::SaveCloud(const std::string& filename, const std::vector<std::uint8_t>& datas, Done onResult) {
    platform::GameService::Instance().SaveCloud(filename, datas, std::move(onResult));
}

void GameServiceHelper::LoadCloud(const std::string& filename, std::function<void(bool, std::vector<std::uint8_t>)> onResult) {
    platform::GameService::Instance().LoadCloud(filename, std::move(onResult));
}

std::string GameServiceHelper::ToLeaderboardTimeString(float time) { return ResultBoard::LapTime::ToString(time); }
