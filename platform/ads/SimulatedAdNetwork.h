#pragma once
// A simulated ad network SDK behind the game's network adapters. It starts after a delay; per ad
// unit a script says what each load brings (fill, no fill, error, or no answer at all) and after
// what delay, and what a show does (closes after N seconds, fails, or never reports its end) and
// when a rewarded ad rewards (or never). Answers arrive on the SDK's own thread in the game, or
// through a manual executor in tests. Every call is recorded.
//
// Scripts come from the settings unless a test sets one:
//   "ads.sim.startDelay"              seconds before the SDK reports started (default 1)
//   "ads.sim.unit.<id>.load"          outcomes of successive loads, "fill", "nofill", "error",
//                                     "silent", joined by ","; the last one repeats (default "fill")
//   "ads.sim.unit.<id>.loadDelay"     seconds (default 1)
//   "ads.sim.unit.<id>.show"          "close", "fail" or "silent" (default "close")
//   "ads.sim.unit.<id>.showSeconds"   seconds the ad stays up (default 5)
//   "ads.sim.unit.<id>.rewardAt"      seconds into the show of the reward; below 0 never (default 3)
//   "ads.sim.unit.<id>.clickAt"       seconds into the show of a click; below 0 never (default -1)
//   "ads.sim.unit.<id>.revenue"       US dollars paid for each impression (default 0.001)
//   "ads.sim.unit.<id>.network"       the network reported as serving the ad (default the SDK's name)
//   "ads.sim.unit.<id>.networkPlacement"  the serving network's placement (default empty)
//
// As a mediation SDK it also reports by format: every listener of a format hears every event of
// that format, whichever ad unit it concerns, and records the extra parameters it is given. A show
// puts the ad on the desktop through the view hooks, so no adapter draws.
#include "platform/ads/DelayedExecutor.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class AdLoadOutcome { Fill, NoFill, Error, Silent };
enum class AdShowOutcome { Close, Fail, Silent };

struct AdUnitScript {
    std::vector<AdLoadOutcome> loads{AdLoadOutcome::Fill};
    double loadDelay = 1;
    AdShowOutcome show = AdShowOutcome::Close;
    double showSeconds = 5;
    double rewardAt = 3;
    double clickAt = -1;
    double revenue = 0.001;
    std::string network;  // empty: the SDK's name
    std::string networkPlacement;

    static AdUnitScript FromSettings(const std::string& unitId);
};

enum class MediationFormat { Interstitial, Rewarded, Banner };

// What the SDK reports of an ad: its unit, the network that served it, that network's placement,
// and for a paid impression the revenue in US dollars.
struct MediationAdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string networkPlacement;
    double revenue = 0;
};

// A format's listener; unset members are not called. They run on the SDK's thread.
struct MediationListener {
    std::function<void(const MediationAdInfo&)> loaded;
    std::function<void(const std::string& unit, const std::string& mediationError, const std::string& networkError)> loadFailed;
    std::function<void(const MediationAdInfo&)> hidden;
    std::function<void(const MediationAdInfo&, const std::string& mediationError, const std::string& networkError)> displayFailed;
    std::function<void(const MediationAdInfo&)> clicked;
    std::function<void(const MediationAdInfo&)> rewarded;
    std::function<void(const MediationAdInfo&)> paid;
};

// The amount an impression earned, as the second SDK reports it.
struct AdValue {
    double value = 0;  // US dollars
    std::string currencyCode = "USD";
};

// The second SDK's shape: every successful load hands back an ad object of its own, with its own
// events, shown once and destroyed by its owner. Destroy stops what the ad has not yet delivered;
// what it already delivered stays with the receiver.
class SimulatedAd {
public:
    struct Events {
        std::function<void()> closed;
        std::function<void(const std::string& error)> failedToShow;
        std::function<void()> clicked;
        std::function<void(const AdValue&)> paid;
    };
    Events events;  // set by the owner after the load, before the show

    const std::string& unitId() const { return _unitId; }
    const std::string& format() const { return _format; }
    // Shows the ad; a rewarded ad calls `onReward` when earned.
    void Show(std::function<void()> onReward = nullptr);
    void Destroy();
    bool destroyed() const;

private:
    friend class SimulatedAdNetwork;
    struct Shared;
    std::shared_ptr<Shared> _shared;
    std::string _unitId, _format;
};

// The second SDK's banner view, at the bottom of the screen.
class SimulatedBannerView {
public:
    struct Events {
        std::function<void()> loaded;
        std::function<void(const std::string& error)> loadFailed;
        std::function<void()> clicked;
        std::function<void(const AdValue&)> paid;
    };
    Events events;

    const std::string& unitId() const { return _unitId; }
    // Loads with the request's extras ("key" -> value).
    void LoadAd(const std::map<std::string, std::string>& extras);
    void Show();
    void Hide();
    void Destroy();
    bool visible() const;
    // Extras of each load, in order.
    std::vector<std::map<std::string, std::string>> requests() const;

private:
    friend class SimulatedAdNetwork;
    struct Shared;
    std::shared_ptr<Shared> _shared;
    std::string _unitId;
};

class SimulatedAdNetwork {
public:
    // How the desktop shows a full-screen ad: opened with the network, the format and its seconds,
    // closed when it ends. Unset: nothing is drawn (headless, tests).
    struct View {
        std::function<void(const std::string& network, const std::string& format, double seconds)> open;
        std::function<void()> close;
    };
    struct Options {
        std::string name = "simulated";
        double startDelay = 1;
        DelayedExecutor executor;  // null: a timer thread of the SDK's own
        View view;
    };
    struct LoadResult {
        bool filled = false;
        std::string source;  // the network that served the ad
        std::string error;   // set when not filled
    };
    struct ShowCallbacks {
        std::function<void()> closed;
        std::function<void(const std::string& error)> failed;
        std::function<void()> rewarded;
    };

    SimulatedAdNetwork();
    explicit SimulatedAdNetwork(Options options);
    ~SimulatedAdNetwork();
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // Options with the start delay from the settings.
    static Options OptionsFromSettings(std::string name);

    void SetScript(const std::string& unitId, AdUnitScript script);
    AdUnitScript ScriptFor(const std::string& unitId) const;

    void Initialize(std::function<void()> started);
    bool initialized() const;
    void Load(const std::string& unitId, std::function<void(const LoadResult&)> done);
    void Show(const std::string& unitId, ShowCallbacks callbacks);

    // The mediation interface: listeners per format, loads and shows that answer through them.
    int AddListener(MediationFormat format, MediationListener listener);
    void RemoveListener(int id);
    void LoadAd(MediationFormat format, const std::string& unitId);
    void ShowAd(MediationFormat format, const std::string& unitId);
    void SetExtraParameter(const std::string& key, const std::string& value);
    void SetAdUnitExtraParameter(MediationFormat format, const std::string& unitId, const std::string& key,
                                 const std::string& value);
    std::map<std::string, std::string> extraParameters() const;
    // "<unit>|<key>" -> value.
    std::map<std::string, std::string> adUnitExtraParameters(MediationFormat format) const;
    // Banners: made at the bottom of the screen, shown or hidden; loads answer as other formats.
    void CreateBanner(const std::string& unitId);
    void ShowBanner(const std::string& unitId);
    void HideBanner(const std::string& unitId);

    void SetView(View view);

    // The second SDK's interface. A full-screen load answers with an ad object, or with none and
    // an error (a load that answers with neither is possible too: the script's "nofill" on a unit
    // whose ".nullError" setting is true). `format` is "app_open", "inter" or "reward_video".
    using AdLoaded = std::function<void(std::shared_ptr<SimulatedAd> ad, const std::string* error)>;
    void LoadFullScreenAd(const std::string& format, const std::string& unitId, AdLoaded done);
    std::shared_ptr<SimulatedBannerView> CreateBannerView(const std::string& unitId);
    // Ad objects' events reach the main thread (platform::MainThread) instead of the SDK's thread.
    void SetRaiseAdEventsOnMainThread(bool on);
    bool raiseAdEventsOnMainThread() const;
    // The first SDK's consent record: unset until told.
    void SetHasUserConsent(bool consent);
    std::optional<bool> hasUserConsent() const;

    // "Initialize", "Load|<unit>", "Show|<unit>", "Banner|<unit>", ..., in call order.
    std::vector<std::string> calls() const;
    const std::string& name() const { return _name; }

private:
    friend class SimulatedAd;
    friend class SimulatedBannerView;
    struct State;
    void Post(double delay, std::function<void()> work);
    static std::vector<MediationListener> ListenersIn(State& state, MediationFormat format);
    MediationAdInfo InfoFor(const std::string& unitId, const AdUnitScript& script) const;
    // Delivers an ad object's event: on the SDK's thread, or on the main thread when asked.
    void Deliver(double delay, std::function<void()> work);
    AdLoadOutcome NextLoad(const std::string& unitId, const AdUnitScript& script, const char* call);
    std::string _name;
    double _startDelay;
    std::shared_ptr<State> _state;
    DelayedExecutor _executor;
    std::shared_ptr<DelayedExecutor> _adPost;  // what ad objects post through; gone with the SDK
    std::unique_ptr<TimerThread> _thread;  // last member: joined first, before the state goes
};

}  // namespace platform
