#pragma once
// A headless world for tests: a temporary data folder, a fixed frame time, a hand-driven wall
// clock and seeded random numbers. Stepping it runs the same frame loop as the game.
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::testing {

class TestWorld {
public:
    explicit TestWorld(float frameTime = 1.0f / 60.0f);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);
    World& world() { return *world_; }
    const std::string& dataDir() const { return dataDir_; }
    float frameTime() const { return frameTime_; }
    void SetFrameTime(float dt) { frameTime_ = dt; }
    ManualClock& clock() { return *clock_; }

private:
    std::string dataDir_;
    float frameTime_;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<World> world_;
};

// Records log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    bool Contains(const std::string& text) const;
    int Count(const std::string& text) const;
    int Count(LogType type) const;
    const std::vector<std::pair<LogType, std::string>>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<std::pair<LogType, std::string>> lines_;
};

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace engine::testing
