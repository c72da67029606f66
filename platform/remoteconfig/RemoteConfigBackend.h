#pragma once
// The remote-configuration backend of the platform, as the game sees it: registered defaults, one
// fetch with a cache expiration, the last fetch's status, activation, and values read as whole
// numbers, reals or texts.
//
// The desktop backend's "server" is the file "remote_config.json" in the data folder:
//   {"result": "success" | "failure" | "pending" | "silent", "reason": "throttled" | "error" | "other",
//    "delay": seconds, "throttledUntil": unix seconds, "values": {"key": number or text, ...}}
// A missing file is a fetch that failed with an error (no server reached); a file larger than
// MAX_FILE_BYTES or not valid JSON is refused with a log line and answers the same. "silent" never
// completes. Answers arrive on a thread of the backend's own, or through a manual executor in tests.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

enum class FetchTaskEnd { Completed, Faulted, Canceled };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

// A registered default or a fetched value.
using RemoteValue = std::variant<long long, double, std::string>;

struct RemoteConfigValue {
    RemoteValue value = 0LL;
    bool exists = false;  // sent by the server or registered as a default
    // The value as a whole number or a real; nothing when it is not one (a text that does not
    // parse, a real that is not whole or does not fit, a non-finite real).
    std::optional<long long> AsLong() const;
    std::optional<double> AsDouble() const;
    long long LongValue() const { return AsLong().value_or(0); }
    double DoubleValue() const { return AsDouble().value_or(0); }
    std::string StringValue() const;
};

class RemoteConfigBackend {
public:
    virtual ~RemoteConfigBackend() = default;

    virtual void SetDefaultsAsync(std::vector<std::pair<std::string, RemoteValue>> defaults) = 0;
    // Fetches fresh values (not yet in force); `done` may run on another thread.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskEnd)> done) = 0;
    virtual LastFetchStatus lastFetchStatus() const = 0;
    virtual FetchFailureReason lastFetchFailureReason() const = 0;
    // Unix seconds: when throttling ends, and when the last successful fetch happened.
    virtual double throttledEndTime() const = 0;
    virtual double fetchTime() const = 0;
    // Puts the fetched values in force; `done` may run on another thread.
    virtual void ActivateAsync(std::function<void()> done) = 0;
    // The value in force, else the registered default; absent: 0 and an empty text.
    virtual RemoteConfigValue GetValue(const std::string& key) const = 0;

    static RemoteConfigBackend& Instance();
    static void SetInstance(std::shared_ptr<RemoteConfigBackend> backend);
};

class FileRemoteConfigBackend : public RemoteConfigBackend {
public:
    static constexpr const char* FILE_NAME = "remote_config.json";
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    struct Options {
        std::string folder;  // empty: the app's data folder
        std::function<void(std::function<void()>)> executor;  // null: a thread of its own
    };

    FileRemoteConfigBackend();
    explicit FileRemoteConfigBackend(Options options);
    ~FileRemoteConfigBackend() override;

    void SetDefaultsAsync(std::vector<std::pair<std::string, RemoteValue>> defaults) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskEnd)> done) override;
    LastFetchStatus lastFetchStatus() const override;
    FetchFailureReason lastFetchFailureReason() const override;
    double throttledEndTime() const override;
    double fetchTime() const override;
    void ActivateAsync(std::function<void()> done) override;
    RemoteConfigValue GetValue(const std::string& key) const override;

    std::string filePath() const;

private:
    struct State;
    void Post(double delaySeconds, std::function<void()> work);
    std::shared_ptr<State> _state;
};

}  // namespace platform
