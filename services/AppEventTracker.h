/*
 * Declares static functions alone, so callers need no object. A caller describes what happened
 * with the nested enumerations, the Feature enumerations of the record headers and plain numbers
 * or strings. The public Get functions translate a LEVEL_STATUS or CASH value into the matching
 * value of another record family, so one value from the caller can describe the same moment in two
 * kinds of record.
 */
#pragma once
// The game's analytics facade. Each operation builds one or two records from its arguments and
// the player's state and sends them through the tracker; two send straight to the backend; four
// set user properties.
#include "services/AnalyticsRecords.h"

#include <string>

class AppEventTracker {
public:
    // Numbered from 0 in this order, so moto is 0, helmet 1 and suit 2. A value inserted in the
    // middle renumbers those after it.
    enum class ItemType { moto = 0, helmet, suit };
    // Numbered the same way, from watch_ads 0 to lucky_reward 3. As an enum class it does not
    // convert to int, so it cannot be swapped with the itemID or cost beside it in
    // PushEvent_UnlockItem.
    enum class UnlockType { watch_ads = 0, cash, daily_reward, lucky_reward };
    // The enum type picks the overload. A plain int matches neither, so a stored index has to be
    // cast first.
    static const char* Name(ItemType type);
    static const char* Name(UnlockType type);

    static void PushEvent_ClickButton(const std::string& position, const std::string& name);
    // position and group have the same type, so a call with the two swapped still compiles.
    static void PushEvent_Cash(Analytics::Feature_CASH::TYPE typeCash, int cost, const std::string& position,
                               const std::string& group);
    static void PushEvent_UnlockItem(ItemType itemType, int itemID, UnlockType unlockType, int cost);
    static void PushEvent_SelectItem(ItemType itemType, int itemID);
    static void PushEvent_Loading(Analytics::Feature_LOADING_SCREEN::ACTION_NAME actionName, float duration);
    static void PushEvent_Level_Intro(bool start, int level);
    // Two ints with the checkpoint first and the level second; the compiler cannot notice a swap.
    static void PushEvent_Level_Progress(int check_point_index, int level);
    // Takes the action and result as LEVEL_STATUS values. The LEVEL_TRACK values follow from them
    // through the Get functions below and need no arguments of their own.
    static void PushEvent_Level(const std::string& campaign, int level, int itemID, int position, float duration,
                                int crashCount, Analytics::Feature_LEVEL_STATUS::ACTION_NAME action_name,
                                Analytics::Feature_LEVEL_STATUS::RESULT result, const std::string& mode, int speed);
    static void PushEvent_Knockout(Analytics::Feature_KNOCKOUT_MODE::ACTION_NAME action,
                                   Analytics::Feature_KNOCKOUT_MODE::RESULT result, int position, int crash);
    static void PushEvent_ChestReward(const std::string& value, bool free);
    static void PushEvent_UnlockDecal(bool shop, int bikeID, int decalID, int cost);
    static void PushEvent_ShopRecom(const std::string& coin, const std::string& cost);
    static void PushEvent_PopupRecom(const std::string& playerPR, const std::string& mapPR,
                                     Analytics::Feature_POPUP_RECOMMEND::ACTION_TYPE action,
                                     Analytics::Feature_POPUP_RECOMMEND::POPUP_TYPE popup,
                                     Analytics::Feature_POPUP_RECOMMEND::ACTION_NAME name);
    static void PushEvent_UpgradeMoto(const std::string& typeUpgrade, int levelUpgrade);
    static void PushUserProperty_Level(int value);
    static void PushUserProperty_Internet(bool reachable);
    static void PushUserDefaults();
    static void PushUserPropertiesDevice();
    static void PushEvent(const std::string& name);
    static void PushEvent_EntryClick(const std::string& position);
    static void LogEventML(Analytics::ML_EVENT_TYPE eventType);

    // The level_status values and their level_track counterparts.
    static Analytics::Feature_LEVEL_TRACK::ACTION_NAME GetLevelTrackActionName(
        Analytics::Feature_LEVEL_STATUS::ACTION_NAME action);
    // Takes the same action as GetLevelTrackActionName: one LEVEL_STATUS action yields both a name
    // and a type.
    static Analytics::Feature_LEVEL_TRACK::ACTION_TYPE GetLevelTrackActionType(
        Analytics::Feature_LEVEL_STATUS::ACTION_NAME action);
    static Analytics::Feature_LEVEL_TRACK::RESULT GetLevelTrackResultType(Analytics::Feature_LEVEL_STATUS::RESULT result);
    // Maps the CASH type, as PushEvent_Cash takes it, to a SOFT_CURRENCY action name.
    static Analytics::Feature_SOFT_CURRENCY::ACTION_NAME GetSoftCurrencyName(Analytics::Feature_CASH::TYPE type);
    // The sum of the selected bike's four upgrade levels.
    static int GetUpgradeLevel();
};
