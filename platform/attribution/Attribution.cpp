/*
 * Appends attribution events and ad revenue as JSON lines, or keeps them in memory for tests. The
 * file backend writes on the caller's own thread: both Track methods build a line and pass it to
 * Write, which opens the file, appends and closes it under a mutex. The recording backend copies
 * what it is given into two lists behind its own mutex.
 */
#include "platform/attribution/Attribution.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/time/Clock.h"
#include "platform/ServiceSlot.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace platform {

namespace {
ServiceSlot<Attribution>& Slot() {
    static ServiceSlot<Attribution> slot([] { return std::make_shared<JsonLinesAttribution>(); });
    return slot;
}
}  // namespace

Attribution& Attribution::Instance() { return Slot().Get(); }

void Attribution::SetInstance(std::shared_ptr<Attribution> backend) { Slot().Set(std::move(backend)); }

JsonLinesAttribution::JsonLinesAttribution(std::string folder) : _folder(std::move(folder)) {}

std::string JsonLinesAttribution::filePath() const {
    return (_folder.empty() ? engine::Application::persistentDataPath() : _folder) + "/" + FILE_NAME;
}

void JsonLinesAttribution::Write(const std::string& line) {
    // Held for the whole write, so lines from two threads cannot mix; it also guards
    // _failureLogged.
    std::lock_guard lock(_mutex);
    const std::string path = filePath();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    // A file that did not open fails this test too, since its stream converts to false.
    if (out) return;
    if (!_failureLogged) {
        _failureLogged = true;
        engine::Debug::LogWarning("[Attribution] cannot write " + path + "; attribution events are dropped");
    }
}

void JsonLinesAttribution::TrackEvent(const AttributionEvent& event) {
    nlohmann::ordered_json line;
    line["time"] = engine::Clock::NowUnixSeconds();
    line["kind"] = "event";
    line["token"] = event.token;
    Write(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAttribution::TrackAdRevenue(const AdRevenueRecord& record) {
    nlohmann::ordered_json line;
    line["time"] = engine::Clock::NowUnixSeconds();
    line["kind"] = "ad_revenue";
    line["source"] = record.source;
    // Written as a JSON number; the library turns NaN or infinity into null.
    line["revenue"] = record.revenue;
    line["currency"] = record.currency;
    line["network"] = record.network;
    line["ad_unit"] = record.adUnit;
    line["placement"] = record.placement;
    Write(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void RecordingAttribution::TrackEvent(const AttributionEvent& event) {
    std::lock_guard lock(_mutex);
    _tokens.push_back(event.token);
}

void RecordingAttribution::TrackAdRevenue(const AdRevenueRecord& record) {
    std::lock_guard lock(_mutex);
    _revenues.push_back(record);
}

std::vector<std::string> RecordingAttribution::tokens() const {
    std::lock_guard lock(_mutex);
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // recording.
    return _tokens;
}

std::vector<AdRevenueRecord> RecordingAttribution::adRevenues() const {
    std::lock_guard lock(_mutex);
    return _revenues;
}

void RecordingAttribution::Clear() {
    // One lock covers both lists, so a record arriving meanwhile lands wholly before or after the
    // clearing.
    std::lock_guard lock(_mutex);
    _tokens.clear();
    _revenues.clear();
}

}  // namespace platform
