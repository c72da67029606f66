#pragma once
// How the device reaches the network. The setting "network.reachability" says "none", "carrier",
// "local" or "auto" (the default): auto reads the machine's interfaces, where any interface that is
// up, not a loopback and has an address counts as a local network (a desktop has no carrier data
// network). Headless runs are pinned to a local network unless the setting or a test says more.
namespace platform {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Reachability {
public:
    static NetworkReachability Current();
    // Pins the answer for the rest of the run (tests); Clear returns to the setting.
    static void Set(NetworkReachability reachability);
    static void Clear();
};

}  // namespace platform
