/*
 * Plays scripted ad outcomes on a timer, so ad code can run against predictable fills, failures
 * and silences. A load or show finds the unit's script, records the call, picks an outcome and
 * posts the answer through the executor. Three interfaces share this machinery: direct callbacks,
 * listeners per format, and ad objects that carry their own events. They meet in one mutex-guarded
 * State held by shared pointer, which posted closures capture in place of the network, so an
 * answer that runs late still finds it. Callbacks and view hooks are called with that mutex
 * released, because it is not recursive and they may call back in.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include "engine/core/Debug.h"
#include "platform/mainthread/MainThread.h"
#include "platform/settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace platform {

namespace {

// Seconds from the settings: a value that is not a finite number of 0 or more keeps the default.
double SecondsSetting(const std::string& key, double fallback) {
    // The fallback serves twice: as the value of an absent key and as the replacement for an
    // unusable one.
    const double v = Settings::GetDouble(key, fallback);
    // The ceiling is 24 * 3600 = 86400 seconds, itself accepted; 86401, a negative number, NaN or
    // infinity logs a warning and gives the fallback.
    if (!std::isfinite(v) || v < 0 || v > 24 * 3600) {
        engine::Debug::LogWarning("[SimulatedAdNetwork] setting " + key + " is not a usable number of seconds.");
        return fallback;
    }
    return v;
}

}  // namespace

// Each field starts from its default in the struct, which is also the fallback for its setting, so
// a unit with no settings gets a usable script. Unknown words are logged and skipped; they never
// make the whole script fail.
AdUnitScript AdUnitScript::FromSettings(const std::string& unitId) {
    AdUnitScript s;
    const std::string base = "ads.sim.unit." + unitId + ".";
    const std::string loads = Settings::GetString(base + "load", "fill");
    // The member starts out holding one Fill. Without this clear, a setting of "error" would give
    // Fill, Error and the first load would succeed.
    s.loads.clear();
    std::stringstream in(loads);
    std::string piece;
    while (std::getline(in, piece, ',')) {
        // Removes spaces anywhere in the piece, so "nofill, fill" gives NoFill then Fill. An empty
        // piece, as in "fill,,error", matches no word and is logged and dropped.
        piece.erase(std::remove(piece.begin(), piece.end(), ' '), piece.end());
        if (piece == "fill") s.loads.push_back(AdLoadOutcome::Fill);
        else if (piece == "nofill") s.loads.push_back(AdLoadOutcome::NoFill);
        else if (piece == "error") s.loads.push_back(AdLoadOutcome::Error);
        else if (piece == "silent") s.loads.push_back(AdLoadOutcome::Silent);
        else engine::Debug::LogWarning("[SimulatedAdNetwork] unknown load outcome \"" + piece + "\" for " + base + "load.");
    }
    // Keeps the list non-empty, which the outcome lookup depends on: it indexes with size() - 1.
    if (s.loads.empty()) s.loads.push_back(AdLoadOutcome::Fill);
    s.loadDelay = SecondsSetting(base + "loadDelay", s.loadDelay);
    const std::string show = Settings::GetString(base + "show", "close");
    // Close is already the default, so "close" needs no branch and an unknown word ends up as
    // Close too, after the warning.
    if (show == "fail") s.show = AdShowOutcome::Fail;
    else if (show == "silent") s.show = AdShowOutcome::Silent;
    else if (show != "close") engine::Debug::LogWarning("[SimulatedAdNetwork] unknown show outcome \"" + show + "\".");
    s.showSeconds = SecondsSetting(base + "showSeconds", s.showSeconds);
    const double rewardAt = Settings::GetDouble(base + "rewardAt", s.rewardAt);
    // Not read through SecondsSetting, because a negative time is meaningful here: it means never.
    // A non-finite value is turned into that same never.
    s.rewardAt = std::isfinite(rewardAt) ? rewardAt : -1;
    const double clickAt = Settings::GetDouble(base + "clickAt", s.clickAt);
    s.clickAt = std::isfinite(clickAt) ? clickAt : -1;
    s.revenue = Settings::GetDouble(base + "revenue", s.revenue);
    s.network = Settings::GetString(base + "network", "");
    s.networkPlacement = Settings::GetString(base + "networkPlacement", "");
    return s;
}

// Everything the network remembers, apart from its name, start delay and executors. The mutex
// guards every other field; hold it only to read or write them, not across a callback.
struct SimulatedAdNetwork::State {
    mutable std::mutex mutex;
    std::map<std::string, AdUnitScript> scripts;
    // Loads so far by unit id. All interfaces count into the same entry, so a direct load and a
    // banner view's load of one unit advance the same script.
    std::map<std::string, std::size_t> loadsMade;
    std::vector<std::string> calls;
    bool initialized = false;
    int nextListener = 1;
    // Keyed by listener id. Ids only grow and the map is ordered, so listeners are called in the
    // order they were added.
    std::map<int, std::pair<MediationFormat, MediationListener>> listeners;
    std::map<std::string, std::string> extra;
    // The inner key is "<unit>|<key>", so one unit may hold several parameters within a format.
    std::map<MediationFormat, std::map<std::string, std::string>> unitExtra;
    View view;
    bool adEventsOnMainThread = false;
    std::optional<bool> userConsent;
};

namespace {
// Gives the view hook the same format words that the callback interface passes to it.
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
    // Without an executor from the caller the network runs its own timer thread; with one, _thread
    // stays null and timing is the caller's.
    if (!_executor) {
        _thread = std::make_unique<TimerThread>();
        _executor = _thread->executor();
    }
    // Ad objects get only weak pointers to this copy. Resetting it is what cuts them off, however
    // long their owners keep them.
    _adPost = std::make_shared<DelayedExecutor>(_executor);
}

// The order matters: dropping _adPost first means an ad object can no longer find an executor to
// post to, and the timer thread then goes while the other members still exist. Work already handed
// to a caller's executor can still run later, since the closures posted here hold State and not
// the network.
SimulatedAdNetwork::~SimulatedAdNetwork() {
    _adPost.reset();
    _thread.reset();
}

SimulatedAdNetwork::Options SimulatedAdNetwork::OptionsFromSettings(std::string name) {
    Options o;
    o.name = std::move(name);
    o.startDelay = SecondsSetting("ads.sim.startDelay", o.startDelay);
    return o;
}

void SimulatedAdNetwork::Post(double delay, std::function<void()> work) { _executor(delay, std::move(work)); }

// Replaces the unit's script but leaves its load count alone. After two loads, a new script of
// Fill, Error, NoFill answers the next load with NoFill, its third entry.
void SimulatedAdNetwork::SetScript(const std::string& unitId, AdUnitScript script) {
    if (script.loads.empty()) script.loads.push_back(AdLoadOutcome::Fill);
    std::lock_guard hold(_state->mutex);
    _state->scripts[unitId] = std::move(script);
}

// A script set in code wins over the settings as a whole; the two are not merged field by field.
// The settings are read again on each call, outside the lock, so a change there applies from the
// next load or show.
AdUnitScript SimulatedAdNetwork::ScriptFor(const std::string& unitId) const {
    {
        std::lock_guard hold(_state->mutex);
        auto it = _state->scripts.find(unitId);
        if (it != _state->scripts.end()) return it->second;
    }
    return AdUnitScript::FromSettings(unitId);
}

// The call is recorded at once, but the flag turns true only after the start delay. Loads and
// shows do not check the flag, so waiting for the start is up to the caller.
void SimulatedAdNetwork::Initialize(std::function<void()> started) {
    {
        std::lock_guard hold(_state->mutex);
        _state->calls.push_back("Initialize");
    }
    auto state = _state;
    Post(_startDelay, [state, started = std::move(started)] {
        {
            std::lock_guard hold(state->mutex);
            // Set before the callback, so code inside `started` already sees initialized() as
            // true.
            state->initialized = true;
        }
        if (started) started();
    });
}

bool SimulatedAdNetwork::initialized() const {
    std::lock_guard hold(_state->mutex);
    return _state->initialized;
}

// Records the call and takes the outcome under one lock, so concurrent loads of a unit cannot take
// the same step of its script.
AdLoadOutcome SimulatedAdNetwork::NextLoad(const std::string& unitId, const AdUnitScript& script, const char* call) {
    std::lock_guard hold(_state->mutex);
    _state->calls.push_back(std::string(call) + "|" + unitId);
    std::size_t& made = _state->loadsMade[unitId];
    // Clamps to the last entry, which therefore repeats. With NoFill, Fill the counts 0, 1, 2 give
    // indexes 0, 1, 1: NoFill, Fill, Fill.
    const AdLoadOutcome outcome = script.loads[std::min(made, script.loads.size() - 1)];
    ++made;
    return outcome;
}

// The script advances even when nothing will be answered, be it a silent outcome or a null `done`.
void SimulatedAdNetwork::Load(const std::string& unitId, std::function<void(const LoadResult&)> done) {
    const AdUnitScript script = ScriptFor(unitId);
    const AdLoadOutcome outcome = NextLoad(unitId, script, "Load");
    if (outcome == AdLoadOutcome::Silent || !done) return;
    LoadResult result;
    result.filled = outcome == AdLoadOutcome::Fill;
    // The source is the SDK's own name here; the script's network is reported only through the
    // listener interface.
    if (result.filled) result.source = _name;
    else result.error = outcome == AdLoadOutcome::NoFill ? "No Fill" : "Internal error";
    Post(script.loadDelay, [done = std::move(done), result] { done(result); });
}

// Takes its script and view once, at the start. A later SetScript or SetView does not alter this
// show, so the close hook it calls belongs to the same view as its open hook.
void SimulatedAdNetwork::Show(const std::string& unitId, ShowCallbacks callbacks) {
    const AdUnitScript script = ScriptFor(unitId);
    View view;
    {
        std::lock_guard hold(_state->mutex);
        _state->calls.push_back("Show|" + unitId);
        view = _state->view;
    }
    if (script.show == AdShowOutcome::Fail) {
        // Posted even with no delay, so the failure comes through the executor like every other
        // answer.
        if (callbacks.failed) Post(0, [failed = std::move(callbacks.failed)] { failed("Ad display failed"); });
        return;
    }
    // This interface has no format argument: a reward callback is what marks the ad as rewarded.
    // The test has to come before that callback is moved away below.
    if (view.open) view.open(_name, callbacks.rewarded ? "reward_video" : "inter", script.showSeconds);
    // The reward must fall within the show. With rewardAt 3 and showSeconds 5 it comes after 3
    // seconds; with rewardAt 6 it never comes.
    if (callbacks.rewarded && script.rewardAt >= 0 && script.rewardAt <= script.showSeconds)
        Post(script.rewardAt, std::move(callbacks.rewarded));
    // A silent show posts no close, so neither the view's close hook nor `closed` is called,
    // though a reward still arrives.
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

// Copies the matching listeners so that they can be called without the lock, and may add or remove
// listeners themselves. Events call this when they fall due: a listener added after the load still
// hears its answer, while one removed after the copy may get that one event more. Static, so that
// closures need only the State.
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

// The answer goes to whoever listens to the format at delivery time, not to the caller. The ad
// info is fixed now, so a script changed during the delay does not affect it.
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

// Posts each event of the show separately, all measured from now. With the default script a
// rewarded ad is paid at 0, rewards at 3 and hides at 5 seconds, with no click because clickAt is
// -1. A failed show reports only displayFailed: no view opens and nothing is paid.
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
    // Other formats skip the reward even though the default script has a reward time.
    if (format == MediationFormat::Rewarded && script.rewardAt >= 0 && script.rewardAt <= script.showSeconds)
        Post(script.rewardAt, [state = _state, format, info] {
            for (const auto& l : ListenersIn(*state, format))
                if (l.rewarded) l.rewarded(info);
        });
    if (script.show == AdShowOutcome::Close)
        Post(script.showSeconds, [state = _state, format, info, close = view.close] {
            // The view closes before the listeners hear of it, so a listener that shows another ad
            // at once does not have it closed by this one.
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
    // Uses find, so asking about a format that has no parameters does not add an entry for it.
    return it == _state->unitExtra.end() ? std::map<std::string, std::string>{} : it->second;
}

// Banner calls of this interface only leave a record; load answers come from LoadAd with the
// Banner format.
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

// ---- the second SDK's ad objects -----------------------------------------------------------------

struct SimulatedAd::Shared {
    // Guards `destroyed` and `shown`. The other fields are filled in before the ad is handed out
    // and only read afterwards.
    mutable std::mutex mutex;
    bool destroyed = false;
    bool shown = false;
    // Weak, so an ad that outlives its SDK does not keep the executor alive; its events are then
    // dropped.
    std::weak_ptr<DelayedExecutor> post;
    std::shared_ptr<SimulatedAdNetwork::State> state;
    AdUnitScript script;
    std::string name;
};

struct SimulatedBannerView::Shared {
    // Guards `destroyed`, `visible` and `requests`, which the owner's calls and the delivery
    // closures may touch from different threads.
    mutable std::mutex mutex;
    bool destroyed = false;
    bool visible = false;
    std::weak_ptr<DelayedExecutor> post;
    std::shared_ptr<SimulatedAdNetwork::State> state;
    std::string name;
    std::vector<std::map<std::string, std::string>> requests;
    std::size_t loads = 0;
};

namespace {

// Posts `work` through the SDK while the SDK and the object live; a destroyed object delivers
// nothing more. On the main thread when the SDK was asked to.
template <class SharedT>
void DeliverFrom(const std::shared_ptr<SharedT>& shared, double delay, std::function<void()> work) {
    // Fails once the network has been destroyed, and the event is silently dropped. The closure
    // below holds `shared` itself, so releasing an ad without calling Destroy does not cancel its
    // events.
    std::shared_ptr<DelayedExecutor> post = shared->post.lock();
    if (!post) return;
    (*post)(delay, [shared, work = std::move(work)] {
        bool onMain = false;
        {
            // Checked when the event falls due, not when it was posted, so Destroy also stops
            // events already waiting. The lock ends before `work` runs, which lets a handler call
            // Destroy on its own ad.
            std::lock_guard hold(shared->mutex);
            if (shared->destroyed) return;
        }
        {
            std::lock_guard hold(shared->state->mutex);
            // Also read at delivery, so switching threads affects events that were posted earlier.
            onMain = shared->state->adEventsOnMainThread;
        }
        if (onMain) MainThread::Post(work);
        else work();
    });
}

}  // namespace

// Handlers are copied out of `events` as each one is posted, so those assigned after this call do
// not take part in the show.
void SimulatedAd::Show(std::function<void()> onReward) {
    const std::shared_ptr<Shared> shared = _shared;
    if (!shared) return;
    SimulatedAdNetwork::View view;
    {
        std::lock_guard hold(shared->mutex);
        if (shared->destroyed) return;
        if (shared->shown) {
            // An ad object is shown once.
            DeliverFrom(shared, 0, [shared, failed = events.failedToShow] {
                if (failed) failed("The ad has already been shown.");
            });
            return;
        }
        // Set before the outcome is known, so a show that fails uses up the ad as well; the next
        // attempt reports that it has already been shown.
        shared->shown = true;
    }
    // Starts from the script captured at load. Only a script set in code can replace it below;
    // settings changed since the load are not read again.
    AdUnitScript script = shared->script;
    {
        std::lock_guard hold(shared->state->mutex);
        shared->state->calls.push_back("ShowAd|" + _unitId);
        view = shared->state->view;
        // What a show does is read when it starts, as with the other interface.
        if (auto it = shared->state->scripts.find(_unitId); it != shared->state->scripts.end()) script = it->second;
    }
    if (script.show == AdShowOutcome::Fail) {
        DeliverFrom(shared, 0, [failed = events.failedToShow] {
            if (failed) failed("Ad display failed");
        });
        return;
    }
    if (view.open) view.open(shared->name, _format, script.showSeconds);
    const AdValue value{script.revenue, "USD"};
    DeliverFrom(shared, 0, [paid = events.paid, value] {
        if (paid) paid(value);
    });
    if (script.clickAt >= 0 && script.clickAt <= script.showSeconds)
        DeliverFrom(shared, script.clickAt, [clicked = events.clicked] {
            if (clicked) clicked();
        });
    // The close is posted first, so a reward due at the close's own time comes after it.
    if (script.show == AdShowOutcome::Close)
        DeliverFrom(shared, script.showSeconds, [closed = events.closed, close = view.close] {
            if (close) close();
            if (closed) closed();
        });
    // With equal times, say both 5, a `closed` handler that destroys the ad on the SDK's thread
    // also cancels the reward, because the reward checks `destroyed` when its own turn comes.
    if (onReward && script.rewardAt >= 0 && script.rewardAt <= script.showSeconds)
        DeliverFrom(shared, script.rewardAt, std::move(onReward));
}

// Only raises the flag; events still waiting see it when they fall due. Calling it twice is
// harmless.
void SimulatedAd::Destroy() {
    if (!_shared) return;
    std::lock_guard hold(_shared->mutex);
    _shared->destroyed = true;
}

// An ad object that did not come from a load has no shared part and counts as destroyed.
bool SimulatedAd::destroyed() const {
    if (!_shared) return true;
    std::lock_guard hold(_shared->mutex);
    return _shared->destroyed;
}

// Carries the answer of a full-screen load. Unlike DeliverFrom it has no `destroyed` check, since
// the receiver does not have the ad yet.
void SimulatedAdNetwork::Deliver(double delay, std::function<void()> work) {
    Post(delay, [state = _state, work = std::move(work)] {
        bool onMain = false;
        {
            std::lock_guard hold(state->mutex);
            onMain = state->adEventsOnMainThread;
        }
        if (onMain) MainThread::Post(work);
        else work();
    });
}

// The format string is kept as given and passed on to the view hook at show time.
void SimulatedAdNetwork::LoadFullScreenAd(const std::string& format, const std::string& unitId, AdLoaded done) {
    const AdUnitScript script = ScriptFor(unitId);
    const AdLoadOutcome outcome = NextLoad(unitId, script, "LoadAd");
    if (outcome == AdLoadOutcome::Silent || !done) return;
    std::shared_ptr<SimulatedAd> ad;
    if (outcome == AdLoadOutcome::Fill) {
        // Built now but handed over only after the load delay; until then the posted closure owns
        // it.
        ad = std::make_shared<SimulatedAd>();
        ad->_unitId = unitId;
        ad->_format = format;
        ad->_shared = std::make_shared<SimulatedAd::Shared>();
        ad->_shared->post = _adPost;
        ad->_shared->state = _state;
        // Keeps the script the load used, so the show has one even when none was set in code.
        ad->_shared->script = script;
        ad->_shared->name = _name;
    }
    const bool nullError = Settings::GetBool("ads.sim.unit." + unitId + ".nullError", false);
    const std::string error = outcome == AdLoadOutcome::NoFill ? "No fill." : "Internal error.";
    Deliver(script.loadDelay, [done = std::move(done), ad, outcome, error, nullError] {
        // Exactly one ad comes with a fill. The error pointer refers to a string inside the
        // closure, so the receiver must copy the text if it needs it after the call.
        if (outcome == AdLoadOutcome::Fill) done(ad, nullptr);
        else done(nullptr, nullError ? nullptr : &error);
    });
}

// Makes the view and records it, but loads nothing; the owner sets its events and then calls
// LoadAd.
std::shared_ptr<SimulatedBannerView> SimulatedAdNetwork::CreateBannerView(const std::string& unitId) {
    {
        std::lock_guard hold(_state->mutex);
        _state->calls.push_back("BannerView|" + unitId);
    }
    auto view = std::make_shared<SimulatedBannerView>();
    view->_unitId = unitId;
    view->_shared = std::make_shared<SimulatedBannerView::Shared>();
    view->_shared->post = _adPost;
    view->_shared->state = _state;
    view->_shared->name = _name;
    return view;
}

// Follows the same steps as ScriptFor and NextLoad, but on the shared State, because the view has
// no pointer to the network and may outlive it. Handlers are copied here, so they must be set
// before the call.
void SimulatedBannerView::LoadAd(const std::map<std::string, std::string>& extras) {
    const std::shared_ptr<Shared> shared = _shared;
    if (!shared) return;
    {
        std::lock_guard hold(shared->mutex);
        if (shared->destroyed) return;
        // Recorded before the outcome is chosen, so silent and failed loads appear in requests()
        // too; loads after Destroy do not.
        shared->requests.push_back(extras);
    }
    AdUnitScript script;
    bool scripted = false;
    {
        std::lock_guard hold(shared->state->mutex);
        auto it = shared->state->scripts.find(_unitId);
        if ((scripted = it != shared->state->scripts.end())) script = it->second;
    }
    // Runs between the two locked blocks so that the state mutex is not held while the settings
    // are read.
    if (!scripted) script = AdUnitScript::FromSettings(_unitId);
    AdLoadOutcome outcome;
    {
        std::lock_guard hold(shared->state->mutex);
        shared->state->calls.push_back("LoadBanner|" + _unitId);
        // The same counter the network's own loads use, so a unit's script moves on across all of
        // its views.
        std::size_t& made = shared->state->loadsMade[_unitId];
        outcome = script.loads[std::min(made, script.loads.size() - 1)];
        ++made;
    }
    if (outcome == AdLoadOutcome::Silent) return;
    if (outcome == AdLoadOutcome::Fill)
        DeliverFrom(shared, script.loadDelay, [loaded = events.loaded] {
            if (loaded) loaded();
        });
    else
        DeliverFrom(shared, script.loadDelay, [failed = events.loadFailed, outcome] {
            if (failed) failed(outcome == AdLoadOutcome::NoFill ? "No fill." : "Internal error.");
        });
}

// Visibility does not depend on a load having filled. The check keeps a destroyed view from
// becoming visible again.
void SimulatedBannerView::Show() {
    if (!_shared) return;
    std::lock_guard hold(_shared->mutex);
    if (!_shared->destroyed) _shared->visible = true;
}

void SimulatedBannerView::Hide() {
    if (!_shared) return;
    std::lock_guard hold(_shared->mutex);
    _shared->visible = false;
}

// Clears `visible` as well, so a destroyed view reads as hidden without a call to Hide.
void SimulatedBannerView::Destroy() {
    if (!_shared) return;
    std::lock_guard hold(_shared->mutex);
    _shared->destroyed = true;
    _shared->visible = false;
}

bool SimulatedBannerView::visible() const {
    if (!_shared) return false;
    std::lock_guard hold(_shared->mutex);
    return _shared->visible;
}

std::vector<std::map<std::string, std::string>> SimulatedBannerView::requests() const {
    if (!_shared) return {};
    std::lock_guard hold(_shared->mutex);
    return _shared->requests;
}

// Applies to ad objects, banner views and full-screen load answers; the direct callbacks and the
// format listeners stay on the executor's thread.
void SimulatedAdNetwork::SetRaiseAdEventsOnMainThread(bool on) {
    std::lock_guard hold(_state->mutex);
    _state->adEventsOnMainThread = on;
    _state->calls.push_back(std::string("RaiseAdEventsOnMainThread|") + (on ? "true" : "false"));
}

bool SimulatedAdNetwork::raiseAdEventsOnMainThread() const {
    std::lock_guard hold(_state->mutex);
    return _state->adEventsOnMainThread;
}

// Stored and recorded only; no load or show here consults it.
void SimulatedAdNetwork::SetHasUserConsent(bool consent) {
    std::lock_guard hold(_state->mutex);
    _state->userConsent = consent;
    _state->calls.push_back(std::string("SetHasUserConsent|") + (consent ? "true" : "false"));
}

// Empty until SetHasUserConsent is first called, which keeps "not told" apart from a refusal.
std::optional<bool> SimulatedAdNetwork::hasUserConsent() const {
    std::lock_guard hold(_state->mutex);
    return _state->userConsent;
}

}  // namespace platform
