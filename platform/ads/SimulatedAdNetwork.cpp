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
    const double clickAt = Settings::GetDouble(base + "clickAt", s.clickAt);
    s.clickAt = std::isfinite(clickAt) ? clickAt : -1;
    s.revenue = Settings::GetDouble(base + "revenue", s.revenue);
    s.network = Settings::GetString(base + "network", "");
    s.networkPlacement = Settings::GetString(base + "networkPlacement", "");
    return s;
}

struct SimulatedAdNetwork::State {
    mutable std::mutex mutex;
    std::map<std::string, AdUnitScript> scripts;
    std::map<std::string, std::size_t> loadsMade;
    std::vector<std::string> calls;
    bool initialized = false;
    int nextListener = 1;
    std::map<int, std::pair<MediationFormat, MediationListener>> listeners;
    std::map<std::string, std::string> extra;
    std::map<MediationFormat, std::map<std::string, std::string>> unitExtra;
    View view;
};

namespace {
const char* FormatName(MediationFormat f) {
    switch (f) {
        case MediationFormat::Interstitial: return "inter";
        case MediationFormat::Rewarded: return "reward_video";
        case MediationFormat::Banner: return "banner";
    }
    return "";
}
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork() : SimulatedAdNetwork(Options{}) {}

SimulatedAdNetwork::SimulatedAdNetwork(Options options)
    : _name(std::move(options.name)), _startDelay(options.startDelay), _state(std::make_shared<State>()),
      _executor(std::move(options.executor)) {
    _state->view = std::move(options.view);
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

AdLoadOutcome SimulatedAdNetwork::NextLoad(const std::string& unitId, const AdUnitScript& script, const char* call) {
    std::lock_guard hold(_state->mutex);
    _state->calls.push_back(std::string(call) + "|" + unitId);
    std::size_t& made = _state->loadsMade[unitId];
    const AdLoadOutcome outcome = script.loads[std::min(made, script.loads.size() - 1)];
    ++made;
    return outcome;
}

void SimulatedAdNetwork::Load(const std::string& unitId, std::function<void(const LoadResult&)> done) {
    const AdUnitScript script = ScriptFor(unitId);
    const AdLoadOutcome outcome = NextLoad(unitId, script, "Load");
    if (outcome == AdLoadOutcome::Silent || !done) return;
    LoadResult result;
    result.filled = outcome == AdLoadOutcome::Fill;
    if (result.filled) result.source = _name;
    else result.error = outcome == AdLoadOutcome::NoFill ? "No Fill" : "Internal error";
    Post(script.loadDelay, [done = std::move(done), result] { done(result); });
}

void SimulatedAdNetwork::Show(const std::string& unitId, ShowCallbacks callbacks) {
    const AdUnitScript script = ScriptFor(unitId);
    View view;
    {
        std::lock_guard hold(_state->mutex);
        _state->calls.push_back("Show|" + unitId);
        view = _state->view;
    }
    if (script.show == AdShowOutcome::Fail) {
        if (callbacks.failed) Post(0, [failed = std::move(callbacks.failed)] { failed("Ad display failed"); });
        return;
    }
    if (view.open) view.open(_name, callbacks.rewarded ? "reward_video" : "inter", script.showSeconds);
    if (callbacks.rewarded && script.rewardAt >= 0 && script.rewardAt <= script.showSeconds)
        Post(script.rewardAt, std::move(callbacks.rewarded));
    if (script.show == AdShowOutcome::Close)
        Post(script.showSeconds, [closed = std::move(callbacks.closed), close = view.close] {
            if (close) close();
            if (closed) closed();
        });
}

void SimulatedAdNetwork::SetView(View view) {
    std::lock_guard hold(_state->mutex);
    _state->view = std::move(view);
}

int SimulatedAdNetwork::AddListener(MediationFormat format, MediationListener listener) {
    std::lock_guard hold(_state->mutex);
    const int id = _state->nextListener++;
    _state->listeners[id] = {format, std::move(listener)};
    return id;
}

void SimulatedAdNetwork::RemoveListener(int id) {
    std::lock_guard hold(_state->mutex);
    _state->listeners.erase(id);
}

std::vector<MediationListener> SimulatedAdNetwork::ListenersIn(State& state, MediationFormat format) {
    std::lock_guard hold(state.mutex);
    std::vector<MediationListener> out;
    for (const auto& [id, entry] : state.listeners)
        if (entry.first == format) out.push_back(entry.second);
    return out;
}

MediationAdInfo SimulatedAdNetwork::InfoFor(const std::string& unitId, const AdUnitScript& script) const {
    MediationAdInfo info;
    info.adUnitId = unitId;
    info.networkName = script.network.empty() ? _name : script.network;
    info.networkPlacement = script.networkPlacement;
    info.revenue = script.revenue;
    return info;
}

void SimulatedAdNetwork::LoadAd(MediationFormat format, const std::string& unitId) {
    const AdUnitScript script = ScriptFor(unitId);
    const AdLoadOutcome outcome = NextLoad(unitId, script, format == MediationFormat::Banner ? "LoadBanner" : "Load");
    if (outcome == AdLoadOutcome::Silent) return;
    const MediationAdInfo info = InfoFor(unitId, script);
    Post(script.loadDelay, [state = _state, format, outcome, info] {
        for (const auto& l : ListenersIn(*state, format)) {
            if (outcome == AdLoadOutcome::Fill) {
                if (l.loaded) l.loaded(info);
            } else if (l.loadFailed) {
                l.loadFailed(info.adUnitId, outcome == AdLoadOutcome::NoFill ? "No Fill" : "Internal error",
                             outcome == AdLoadOutcome::NoFill ? "no fill" : "network error");
            }
        }
    });
}

void SimulatedAdNetwork::ShowAd(MediationFormat format, const std::string& unitId) {
    const AdUnitScript script = ScriptFor(unitId);
    View view;
    {
        std::lock_guard hold(_state->mutex);
        _state->calls.push_back("Show|" + unitId);
        view = _state->view;
    }
    const MediationAdInfo info = InfoFor(unitId, script);
    if (script.show == AdShowOutcome::Fail) {
        Post(0, [state = _state, format, info] {
            for (const auto& l : ListenersIn(*state, format))
                if (l.displayFailed) l.displayFailed(info, "Ad display failed", "display error");
        });
        return;
    }
    if (view.open) view.open(_name, FormatName(format), script.showSeconds);
    // An impression is paid as it starts.
    Post(0, [state = _state, format, info] {
        for (const auto& l : ListenersIn(*state, format))
            if (l.paid) l.paid(info);
    });
    if (script.clickAt >= 0 && script.clickAt <= script.showSeconds)
        Post(script.clickAt, [state = _state, format, info] {
            for (const auto& l : ListenersIn(*state, format))
                if (l.clicked) l.clicked(info);
        });
    if (format == MediationFormat::Rewarded && script.rewardAt >= 0 && script.rewardAt <= script.showSeconds)
        Post(script.rewardAt, [state = _state, format, info] {
            for (const auto& l : ListenersIn(*state, format))
                if (l.rewarded) l.rewarded(info);
        });
    if (script.show == AdShowOutcome::Close)
        Post(script.showSeconds, [state = _state, format, info, close = view.close] {
            if (close) close();
            for (const auto& l : ListenersIn(*state, format))
                if (l.hidden) l.hidden(info);
        });
}

void SimulatedAdNetwork::SetExtraParameter(const std::string& key, const std::string& value) {
    std::lock_guard hold(_state->mutex);
    _state->extra[key] = value;
}

void SimulatedAdNetwork::SetAdUnitExtraParameter(MediationFormat format, const std::string& unitId, const std::string& key,
                                                 const std::string& value) {
    std::lock_guard hold(_state->mutex);
    _state->unitExtra[format][unitId + "|" + key] = value;
}

std::map<std::string, std::string> SimulatedAdNetwork::extraParameters() const {
    std::lock_guard hold(_state->mutex);
    return _state->extra;
}

std::map<std::string, std::string> SimulatedAdNetwork::adUnitExtraParameters(MediationFormat format) const {
    std::lock_guard hold(_state->mutex);
    auto it = _state->unitExtra.find(format);
    return it == _state->unitExtra.end() ? std::map<std::string, std::string>{} : it->second;
}

void SimulatedAdNetwork::CreateBanner(const std::string& unitId) {
    std::lock_guard hold(_state->mutex);
    _state->calls.push_back("Banner|" + unitId);
}

void SimulatedAdNetwork::ShowBanner(const std::string& unitId) {
    std::lock_guard hold(_state->mutex);
    _state->calls.push_back("ShowBanner|" + unitId);
}

void SimulatedAdNetwork::HideBanner(const std::string& unitId) {
    std::lock_guard hold(_state->mutex);
    _state->calls.push_back("HideBanner|" + unitId);
}

std::vector<std::string> SimulatedAdNetwork::calls() const {
    std::lock_guard hold(_state->mutex);
    return _state->calls;
}

}  // namespace platform
