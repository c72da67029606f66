#include "services/AppEventTracker.h"

#include <fmt/format.h>

using namespace Analytics;

CallHistory& AppEventTracker::requests() {
    static CallHistory list;
    return list;
}

void AppEventTracker::PushEvent_Cash(Feature_CASH::TYPE typeCash, int cost, const std::string& position,
                                     const std::string& group) {
    requests().push_back(fmt::format("PushEvent_Cash|{}|{}|{}|{}", Feature_CASH::Name(typeCash), cost, position, group));
}

void AppEventTracker::PushEvent_Knockout(Feature_KNOCKOUT_MODE::ACTION_NAME action, Feature_KNOCKOUT_MODE::RESULT result,
                                         int position, int crash) {
    requests().push_back(fmt::format("PushEvent_Knockout|{}|{}|{}|{}", Feature_KNOCKOUT_MODE::Name(action),
                                     Feature_KNOCKOUT_MODE::Name(result), position, crash));
}

void AppEventTracker::PushEvent_Level(const std::string& campaign, int level, int itemID, int position, float duration,
                                      int crashCount, Feature_LEVEL_STATUS::ACTION_NAME action_name,
                                      Feature_LEVEL_STATUS::RESULT result, const std::string& mode, int speed) {
    requests().push_back(fmt::format("PushEvent_Level|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", campaign, level, itemID, position,
                                     duration, crashCount, Feature_LEVEL_STATUS::Name(action_name),
                                     Feature_LEVEL_STATUS::Name(result), mode, speed));
}

void AppEventTracker::PushEvent_Level_Progress(int check_point_index, int level) {
    requests().push_back(fmt::format("PushEvent_Level_Progress|{}|{}", check_point_index, level));
}

void AppEventTracker::PushEvent_UpgradeMoto(const std::string& typeUpgrade, int levelUpgrade) {
    requests().push_back(fmt::format("PushEvent_UpgradeMoto|{}|{}", typeUpgrade, levelUpgrade));
}

void AppEventTracker::PushUserDefaults() { requests().push_back("PushUserDefaults"); }

void AppEventTracker::PushUserPropertiesDevice() { requests().push_back("PushUserPropertiesDevice"); }

void AppEventTracker::PushUserProperty_Internet(bool reachable) {
    requests().push_back(fmt::format("PushUserProperty_Internet|{}", reachable ? "1" : "0"));
}

void AppEventTracker::PushUserProperty_Level(int count) {
    requests().push_back(fmt::format("PushUserProperty_Level|{}", count));
}
