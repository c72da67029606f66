#pragma once
// Cached pages of the online leaderboards, built on the game-service facade. Each board reloads on
// the helper's period (30 s until every board has connected once, then 120 s) and builds ten rows
// for display: the best ranks, or the top five and the ranks around the player.
#include "foundation/Flag.h"
#include "foundation/SingletonService.h"
#include "foundation/TimeCount.h"
#include "services/LeaderboardData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class LeaderboardHelper : public SingletonService<LeaderboardHelper> {
public:
    static constexpr float AUTO_UPDATE_TIME_WHEN_ALL_CONNECT = 30;
    static constexpr float AUTO_UPDATE_TIME = 120;
    static constexpr int RETRY_CONNECT_COUNT_WHEN_FAIL = 5;
    static constexpr int TOTAL_VIEW_RANK_COUNT = 10;
    static constexpr int TOP_VIEW_RANK_COUNT = 5;
    static constexpr int ELSE_VIEW_RANK_COUNT = 4;
    static constexpr int TOP_SCORES_ROW_COUNT = 10;
    static constexpr int PLAYER_CENTERED_ROW_COUNT = 7;
    static constexpr int LOAD_SCORE_CONTEXT_VERSION = 1;
    static constexpr const char* LOAD_SCORE_METADATA_VERSION = "v1";
    // Other players' names are cut to this many characters for display.
    static constexpr std::size_t SHOW_NAME_MAX = 20;

    class Leaderboard : public std::enable_shared_from_this<Leaderboard> {
    public:
        static constexpr std::int32_t STATE_LOAD_SCORES = 1;
        static constexpr std::int32_t STATE_CONNECT = 2;

        struct ShowData {
            std::string country;
            std::string class_;
            std::string userName;
            std::string totalLapTime;
        };

        Flag state;
        std::string ID;
        std::uint64_t playerCount = 0;
        std::vector<LeaderboardData> datas;
        LeaderboardData keepUserData;
        LeaderboardData beforeUserData;
        LeaderboardData userData;
        bool isEmptyShow = true;
        std::array<ShowData, TOTAL_VIEW_RANK_COUNT> showDatas;
        int showSelectUserIndex = -1;

        explicit Leaderboard(std::string id) : ID(std::move(id)) {}

        bool isConnect() const { return state.Check(STATE_CONNECT); }
        bool isLoadScores() const { return state.Check(STATE_LOAD_SCORES); }
        bool isChange();
        bool isUserRankUp() const;
        bool isUserValuekUp() const;
        bool isUserRankValueUp() const { return isUserRankUp() || isUserValuekUp(); }

        void ReportScore(const std::string& country, const std::string& motorbikeClass, float score,
                         std::function<void(bool)> onResult);
        void LoadScores(std::function<void(bool)> onResult = nullptr);
        void BuildShow();

    private:
        void AddRows(int filterRank, int rowLimit, int& rowIndex, int& contentCount);
        bool _update = false;
        std::int32_t _beforeState = 0;
        int _loadScoresCallCount = 0;
        int _retryConnectCountWhenFail = RETRY_CONNECT_COUNT_WHEN_FAIL;
    };

    static LeaderboardHelper* instance();

    bool autoUpdate() const { return _autoUpdate; }
    void autoUpdate(bool on);
    void Initialize();
    // Replaces any board with this id by a new one, which starts loading at once. Holders of the
    // old board keep it alive; its late answers change nothing here.
    std::shared_ptr<Leaderboard> NewLeaderboard(const std::string& leaderboardID);
    std::shared_ptr<Leaderboard> Find(const std::string& leaderboardID) const;

    void Update() override;

private:
    bool _autoUpdate = false;
    TimeCount _autoUpdateTimeCount{AUTO_UPDATE_TIME_WHEN_ALL_CONNECT};
    std::map<std::string, std::shared_ptr<Leaderboard>> _leaderboards;
    bool _allConnect = false;
};
