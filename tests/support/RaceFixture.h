#pragma once
// A whole race, headless: any race scene for any campaign level, the start signal done as the race
// HUD does it, every bike driven by a computer rider (the player's through automatic driving), run
// until every bike has finished or a time limit passes. Reports each bike's place, laps and times.
#include "data/GameData.h"
#include "engine/testing/TestWorld.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class InGameManager;
class MotorbikeController;

namespace racefixture {

struct Options {
    int level = 2;                 // campaign level (1-based)
    std::string track;             // empty: the level's own track
    std::string mapType;           // empty: the level's own map type
    int racers = -1;               // -1: the level's own count
    int laps = -1;                 // -1: the level's own count
    std::uint32_t seed = 1;
    float timeLimit = 900;         // simulated seconds after "GO!"
    float frameTime = 1.0f / 60.0f;
    bool startSignal = true;       // run the countdown and "GO!"
    bool autoDrive = true;         // the player's bike driven by a computer rider
    // The race screens run: the race manager's intro opens the HUD, whose own start signal starts
    // the race (StartSignal then waits for it instead of doing it by hand).
    bool screens = false;
    bool knockout = false;         // raced as a knockout
};

struct BikeResult {
    std::string name;
    bool user = false;
    int place = 0;        // 1 = winner
    int laps = 0;         // completed laps
    bool finished = false;
    float finishTime = 0; // time of the last lap's pass since the start signal
    std::vector<float> lapTimes;
    float bestLap = 0;
    float positionValue = 0;
    float mileage = 0;
};

struct Result {
    std::vector<BikeResult> bikes;  // by place
    float raceTime = 0;             // simulated seconds from "GO!" to the end of the run
    int frames = 0;
    bool allFinished = false;
};

class RaceFixture {
public:
    explicit RaceFixture(const Options& options);
    ~RaceFixture();

    // Loads the scene and waits for the race manager's set-up (false when it never finishes).
    bool Load();
    // The countdown and "GO!".
    void StartSignal();
    // Steps until every bike has finished, the limit passes or `stop` is set (by `eachFrame`,
    // which runs after each frame).
    bool stop = false;
    Result Run(const std::function<void()>& eachFrame = {});
    // Load, start and run.
    Result RunRace();

    // The campaign record of a level; null when there is none.
    static GameData::CampaignData* CampaignLevel(int level);
    // Registers every template a race needs (idempotent).
    static void RegisterContent();

    InGameManager* manager() const;
    engine::testing::TestWorld& world() { return *_world; }
    const Options& options() const { return _options; }
    std::string sceneName;

private:
    Result Collect() const;
    Options _options;
    std::unique_ptr<engine::testing::TestWorld> _world;
    float _goTime = 0;
    std::vector<float> _finishTimes;
};

}  // namespace racefixture
