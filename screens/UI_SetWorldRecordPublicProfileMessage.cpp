/*
 * Runs a notice that exists in two kinds and can be silenced for a day. Show opens the screen and
 * records the kind in _index; when the screen closes, OnClose uses that index to choose which
 * option slot receives today's day of the month. The help button opens a page whose address comes
 * from the platform settings.
 */
#include "screens/UI_SetWorldRecordPublicProfileMessage.h"

#include "data/GameSetting.h"
#include "engine/core/Debug.h"
#include "engine/time/Clock.h"
#include "engine/ui/Selectable.h"
#include "platform/settings/Settings.h"
#include "platform/url/Url.h"

#include <chrono>

// The kind is checked before the screen is created, so a bad index leaves nothing open. The result
// is null then, and also when UI::Show yields no screen.
UI_SetWorldRecordPublicProfileMessage* UI_SetWorldRecordPublicProfileMessage::Show(int index) {
    if (index != 0 && index != 1) {
        engine::Debug::LogErrorFormat("[UI_SetWorldRecordPublicProfileMessage] error: no notice of kind {}; nothing opens.", index);
        return nullptr;
    }
    auto* screen = UI::Show<UI_SetWorldRecordPublicProfileMessage>();
    if (screen) screen->_index = index;
    return screen;
}

void UI_SetWorldRecordPublicProfileMessage::OnClose() {
    UI_BasicMonitor::OnClose();
    engine::Toggle* toggle = UI_doNotShowThisMessageAgainForDay.get();
    // _index is a public field, so its range is checked again here before it indexes the options.
    if (!toggle || !toggle->isOn() || _index < 0 || _index > 1) return;
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, engine::Clock::TicksPerSecond>>;
    // The clock's ticks are shifted to the Unix epoch so that the calendar types can split them.
    // Only the day number is stored: on 17 March the slot gets 17, without month or year.
    const std::chrono::sys_time<Ticks> now{Ticks{engine::Clock::NowTicks() - engine::Clock::UnixEpochTicks}};
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(now)};
    GameSetting::instance()->setWorldRecordPublicProfileMessages[static_cast<std::size_t>(_index)] =
        static_cast<int>(static_cast<unsigned>(date.day()));
}

void UI_SetWorldRecordPublicProfileMessage::UI_OnHelpClick() {
    const std::string url = platform::Settings::GetString(HELP_URL_SETTING);
    if (url.empty()) {
        engine::Debug::Log("[UI_SetWorldRecordPublicProfileMessage] no help page is set; nothing opens.");
        return;
    }
    platform::Url::Open(url);
}
