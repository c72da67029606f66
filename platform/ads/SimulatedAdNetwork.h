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

    static AdUnitScript FromSettings(const std::string& unitId);
};

class SimulatedAdNetwork {
public:
    struct Options {
        std::string name = "simulated";
        double startDelay = 1;
        DelayedExecutor executor;  // null: a timer thread of the SDK's own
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

    // "Initialize", "Load|<unit>", "Show|<unit>", in call order.
    std::vector<std::string> calls() const;
    const std::string& name() const { return _name; }

private:
    struct State;
    void Post(double delay, std::function<void()> work);
    std::string _name;
    double _startDelay;
    std::shared_ptr<State> _state;
    DelayedExecutor _executor;
    std::unique_ptr<TimerThread> _thread;  // last member: joined first, before the state goes
};

}  // namespace platform
