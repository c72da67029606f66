/*
 * Answers from the first source that decides: a pinned value, the setting, the headless default,
 * then the machine's interfaces. The setting is read again on each unpinned call, so a change to
 * it takes effect at once.
 */
#include "platform/network/Reachability.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "platform/settings/Settings.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>

namespace platform {

namespace {

// -1 means not pinned; it cannot clash with the enum, whose values run from 0 to 2.
std::atomic<int> g_pinned{-1};

NetworkReachability FromInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool found = false;
    for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
        // An interface may have no address, so the pointer is tested before the family is read
        // below. The same interface can appear once per address, and one IPv4 or IPv6 entry is
        // enough.
        if (!it->ifa_addr || !(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK)) continue;
        const int family = it->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace

NetworkReachability Reachability::Current() {
    const int pinned = g_pinned.load();
    if (pinned >= 0) return static_cast<NetworkReachability>(pinned);
    const std::string mode = Settings::GetString("network.reachability", "auto");
    if (mode == "none") return NetworkReachability::NotReachable;
    if (mode == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (mode == "local") return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (mode != "auto") {
        static bool warned = false;
        if (!warned) {
            warned = true;
            engine::Debug::LogWarning("[Reachability] network.reachability \"" + mode +
                                      "\" is not none, carrier, local or auto; auto is used");
        }
    }
    // Comes after the setting, so "none" or "carrier" still holds in a headless run.
    if (engine::Application::isHeadless()) return NetworkReachability::ReachableViaLocalAreaNetwork;
    return FromInterfaces();
}

void Reachability::Set(NetworkReachability reachability) { g_pinned = static_cast<int>(reachability); }

void Reachability::Clear() { g_pinned = -1; }

}  // namespace platform
