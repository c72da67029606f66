/*
 * Sets up process-wide state for a test, then runs a World by hand. The constructor installs the
 * data path, manual clock and random seed before creating the World, and Step advances the clock
 * before each frame. These settings are global, so two TestWorlds alive at once would share them.
 */
#include "engine/testing/TestWorld.h"

#include "engine/core/Application.h"
#include "engine/scene/Resources.h"
#include "engine/time/Random.h"

#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace engine::testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("motorace-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so leftovers under the same name are cleared first.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    path_ = base.string();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld(float frameTime) : frameTime_(frameTime) {
    static TempDir* lastDir = nullptr;
    static std::unique_ptr<TempDir> dir;
    // The folder outlives its TestWorld: it goes when the next one is built or at exit.
    dir = std::make_unique<TempDir>();
    lastDir = dir.get();
    dataDir_ = lastDir->path();
    Application::SetHeadless(true);
    Application::SetPersistentDataPath(dataDir_);
    clock_ = std::make_shared<ManualClock>();
    Clock::SetSource(clock_);
    Random::InitState(12345);
    world_ = std::make_unique<World>();
}

TestWorld::~TestWorld() {
    // The world goes first, while the manual clock is still the source.
    world_.reset();
    Clock::SetSource(nullptr);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        clock_->AdvanceSeconds(frameTime_);
        world_->Step(frameTime_);
    }
}

void TestWorld::StepSeconds(float seconds) {
    // The small tolerance avoids an extra frame when summed frame times fall just short of the
    // target.
    double start = world_->time().realtime;
    while (world_->time().realtime - start + 1e-6 < seconds) Step();
}

LogCapture::LogCapture() {
    id_ = Debug::AddListener([this](LogType t, const std::string& s) { lines_.emplace_back(t, s); });
}
// The listener holds this object's address, so it must go before lines_ does.
LogCapture::~LogCapture() { Debug::RemoveListener(id_); }

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line with the text twice adds 1.
int LogCapture::Count(const std::string& text) const {
    int n = 0;
    for (auto& [t, s] : lines_)
        if (s.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (auto& [t, s] : lines_)
        if (t == type) ++n;
    return n;
}

}  // namespace engine::testing
