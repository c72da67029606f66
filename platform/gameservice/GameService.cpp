/*
 * Provides two backends behind one replaceable slot: one that fails every operation, and one that
 * answers from fields a test fills in. Neither calls a callback directly; each posts it through
 * MainThread, so callers always get their answer after the call has returned. The scripted backend
 * works out its answer during the call and posts a copy, so changing its fields afterwards affects
 * only later calls.
 */
#include "platform/gameservice/GameService.h"

#include "engine/core/Debug.h"
#include "platform/ServiceSlot.h"
#include "platform/mainthread/MainThread.h"

namespace platform {

namespace {

ServiceSlot<GameService>& Slot() {
    static ServiceSlot<GameService> slot([] { return std::make_shared<UnavailableGameService>(); });
    return slot;
}

// Answers on a later frame, as a service does.
template <class F>
void Later(F&& f) {
    MainThread::Post(std::forward<F>(f));
}

void Fail(GameService::Done done) {
    // The callback is moved into the posted task because the caller's copy may be gone by then. An
    // empty callback is allowed and skipped.
    Later([done = std::move(done)] {
        if (done) done(false);
    });
}

}  // namespace

GameService& GameService::Instance() { return Slot().Get(); }

void GameService::SetInstance(std::shared_ptr<GameService> service) { Slot().Set(std::move(service)); }

void UnavailableGameService::Login(Done done) {
    engine::Debug::Log("[GameService] no online game service on this desktop; sign-in fails.");
    Fail(std::move(done));
}
void UnavailableGameService::SetAchievement(const std::string&, bool, Done done) { Fail(std::move(done)); }
void UnavailableGameService::ReportScore(float, const std::string&, const std::string&, std::uint64_t, Done done) {
    Fail(std::move(done));
}
void UnavailableGameService::LoadScores(const std::string&, int, int, std::function<void(GameServicePage)> done) {
    Later([done = std::move(done)] {
        // A default page has success false, which is how a failed load is told from an empty
        // board.
        if (done) done(GameServicePage{});
    });
}
void UnavailableGameService::SaveCloud(const std::string&, const std::vector<std::uint8_t>&, Done done) {
    Fail(std::move(done));
}
void UnavailableGameService::LoadCloud(const std::string&, std::function<void(bool, std::vector<std::uint8_t>)> done) {
    Later([done = std::move(done)] {
        if (done) done(false, {});
    });
}

void ScriptedGameService::Login(Done done) {
    // Signing in succeeds exactly when a player is set, judged now and not when the answer is
    // delivered.
    const bool ok = !player.empty();
    Later([done = std::move(done), ok] {
        if (done) done(ok);
    });
}
void ScriptedGameService::SetAchievement(const std::string&, bool, Done done) {
    const bool ok = !player.empty();
    Later([done = std::move(done), ok] {
        if (done) done(ok);
    });
}
void ScriptedGameService::ReportScore(float score, const std::string& board, const std::string& metadata,
                                      std::uint64_t context, Done done) {
    // The report is recorded even when reportSucceeds is false, and whether or not a player is
    // set, so a test can check failed attempts too.
    reports.push_back({score, board, metadata, context});
    const bool ok = reportSucceeds;
    Later([done = std::move(done), ok] {
        if (done) done(ok);
    });
}
void ScriptedGameService::LoadScores(const std::string& board, int, int, std::function<void(GameServicePage)> done) {
    ++loadRequests;
    // find is used so that asking for an unknown board does not add an empty page to the map. The
    // row counts are ignored: the whole scripted page is returned.
    auto it = pages.find(board);
    GameServicePage page = it == pages.end() ? GameServicePage{} : it->second;
    Later([done = std::move(done), page = std::move(page)] {
        if (done) done(page);
    });
}
void ScriptedGameService::SaveCloud(const std::string& file, const std::vector<std::uint8_t>& bytes, Done done) {
    // Stored at once, replacing any earlier bytes, so a LoadCloud issued before this answer
    // arrives already sees them.
    cloud[file] = bytes;
    Later([done = std::move(done)] {
        if (done) done(true);
    });
}
void ScriptedGameService::LoadCloud(const std::string& file, std::function<void(bool, std::vector<std::uint8_t>)> done) {
    auto it = cloud.find(file);
    // A file saved with no bytes still answers true; only a name never stored answers false.
    const bool ok = it != cloud.end();
    std::vector<std::uint8_t> bytes = ok ? it->second : std::vector<std::uint8_t>{};
    Later([done = std::move(done), ok, bytes = std::move(bytes)] {
        if (done) done(ok, bytes);
    });
}

}  // namespace platform
