/*
 * Stands in for a remote-configuration service by reading a JSON file, and converts the values it
 * yields. A fetch parses the file on the calling thread, then Post hands the result to the
 * executor or to a new thread, which records the outcome in the shared State and calls back.
 * Values pass through two stages: a successful fetch fills the fetched table, and only
 * ActivateAsync copies that to the active table, which GetValue searches before the defaults.
 * Callers therefore fetch, wait for the callback, activate and then read.
 */
#include "platform/remoteconfig/RemoteConfigBackend.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/time/Clock.h"
#include "platform/ServiceSlot.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace platform {

// Tries the three alternatives of the variant in turn, so the final std::get can only meet a text.
// A real of 3.0 gives 3, while 3.5 gives nothing.
std::optional<long long> RemoteConfigValue::AsLong() const {
    if (const auto* v = std::get_if<long long>(&value)) return *v;
    if (const auto* d = std::get_if<double>(&value)) {
        if (!std::isfinite(*d) || std::trunc(*d) != *d) return std::nullopt;
        // The largest long long is about 9.223e18, and casting a real beyond the range is
        // undefined behaviour. The bound stays a little inside it.
        if (*d < -9.2e18 || *d > 9.2e18) return std::nullopt;
        return static_cast<long long>(*d);
    }
    const std::string& text = std::get<std::string>(value);
    long long n = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars takes a minus but no plus, so "+12" is parsed from its second character. A
    // lone "+" leaves an empty range, which is refused below.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, n);
    // The parse must use up the whole text: "12abc" stops at the "a" and gives nothing rather than
    // 12.
    if (first == last || ec != std::errc() || end != last) return std::nullopt;
    return n;
}

std::optional<double> RemoteConfigValue::AsDouble() const {
    if (const auto* v = std::get_if<long long>(&value)) return static_cast<double>(*v);
    if (const auto* d = std::get_if<double>(&value)) return std::isfinite(*d) ? std::optional<double>(*d) : std::nullopt;
    const std::string& text = std::get<std::string>(value);
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::string RemoteConfigValue::StringValue() const {
    if (!exists) return {};
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* v = std::get_if<long long>(&value)) return std::to_string(*v);
    std::ostringstream out;
    // The classic locale keeps the decimal point a point, whatever global locale the program has
    // set.
    out.imbue(std::locale::classic());
    out << std::get<double>(value);
    return out.str();
}

namespace {
// A function-local static is built at the first call, so it does not depend on the initialisation
// order of other globals.
ServiceSlot<RemoteConfigBackend>& Slot() {
    static ServiceSlot<RemoteConfigBackend> slot([] { return std::make_shared<FileRemoteConfigBackend>(); });
    return slot;
}
}  // namespace

RemoteConfigBackend& RemoteConfigBackend::Instance() { return Slot().Get(); }

void RemoteConfigBackend::SetInstance(std::shared_ptr<RemoteConfigBackend> backend) { Slot().Set(std::move(backend)); }

// Held through a shared_ptr that posted work copies, so the work can still use it after the
// backend object is gone. The mutex guards the tables, the fetch outcome, the stop flag and the
// thread list; options and path are set in the constructor and then read without it.
struct FileRemoteConfigBackend::State {
    Options options;
    std::string path;
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stop = false;
    std::vector<std::thread> threads;

    // The last fetched values wait in `fetched` until they are activated; `active` holds the ones
    // in force.
    std::map<std::string, RemoteValue> defaults, fetched, active;
    LastFetchStatus status = LastFetchStatus::Success;
    FetchFailureReason reason = FetchFailureReason::Invalid;
    double throttledUntil = 0, lastFetchTime = 0;
};

namespace {

// What the "server" file says about one fetch.
struct ServerAnswer {
    // These initial values are the answer for a missing, oversized or malformed file: a failure
    // with the reason "error" and no delay.
    std::string result = "failure";
    std::string reason = "error";
    double delay = 0;
    double throttledUntil = 0;
    std::map<std::string, RemoteValue> values;
};

ServerAnswer ReadServer(const std::string& path) {
    ServerAnswer answer;
    std::ifstream in(path, std::ios::binary);
    if (!in) return answer;  // no server reached
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > FileRemoteConfigBackend::MAX_FILE_BYTES) {
        engine::Debug::LogWarning("[RemoteConfig] " + path + " is larger than its limit; the fetch fails");
        return answer;
    }
    // With the last argument false, the parser reports bad input as a discarded value instead of
    // throwing.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Debug::LogWarning("[RemoteConfig] " + path + " is not a JSON object; the fetch fails");
        return answer;
    }
    if (auto it = json.find("result"); it != json.end() && it->is_string()) answer.result = *it;
    if (auto it = json.find("reason"); it != json.end() && it->is_string()) answer.reason = *it;
    if (auto it = json.find("delay"); it != json.end() && it->is_number()) {
        const double d = it->get<double>();
        // Keeps the wait between 0 and 600 seconds: 900 becomes 600 and -1 becomes 0.
        answer.delay = std::isfinite(d) && d > 0 ? std::min(d, 600.0) : 0;
    }
    if (auto it = json.find("throttledUntil"); it != json.end() && it->is_number())
        answer.throttledUntil = it->get<double>();
    if (auto it = json.find("values"); it != json.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            // Whole numbers are tested first because is_number is true for them too. So 5 is
            // stored as a long long, 5.0 as a double, and true as 1.
            if (value.is_number_integer()) answer.values[key] = value.get<long long>();
            else if (value.is_number()) answer.values[key] = value.get<double>();
            else if (value.is_string()) answer.values[key] = value.get<std::string>();
            else if (value.is_boolean()) answer.values[key] = value.get<bool>() ? 1LL : 0LL;
            else engine::Debug::LogWarning("[RemoteConfig] value of \"" + key + "\" is neither a number nor a text; ignored");
        }
    }
    return answer;
}

}  // namespace

FileRemoteConfigBackend::FileRemoteConfigBackend() : FileRemoteConfigBackend(Options{}) {}

FileRemoteConfigBackend::FileRemoteConfigBackend(Options options) : _state(std::make_shared<State>()) {
    _state->options = std::move(options);
    const std::string folder =
        _state->options.folder.empty() ? engine::Application::persistentDataPath() : _state->options.folder;
    _state->path = folder + "/" + FILE_NAME;
}

FileRemoteConfigBackend::~FileRemoteConfigBackend() {
    {
        // The flag is set under the mutex so that a thread about to wait cannot miss it. The lock
        // is released before the joins, since a waking thread must take the same mutex to leave
        // its wait.
        std::lock_guard lock(_state->mutex);
        _state->stop = true;
    }
    _state->stopping.notify_all();
    for (std::thread& t : _state->threads)
        if (t.joinable()) t.join();
}

std::string FileRemoteConfigBackend::filePath() const { return _state->path; }

// An executor receives the work at once and the delay is not passed on. Otherwise each call starts
// a thread of its own, which stays in the list until the destructor joins it.
void FileRemoteConfigBackend::Post(double delaySeconds, std::function<void()> work) {
    if (_state->options.executor) {
        _state->options.executor(std::move(work));
        return;
    }
    std::shared_ptr<State> state = _state;
    std::lock_guard lock(state->mutex);
    state->threads.emplace_back([state, delaySeconds, work = std::move(work)] {
        {
            std::unique_lock wait(state->mutex);
            // The wait returns the stop flag: true means the backend is closing, and the work is
            // dropped without its callback. A spurious wake does not shorten the delay.
            if (state->stopping.wait_for(wait, std::chrono::duration<double>(delaySeconds), [&] { return state->stop; }))
                return;
        }
        // Runs after the wait's lock is released, because the posted work locks the same
        // non-recursive mutex.
        work();
    });
}

// Merges into the registered defaults before returning: a repeated key takes the last value, and
// keys not named here keep theirs.
void FileRemoteConfigBackend::SetDefaultsAsync(std::vector<std::pair<std::string, RemoteValue>> defaults) {
    std::lock_guard lock(_state->mutex);
    for (auto& [key, value] : defaults) _state->defaults[key] = std::move(value);
}

// The cache expiration is ignored, so each call reads the file again. The answer is fixed at the
// time of the call, and a later edit of the file does not change it, even during the delay.
void FileRemoteConfigBackend::FetchAsync(double, std::function<void(FetchTaskEnd)> done) {
    ServerAnswer answer = ReadServer(_state->path);
    if (answer.result == "silent") return;  // a fetch that never answers
    std::shared_ptr<State> state = _state;
    // Copied out first because the next statement moves `answer` into the lambda, and the order in
    // which arguments are evaluated is not fixed.
    const double delay = answer.delay;
    Post(delay, [state, answer = std::move(answer), done = std::move(done)] {
        FetchTaskEnd end = FetchTaskEnd::Completed;
        {
            std::lock_guard lock(state->mutex);
            if (answer.result == "success") {
                state->status = LastFetchStatus::Success;
                // Replaces the whole table, so a key absent from this answer is gone after the
                // next activation. The values in force do not change yet.
                state->fetched = answer.values;
                state->lastFetchTime = engine::Clock::NowUnixSeconds();
            } else if (answer.result == "pending") {
                // The task still ends as Completed here, so a caller has to check lastFetchStatus
                // to tell pending from success.
                state->status = LastFetchStatus::Pending;
            } else {
                state->status = LastFetchStatus::Failure;
                state->reason = answer.reason == "throttled" ? FetchFailureReason::Throttled
                                : answer.reason == "error"   ? FetchFailureReason::Error
                                                             : FetchFailureReason::Invalid;
                state->throttledUntil = answer.throttledUntil;
                end = FetchTaskEnd::Faulted;
            }
        }
        // Called outside the lock so that the callback can use the backend's getters, which take
        // the same mutex.
        if (done) done(end);
    });
}

LastFetchStatus FileRemoteConfigBackend::lastFetchStatus() const {
    std::lock_guard lock(_state->mutex);
    return _state->status;
}

FetchFailureReason FileRemoteConfigBackend::lastFetchFailureReason() const {
    std::lock_guard lock(_state->mutex);
    return _state->reason;
}

double FileRemoteConfigBackend::throttledEndTime() const {
    std::lock_guard lock(_state->mutex);
    return _state->throttledUntil;
}

double FileRemoteConfigBackend::fetchTime() const {
    std::lock_guard lock(_state->mutex);
    return _state->lastFetchTime;
}

// Copies rather than moves, so activating twice without a new fetch gives the same values. Before
// any successful fetch the active table becomes empty and the defaults show through.
void FileRemoteConfigBackend::ActivateAsync(std::function<void()> done) {
    std::shared_ptr<State> state = _state;
    Post(0, [state, done = std::move(done)] {
        {
            std::lock_guard lock(state->mutex);
            state->active = state->fetched;
        }
        if (done) done();
    });
}

// Returns a copy made under the lock, so a later activation cannot change it in the caller's
// hands. An unknown key gives a value with `exists` false.
RemoteConfigValue FileRemoteConfigBackend::GetValue(const std::string& key) const {
    std::lock_guard lock(_state->mutex);
    if (auto it = _state->active.find(key); it != _state->active.end()) return {it->second, true};
    if (auto it = _state->defaults.find(key); it != _state->defaults.end()) return {it->second, true};
    return {};
}

}  // namespace platform
