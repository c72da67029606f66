#pragma once
// One-time migrations of the save store, run at start-up between the options' load and the player
// state's load. Each is guarded by a flag among the options, so it runs once per installation.
#include <string_view>

class BugFix {
public:
    // The category the guest account's keys were stored under, before the account name went.
    static constexpr std::string_view GUEST_PREFIX = "[Guest.";

    // Moves every key that begins with "[Guest." to "[" + the rest of the key (so
    // "[Guest.GameData] coin" becomes "[GameData] coin"), keeping its value; on a clash the entry
    // met first in the store wins. The store file is written at once.
    static void _160502_ModifyDataByGuestUserNameToDataByGuestID();
    // Reserved for a second migration; does nothing.
    static void _160502_ModifyDataByUserNameToDataByID() {}
};
