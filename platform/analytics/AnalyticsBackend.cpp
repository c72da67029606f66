/*
 * Turns analytics calls into JSON lines and appends them to a file from a background thread. A
 * caller builds its line and hands it to Enqueue, which adds it to a bounded queue and wakes
 * WriterLoop; the writer takes the whole queue, moves a full file aside and appends the batch. One
 * mutex guards the queue and the flags that Flush waits on. The dependency check answers from a
 * second thread or from the executor in the options. Destruction sets stop, wakes both threads and
 * joins them.
 */
#include "platform/analytics/AnalyticsBackend.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/time/Clock.h"
#include "platform/ServiceSlot.h"
#include "platform/settings/Settings.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace platform {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

namespace {
ServiceSlot<AnalyticsBackend>& Slot() {
    // The lambda builds the file backend with the readiness delay from settings, passing the
    // struct's own default as the fallback.
    static ServiceSlot<AnalyticsBackend> slot([]() -> std::shared_ptr<AnalyticsBackend> {
        JsonLinesAnalyticsBackend::Options options;
        options.readyDelaySeconds = Settings::GetDouble("analytics.readyDelaySeconds", options.readyDelaySeconds);
        return std::make_shared<JsonLinesAnalyticsBackend>(options);
    });
    return slot;
}
}  // namespace

AnalyticsBackend& AnalyticsBackend::Instance() { return Slot().Get(); }

void AnalyticsBackend::SetInstance(std::shared_ptr<AnalyticsBackend> backend) { Slot().Set(std::move(backend)); }

struct JsonLinesAnalyticsBackend::State {
    Options options;
    std::string path;
    std::string userId;

    std::mutex mutex;
    std::condition_variable wake;     // the writer: lines queued, or stop
    std::condition_variable drained;  // Flush: the queue is empty and nothing is being written
    std::condition_variable stopping; // the readiness delay: shut down early
    std::deque<std::string> queue;
    // True while a batch has left the queue but is not finished with; without it Flush would see
    // an empty queue and return before the lines reach the file.
    bool writing = false;
    bool stop = false;
    bool writeFailureLogged = false;
    bool overflowLogged = false;
    bool rotateFailureLogged = false;
    std::thread writer;
    std::thread readiness;

    void WriterLoop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            // Stop alone does not end the loop: lines still queued at shutdown are written first.
            if (queue.empty() && stop) break;
            std::deque<std::string> batch;
            // Taking the whole queue in one swap lets callers go on adding lines while the file is
            // written without the lock.
            batch.swap(queue);
            writing = true;
            lock.unlock();
            const bool ok = WriteLines(batch);
            lock.lock();
            writing = false;
            if (!ok && !writeFailureLogged) {
                writeFailureLogged = true;
                lock.unlock();
                engine::Debug::LogWarning("[Analytics] cannot write " + path + "; events are dropped");
                lock.lock();
            }
            if (queue.empty()) drained.notify_all();
        }
        drained.notify_all();
    }

    // Keeps the file under its cap across runs: a full file becomes the one older file.
    void RotateIfFull() {
        if (options.rotateBytes == 0) return;
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        // A file that does not exist yet gives an error here and needs no move. The size is
        // checked before a batch, not within it: with a cap of 1000 bytes, a file of 990 still
        // takes the next batch whole.
        if (ec || size < options.rotateBytes) return;
        std::filesystem::rename(path, path + ".1", ec);
        if (ec && !rotateFailureLogged) {
            rotateFailureLogged = true;
            engine::Debug::LogWarning("[Analytics] cannot move the full " + path + " aside (" + ec.message() +
                                      "); it keeps growing");
        }
    }

    bool WriteLines(const std::deque<std::string>& lines) {
        RotateIfFull();
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (!out) return false;
        for (const std::string& line : lines) out << line << '\n';
        // Pushes out the buffered text, so that the state returned below reflects a failed write.
        out.flush();
        return static_cast<bool>(out);
    }
};

JsonLinesAnalyticsBackend::JsonLinesAnalyticsBackend() : JsonLinesAnalyticsBackend(Options{}) {}

JsonLinesAnalyticsBackend::JsonLinesAnalyticsBackend(Options options) : _state(std::make_unique<State>()) {
    State& s = *_state;
    s.options = std::move(options);
    const std::string folder = s.options.folder.empty() ? engine::Application::persistentDataPath() : s.options.folder;
    s.path = folder + "/" + FILE_NAME;
    // Started last: the writer reads options and path without the lock, so both must be set before
    // it runs.
    s.writer = std::thread([&s] { s.WriterLoop(); });
}

JsonLinesAnalyticsBackend::~JsonLinesAnalyticsBackend() {
    State& s = *_state;
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
    }
    s.wake.notify_all();
    s.stopping.notify_all();
    // Both threads hold a reference to State and must end before it is freed. A callback that is
    // already running is waited for.
    if (s.readiness.joinable()) s.readiness.join();
    if (s.writer.joinable()) s.writer.join();
}

void JsonLinesAnalyticsBackend::SetUserId(const std::string& id) {
    {
        // Scoped on its own because Enqueue locks the same mutex, which is not recursive.
        std::lock_guard lock(_state->mutex);
        _state->userId = id;
    }
    nlohmann::ordered_json line;
    line["time"] = engine::Clock::NowUnixSeconds();
    line["kind"] = "user_id";
    line["value"] = id;
    // Bytes that are not valid UTF-8 are replaced instead of making dump throw, and line breaks
    // are escaped, so the record stays on one line.
    Enqueue(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

const std::string& JsonLinesAnalyticsBackend::userId() const { return _state->userId; }

std::string JsonLinesAnalyticsBackend::filePath() const { return _state->path; }

void JsonLinesAnalyticsBackend::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    State& s = *_state;
    const DependencyStatus answer = s.options.answer;
    if (s.options.executor) {
        s.options.executor([done = std::move(done), answer] { done(answer); });
        return;
    }
    // A second check waits here for the first to finish, since assigning to a thread that is still
    // joinable would terminate the program.
    if (s.readiness.joinable()) s.readiness.join();
    const auto delay = std::chrono::duration<double>(s.options.readyDelaySeconds);
    s.readiness = std::thread([&s, done = std::move(done), answer, delay] {
        std::unique_lock lock(s.mutex);
        // A backend shut down before it became ready never answers.
        if (s.stopping.wait_for(lock, delay, [&] { return s.stop; })) return;
        // Released before the callback, which may log events and so need this mutex in Enqueue.
        lock.unlock();
        done(answer);
    });
}

void JsonLinesAnalyticsBackend::Enqueue(std::string line) {
    State& s = *_state;
    bool overflowed = false;
    {
        std::lock_guard lock(s.mutex);
        // At the limit the oldest line makes room: with 1024 queued, the first goes and the size
        // is 1024 again. Lines the writer has already taken do not count.
        if (s.queue.size() >= QUEUE_LIMIT) {
            s.queue.pop_front();
            if (!s.overflowLogged) overflowed = s.overflowLogged = true;
        }
        s.queue.push_back(std::move(line));
    }
    s.wake.notify_one();
    if (overflowed) engine::Debug::LogWarning("[Analytics] the event queue is full; the oldest events are dropped");
}

void JsonLinesAnalyticsBackend::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    nlohmann::ordered_json line;
    line["time"] = engine::Clock::NowUnixSeconds();
    line["kind"] = "event";
    line["name"] = name;
    // Starts as an object so that an event without parameters writes {} and not null. A key given
    // twice keeps its first position and its last value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    line["parameters"] = std::move(params);
    Enqueue(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalyticsBackend::SetUserProperty(const std::string& name, const std::string& value) {
    nlohmann::ordered_json line;
    line["time"] = engine::Clock::NowUnixSeconds();
    line["kind"] = "user_property";
    line["name"] = name;
    line["value"] = value;
    Enqueue(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalyticsBackend::Flush() {
    State& s = *_state;
    std::unique_lock lock(s.mutex);
    s.wake.notify_one();
    s.drained.wait(lock, [&] { return s.queue.empty() && !s.writing; });
}

}  // namespace platform
