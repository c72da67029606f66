/*
 * Gives the game one set of static functions for the service, along with the texts and image paths
 * that go with it. Results come back in two shapes: Done carries a success flag, while ScoresDone
 * adds the player count and the entries. A leaderboard load that is cancelled gives no answer, so
 * code that waits for one has to end its waiting where it cancels.
 */
#pragma once
// The game's facade over the online game service (sign-in, achievements, leaderboards, cloud save).
// Every operation answers through its callback on a later frame; where the service is not there
// (the desktop), the answer is a failure.
#include "services/LeaderboardData.h"

#include "engine/math/Color.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameServiceHelper {
public:
    // The numbers are written out, so reordering the names does not change them.
    enum class GameServiceType { TestGameCenter = 0, GooglePlayGames = 1, ApplGameCenter = 2 };
    // A fixed answer, whatever the platform. The texts and image_service below name the same
    // service, so a change here needs them changed as well.
    static GameServiceType gameServiceType() { return GameServiceType::GooglePlayGames; }

    // This text and those below are string literals: the pointers stay valid for the whole run and
    // must not be freed.
    static const char* text_login1() { return "Without signing in to Google Play Games the world record cannot be shared. Continue?"; }
    static const char* text_login2() { return "Google Play Games needs you to sign in."; }
    static const char* text_leaderboard1() { return "Could not connect to the Google Play Games leaderboard. Please try again later."; }
    static const char* text_leaderboard2() { return "Connected to Google Play Games. Please wait."; }
    static const char* text_leaderboard3() { return "Recording your score on Google Play Games. Please wait."; }
    static const char* text_leaderboard4() { return "Your score was not recorded on Google Play Games. Try again? Please check the network."; }
    static const char* text_leaderboard5() { return "An unexpected error kept Google Play Games from recording your score."; }
    static const char* text_saveCloud1() { return "Google Play Games cloud save"; }
    static const char* text_saveCloud2() { return "Saved to the Google Play Games cloud."; }
    static const char* text_saveCloud3() { return "Saving to the Google Play Games cloud failed."; }
    static const char* text_loadCloud1() { return "Google Play Games cloud load"; }
    static const char* text_loadCloud2() { return "There is no cloud data to load."; }
    static const char* text_loadCloud3() { return "Loading from the Google Play Games cloud failed."; }
    static constexpr const char* text_leaderboardEmptyTime = "__:__.___";
    static constexpr const char* image_service = "UI/GameService/GooglePlayGames";
    static constexpr const char* image_leaderboard = "UI/GameService/Leaderboard";
    // Black at about 70 percent opacity, since 179 / 255 is 0.702. The f suffix keeps the division
    // in floating point; in whole numbers it would give 0 and an invisible image.
    static engine::Color image_color_service() { return engine::Color(0, 0, 0, 179.0f / 255.0f); }

    using Done = std::function<void(bool)>;
    using ScoresDone = std::function<void(bool success, std::uint64_t playerCount, std::vector<LeaderboardData> entries)>;

    // Has an empty body, so Login and the other calls do not depend on it having run.
    static void Initialize();
    static void Login(Done onResult);
    static void Logout();
    static void SetAchievement(const std::string& achievementID, bool achievement, Done onResult);
    static void ShowAchievementsUI();
    static void ReportScore(float score, const std::string& board, Done onResult);
    // LeaderboardData has fields for metadata and context too, filled from the service's entries
    // on a load.
    static void ReportScore(float score, const std::string& board, const std::string& metadata, std::uint64_t context,
                            Done onResult);
    // Silences the loads asked for so far. Call it before the request that replaces them; called
    // after, it drops that one as well.
    static void CancelLoadScoresRequest();
    // Entries sorted by rank.
    static void LoadScoresRequest(const std::string& leaderboardID, int topScoresRowCount, int playerCenteredRowCount,
                                  ScoresDone onResult);
    // The same request under a second name, with the same order of entries and the same cancel.
    static void LoadScores(const std::string& leaderboardID, int topScoresRowCount, int playerCenteredRowCount,
                           ScoresDone onResult);
    static void ShowLeaderboardUI();
    static void SaveCloud(const std::string& filename, const std::vector<std::uint8_t>& datas, Done onResult);
    // The bytes are handed over by value, so the callback owns them and may move them on.
    static void LoadCloud(const std::string& filename, std::function<void(bool, std::vector<std::uint8_t>)> onResult);
    static std::string ToLeaderboardTimeString(float time);
};
