#include "data/BugFix.h"

#include "data/GameSetting.h"
#include "data/VorPlayerPrefs.h"

#include <string>
#include <vector>

void BugFix::_160502_ModifyDataByGuestUserNameToDataByGuestID() {
    GameSetting* options = GameSetting::instance();
    if (options->bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID) return;

    std::vector<Vor::PlayerPrefs::Entry> entries = Vor::PlayerPrefs::Entries();
    for (auto& entry : entries)
        if (entry.key.starts_with(GUEST_PREFIX)) entry.key = "[" + entry.key.substr(GUEST_PREFIX.size());
    // The first entry of a key wins, so a guest key met before its current form replaces it.
    Vor::PlayerPrefs::ReplaceEntries(entries);
    Vor::PlayerPrefs::Save();

    // Reaches the file with the options' next save; until then a restart runs this again, which
    // then finds nothing to move.
    options->bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID = true;
}
