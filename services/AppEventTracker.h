#pragma once
// The game's analytics facade. The backend connection is not built yet: every operation records
// what it was asked (requests(), one line per call: the operation and its arguments joined by "|")
// and sends nothing.
#include "foundation/CallHistory.h"
#include "services/AnalyticsRecords.h"

#include <string>
#include <vector>

class AppEventTracker {
public:
    static void PushEvent_Cash(Analytics::Feature_CASH::TYPE typeCash, int cost, const std::string& position,
                               const std::string& group);
    static void PushEvent_Knockout(Analytics::Feature_KNOCKOUT_MODE::ACTION_NAME action,
                                   Analytics::Feature_KNOCKOUT_MODE::RESULT result, int position, int crash);
    static void PushEvent_Level(const std::string& campaign, int level, int itemID, int position, float duration,
                                int crashCount, Analytics::Feature_LEVEL_STATUS::ACTION_NAME action_name,
                                Analytics::Feature_LEVEL_STATUS::RESULT result, const std::string& mode, int speed);
    static void PushEvent_Level_Progress(int check_point_index, int level);
    static void PushEvent_UpgradeMoto(const std::string& typeUpgrade, int levelUpgrade);
    static void PushUserDefaults();
    static void PushUserPropertiesDevice();
    static void PushUserProperty_Internet(bool reachable);
    static void PushUserProperty_Level(int count);

    static CallHistory& requests();
};
