#include "platform/ads/SimulatedAdNetwork.h"

#include "engine/core/Debug.h"
#include "platform/settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace platform {

namespace {

// Seconds from the settings: a value that is not a finite number of 0 or more keeps the default.
double SecondsSetting(const std::string& key, double fallback) {
    const double v = Settings::GetDouble(key, fallback);
    if (!std::isfinite(v) || v < 0 || v > 24 * 3600) {
        engine::Debug::LogWarning("[SimulatedAdNetwork] setting " + key + " is not a usable number of seconds.");
        return fallback;
    }
    return v;
}

}  // namespace

AdUnitScript AdUnitScript::FromSettings(const std::string& unitId) {
    AdUnitScript s;
    const std::string base = "ads.sim.unit." + unitId + ".";
    const std::string loads = Settings::GetString(base + "load", "fill");
    s.loads.clear();
    std::stringstream in(loads);
    std::string piece;
    while (std::getline(in, piece, ',')) {
        piece.erase(std::remove(piece.begin(), piece.end(), ' '), piece.end());
        if (piece == "fill") s.loads.push_back(AdLoadOutcome::Fill);
        else if (piece == "nofill") s.loads.push_back(AdLoadOutcome::NoFill);
        else if (piece == "error") s.loads.push_back(AdLoadOutcome::Error);
        else if (piece == "silent") s.loads.push_back(AdLoadOutcome::Silent);
        else engine::Debug::LogWarning("[SimulatedAdNetwork] unknown load outcome \"" + piece + "\" for " + base + "load.");
    }
    if (s.loads.empty()) s.loads.push_back(AdLoadOutcome::Fill);
    s.loadDelay = SecondsSetting(base + "loadDelay", s.loadDelay);
    const std::string show = Settings::GetString(base + "show", "close");
    if (show == "fail") s.show = AdShowOutcome::Fail;
    else if (show == "silent") s.show = AdShowOutcome::Silent;
    else if (show != "close") engine::Debug::LogWarning("[SimulatedAdNetwork] unknown show outcome \"" + show + "\".");
    s.showSeconds = SecondsSetting(base + "showSeconds", s.showSeconds);
    const double rewardAt = Settings::GetDouble(base + "rewardAt", s.rewardAt);
    s.rewardAt = std::isfinite(rewardAt) ? rewardAt : -1;
    return s;
}

struct SimulatedAdNetwork::State {
    mutable std::mutex mutex;
    std::map<std::string, AdUnitScript> scripts;
    std::map<std::string, std::size_t> loadsMade;
    std::vector<std::string> calls;
    bool initialized = false;
};

SimulatedAdNetwork::SimulatedAdNetwork() : SimulatedAdNetwork(Options{}) {}

SimulatedAdNetwork::SimulatedAdNetwork(Options options)
    : _name(std::move(options.name)), _startDelay(options.startDelay), _state(std::make_shared<State>()),
      _executor(std::move(options.executor)) {
    if (!_executor) {
        _thread = std::make_unique<TimerThread>();
        _executor = _thread->executor();
    }
}

SimulatedAdNetwork::~SimulatedAdNetwork() { _thread.reset(); }

SimulatedAdNetwork::Options SimulatedAdNetwork::OptionsFromSettings(std::string name) {
    Options o;
    o.name = std::move(name);
    o.startDelay = SecondsSetting("ads.sim.startDelay", o.startDelay);
    return o;
}

void SimulatedAdNetwork::Post(double delay, std::function<void()> work) { _executor(delay, std::move(work)); }

void SimulatedAdNetwork::SetScript(const std::string& unitId, AdUnitScript script) {
    if (script.loads.empty()) script.loads.push_back(AdLoadOutcome::Fill);
    std::lock_guard hold(_state->mutex);
    _state->scripts[unitId] = std::move(script);
}

AdUnitScript SimulatedAdNetwork::ScriptFor(const std::string& unitId) const {
    {
        std::lock_guard hold(_state->mutex);
        auto it = _state->scripts.find(unitId);
        if (it != _state->scripts.end()) return it->second;
    }
    return AdUnitScript::FromSettings(unitId);
}

void SimulatedAdNetwork::Initialize(std::function<void()> started) {
    {
        std::lock_guard hold(_state->mutex);
        _state->calls.push_back("Initialize");
    }
    auto state = _state;
    Post(_startDelay, [state, started = std::move(started)] {
        {
            std::lock_guard hold(state->mutex);
            state->initialized = true;
        }
        if (started) started();
    });
}

bool SimulatedAdNetwork::initialized() const {
    std::lock_guard hold(_state->mutex);
    return _state->initialized;
}

void SimulatedAdNetwork::Load(const std::string& unitId, std::function<void(const LoadResult&)> done) {
    const AdUnitScript script = ScriptFor(unitId);
    AdLoadOutcome outcome;
    {
        std::lock_guard hold(_state->mutex);
        _state->calls.push_back("Load|" + unitId);
        std::size_t& made = _state->loadsMade[unitId];
        outcome = script.loads[std::min(made, script.loads.size() - 1)];
        ++made;
    }
    if (outcome == AdLoadOutcome::Silent || !done) return;
    LoadResult result;
    result.filled = outcome == AdLoadOutcome::Fill;
    if (result.filled) result.source = _name;
    else result.error = outcome == AdLoadOutcome::NoFill ? "No Fill" : "Internal error";
    Post(script.loadDelay, [done = std::move(done), result] { done(result); });
}

void SimulatedAdNetwork::Show(const std::string& unitId, ShowCallbacks callbacks) {
    const AdUnitScript script = ScriptFor(unitId);
    {
        std::lock_guard hold(_state->mutex);
        _state->calls.push_back("Show|" + unitId);
    }
    if (script.show == AdShowOutcome::Fail) {
        if (callbacks.failed) Post(0, [failed = std::move(callbacks.failed)] { failed("Ad display failed"); });
        return;
    }
    if (callbacks.rewarded && script.rewardAt >= 0 && script.rewardAt <= script.showSeconds)
        Post(script.rewardAt, std::move(callbacks.rewarded));
    if (script.show == AdShowOutcome::Close && callbacks.closed) Post(script.showSeconds, std::move(callbacks.closed));
}

std::vector<std::string> SimulatedAdNetwork::calls() const {
    std::lock_guard hold(_state->mutex);
    return _state->calls;
}

}  // namespace platform
