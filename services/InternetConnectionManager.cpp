#include "services/InternetConnectionManager.h"

#include "data/GameData.h"
#include "platform/network/Reachability.h"

bool InternetConnectionManager::HasInternetConnection() {
    GameData* data = GameData::instance();
    if (data && data->numLevelUnlock <= 3) return true;
    return platform::Reachability::Current() != platform::NetworkReachability::NotReachable;
}

bool InternetConnectionManager::CanReachToTheWorld() {
    return platform::Reachability::Current() == platform::NetworkReachability::ReachableViaCarrierDataNetwork;
}
