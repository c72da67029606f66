#pragma once
// The notice about the world record's public profile, of an earlier lobby; nothing shows it. When
// its "do not show again today" toggle is on at closing, today's day of the month is kept in the
// options for the notice's kind (0 or 1).
#include "screens/UI.h"

namespace engine {
class Toggle;
}

class UI_SetWorldRecordPublicProfileMessage : public UI_BasicMonitor {
public:
    // The help page (the setting "help.url"; empty: nothing opens).
    static constexpr const char* HELP_URL_SETTING = "help.url";

    engine::Ref<engine::Toggle> UI_doNotShowThisMessageAgainForDay;
    int _index = 0;

    // Only the notice's two kinds, 0 and 1, open it; any other is logged and opens nothing.
    static UI_SetWorldRecordPublicProfileMessage* Show(int index);

    void OnBack() override { Close(); }
    void OnClose() override;
    void UI_OnHelpClick();
};
