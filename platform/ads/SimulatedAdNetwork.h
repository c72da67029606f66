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

    // "Initialize", "Load|<unit>", "Show|<unit>", "Banner|<unit>", ..., in call order.
    std::vector<std::string> calls() const;
    const std::string& name() const { return _name; }

private:
    struct State;
    void Post(double delay, std::function<void()> work);
    static std::vector<MediationListener> ListenersIn(State& state, MediationFormat format);
    MediationAdInfo InfoFor(const std::string& unitId, const AdUnitScript& script) const;
    AdLoadOutcome NextLoad(const std::string& unitId, const AdUnitScript& script, const char* call);
    std::string _name;
    double _startDelay;
    std::shared_ptr<State> _state;
    DelayedExecutor _executor;
    std::unique_ptr<TimerThread> _thread;  // last member: joined first, before the state goes
};

}  // namespace platform
