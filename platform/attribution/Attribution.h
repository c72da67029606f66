#pragma once
// The install-attribution SDK, as the game sees it: plain events named by their event token, and
// ad-revenue records.
//
// The desktop backend writes each as one JSON line to "attribution.jsonl" in the data folder
// ({"time", "kind": "event" or "ad_revenue", ...}); a write that fails is logged once (never with a
// token) and the game goes on. Tests set a recording backend. Any thread may call.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct AttributionEvent {
    std::string token;
};

struct AdRevenueRecord {
    std::string source;      // the mediation that reported it
    double revenue = 0;
    std::string currency = "USD";
    std::string network;     // the network that served the ad
    std::string adUnit;
    std::string placement;
};

class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;

    // The run's backend: the desktop file backend unless a test set another.
    static Attribution& Instance();
    static void SetInstance(std::shared_ptr<Attribution> backend);
};

class JsonLinesAttribution : public Attribution {
public:
    static constexpr const char* FILE_NAME = "attribution.jsonl";

    // folder: empty means the app's data folder at the time of each write.
    explicit JsonLinesAttribution(std::string folder = {});

    void TrackEvent(const AttributionEvent& event) override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;
    std::string filePath() const;

private:
    void Write(const std::string& line);
    std::mutex _mutex;
    std::string _folder;
    bool _failureLogged = false;
};

// Keeps what it is given, for tests.
class RecordingAttribution : public Attribution {
public:
    void TrackEvent(const AttributionEvent& event) override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;

    std::vector<std::string> tokens() const;
    std::vector<AdRevenueRecord> adRevenues() const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _tokens;
    std::vector<AdRevenueRecord> _revenues;
};

}  // namespace platform
