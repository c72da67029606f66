/*
 * Schedules a local notification from the first entry of contents when the app is paused, and
 * clears scheduled and displayed ones on resume. Start must run first: it fills the shared static
 * dateToPop from the preferences, registers the channel that a notification names and asks for
 * permission. ScheduleDailyTime then moves that time past the present with NextFireTime and hands
 * the result to PushNotification. dateToPop itself is not moved, so the time of day does not
 * drift.
 */
#include "services/NotificationController.h"

#include "data/TournamentGameData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/time/Clock.h"
#include "foundation/SceneObjectTool.h"
#include "platform/notifications/Notifications.h"
#include "platform/prefs/PlayerPrefs.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>

namespace {

constexpr std::int64_t TICKS_PER_HOUR = engine::Clock::TicksPerSecond * 3600;
constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

// Succeeds only when the whole text is one decimal number, so "12x" or an overflowing number
// fails. The range check keeps the year printed by DateText within four digits and the subtraction
// in NextFireTime from overflowing. ticks may already be overwritten when this returns false, so
// the caller must set it again, as Start does.
bool ReadStoredDate(const std::string& text, std::int64_t& ticks) {
    std::int64_t binary = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), binary);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    ticks = TournamentGameData::FromBinary(binary);
    return ticks >= 0 && ticks <= MAX_TICKS;
}

}  // namespace

void NotificationController::AddToScene() {
    // The lookup goes by object name, so this string and the one passed to Create must stay the
    // same.
    if (SceneObjectTool::Find("NotificationController")) return;
    engine::GameObject::Create("NotificationController")->AddComponent<NotificationController>();
}

void NotificationController::Start() {
    const std::string stored = platform::PlayerPrefs::GetString(DATE_KEY, "");
    if (!ReadStoredDate(stored, dateToPop)) {
        if (!stored.empty()) engine::Debug::LogWarning("[NotificationController] the stored reminder time does not read; it is set again.");
        dateToPop = engine::Clock::NowTicks() + 23 * TICKS_PER_HOUR;
        platform::PlayerPrefs::SetString(DATE_KEY, std::to_string(TournamentGameData::ToBinary(dateToPop)));
    }
    engine::Debug::Log("Time To Noti " + DateText(dateToPop));

    auto& service = platform::Notifications::Instance();
    service.RegisterChannelGroup({"Main", "Main notifications"});
    service.RegisterChannel({Channel_Id, "Default Channel", "Generic notifications", "Main", 3});

    isRequestNotification = platform::PlayerPrefs::GetInt(REQUEST_KEY, 0) == 1;
    if (!isRequestNotification) {
        // Set before the coroutine starts, so a run that ends while the request is still pending
        // does not ask again at the next start.
        isRequestNotification = true;
        platform::PlayerPrefs::SetInt(REQUEST_KEY, 1);
        StartCoroutine(RequestNotificationPermission());
    }
    SceneObjectTool::KeepAcrossScenes(gameObject());
}

engine::Routine NotificationController::RequestNotificationPermission() {
    std::shared_ptr<platform::NotificationPermissionRequest> request = platform::Notifications::Instance().RequestPermission();
    while (request && request->status() == platform::NotificationPermission::Pending) co_await engine::WaitForNextFrame();
}

void NotificationController::OnApplicationPause(bool paused) {
    engine::Debug::Log(std::string("Pause ") + (paused ? "True" : "False"));
    auto& service = platform::Notifications::Instance();
    if (paused) {
        ScheduleDailyTime();
    } else {
        service.CancelAllDisplayedNotifications();
        service.CancelAllScheduledNotifications();
    }
}

std::int64_t NotificationController::NextFireTime(std::int64_t stored, std::int64_t now) {
    if (stored > now) return stored;
    const std::int64_t day = engine::Clock::TicksPerDay;
    // The + 1 puts the result after now even on an exact match: stored on day 10 at 18:00 and now
    // on day 12 at 18:00 gives 2 + 1 = 3 days, so day 13 at 18:00. With now at 17:00 the division
    // gives 1, and the result is day 12 at 18:00.
    const std::int64_t days = (now - stored) / day + 1;
    return stored + days * day;
}

void NotificationController::ScheduleDailyTime() {
    if (contents.empty()) return;
    PushNotification(contents[0].title, contents[0].body, NextFireTime(dateToPop, engine::Clock::NowTicks()));
}

void NotificationController::PushNotification(const std::string& title, const std::string& text, std::int64_t timePushTicks) {
    platform::Notifications::Instance().SendNotification({title, text, timePushTicks, Channel_Id});
}

void NotificationController::TestNoti() {
    if (contents.empty()) return;
    // A resume within these 30 seconds cancels this one too, since OnApplicationPause clears
    // scheduled notifications.
    PushNotification(contents[0].title, contents[0].body, engine::Clock::NowTicks() + 30 * engine::Clock::TicksPerSecond);
}

void NotificationController::ScheduleDayNotification(const std::vector<int>&, int) {}

std::string NotificationController::DateText(std::int64_t ticks) {
    const std::int64_t dayCount = ticks / engine::Clock::TicksPerDay;
    // Whole seconds since midnight; 3661 prints as 01:01:01.
    const std::int64_t inDay = (ticks % engine::Clock::TicksPerDay) / engine::Clock::TicksPerSecond;
    // Day 0 of the ticks is 0001-01-01, 719162 days before 1970-01-01.
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{dayCount - 719162}}};
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), static_cast<int>(date.year()), inDay / 3600, (inDay / 60) % 60,
                       inDay % 60);
}
