#pragma once
// The online game service (sign-in, achievements, leaderboards, cloud save), as the game sees it.
// Every operation answers through its callback on the main thread, on a later frame.
//
// The desktop has no such service: the stand-in is "unavailable" and answers every operation with a
// failure on the next frame. Tests script one with players, pages of scores and cloud files.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct GameServiceScore {
    std::string playerId;
    std::string userName;
    int rank = 0;
    float value = 0;
    std::string formattedValue;
    bool isFriend = false;
    std::string metadata;
    std::uint64_t context = 0;
};

struct GameServicePage {
    bool success = false;
    std::uint64_t playerCount = 0;
    std::vector<GameServiceScore> entries;
};

class GameService {
public:
    using Done = std::function<void(bool)>;
    virtual ~GameService() = default;

    virtual std::string playerId() = 0;
    virtual void Login(Done done) = 0;
    virtual void SetAchievement(const std::string& id, bool achieved, Done done) = 0;
    virtual void ReportScore(float score, const std::string& board, const std::string& metadata, std::uint64_t context,
                             Done done) = 0;
    virtual void LoadScores(const std::string& board, int topRows, int centeredRows,
                            std::function<void(GameServicePage)> done) = 0;
    virtual void SaveCloud(const std::string& file, const std::vector<std::uint8_t>& bytes, Done done) = 0;
    virtual void LoadCloud(const std::string& file, std::function<void(bool, std::vector<std::uint8_t>)> done) = 0;

    static GameService& Instance();
    static void SetInstance(std::shared_ptr<GameService> service);
};

class UnavailableGameService : public GameService {
public:
    std::string playerId() override { return {}; }
    void Login(Done done) override;
    void SetAchievement(const std::string& id, bool achieved, Done done) override;
    void ReportScore(float score, const std::string& board, const std::string& metadata, std::uint64_t context,
                     Done done) override;
    void LoadScores(const std::string& board, int topRows, int centeredRows,
                    std::function<void(GameServicePage)> done) override;
    void SaveCloud(const std::string& file, const std::vector<std::uint8_t>& bytes, Done done) override;
    void LoadCloud(const std::string& file, std::function<void(bool, std::vector<std::uint8_t>)> done) override;
};

// A service whose answers a test sets: the signed-in player, a page per board, cloud files.
class ScriptedGameService : public GameService {
public:
    std::string player;
    std::map<std::string, GameServicePage> pages;  // a board without a page fails
    std::map<std::string, std::vector<std::uint8_t>> cloud;
    bool reportSucceeds = true;
    struct Report {
        float score;
        std::string board;
        std::string metadata;
        std::uint64_t context;
    };
    std::vector<Report> reports;
    int loadRequests = 0;

    std::string playerId() override { return player; }
    void Login(Done done) override;
    void SetAchievement(const std::string& id, bool achieved, Done done) override;
    void ReportScore(float score, const std::string& board, const std::string& metadata, std::uint64_t context,
                     Done done) override;
    void LoadScores(const std::string& board, int topRows, int centeredRows,
                    std::function<void(GameServicePage)> done) override;
    void SaveCloud(const std::string& file, const std::vector<std::uint8_t>& bytes, Done done) override;
    void LoadCloud(const std::string& file, std::function<void(bool, std::vector<std::uint8_t>)> done) override;
};

}  // namespace platform
