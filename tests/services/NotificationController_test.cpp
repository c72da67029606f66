// The come-back reminder: the stored fire time, the reminder posted on the way to the background at
// the next future occurrence of its time of day, cancelled on return, the permission asked once.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "platform/notifications/Notifications.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/NotificationController.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::Clock;
// Clock ticks are the unit of the stored date, the fire times and the world's clock, so times of
// day are built from these two: 9 * HOUR + 5 * MINUTE is 09:05.
constexpr std::int64_t HOUR = Clock::TicksPerSecond * 3600;
constexpr std::int64_t MINUTE = Clock::TicksPerSecond * 60;
// 1 March 2027, 00:00 UTC; the local zone is UTC+2.
constexpr std::int64_t MIDNIGHT_UTC = Clock::UnixEpochTicks + 1'803'859'200LL * Clock::TicksPerSecond;
// Added to UTC to get local time. SetUp gives the same offset to the world's clock, and AtLocal
// subtracts it again, so the two must stay equal.
constexpr std::int64_t OFFSET = 2 * HOUR;

// The world's clock moves on by a few frames while a controller starts.
void ExpectAbout(std::int64_t got, std::int64_t want, const std::string& what = {}) {
    // One second either way is accepted, which covers the frames run by Start but still tells
    // apart times that differ by a minute.
    EXPECT_NEAR(static_cast<double>(got), static_cast<double>(want), static_cast<double>(Clock::TicksPerSecond)) << what;
}

// Counts the permission requests and passes each one on to the desktop implementation, so the
// controller still gets a real answer.
class CountingNotifications : public platform::DesktopNotifications {
public:
    explicit CountingNotifications(Options o) : DesktopNotifications(std::move(o)) {}
    std::shared_ptr<platform::NotificationPermissionRequest> RequestPermission() override {
        ++permissionRequests;
        return DesktopNotifications::RequestPermission();
    }
    int permissionRequests = 0;
};

// Plays the life of an installation against a clock the test sets by hand. Start stands for a
// launch of the game, NotifyPause(true) for leaving it and NotifyPause(false) for coming back,
// while the stored preferences carry over from one Start to the next. Expectations are read from
// the service, which the controller reaches through the Notifications instance.
class Reminder : public ::testing::Test {
protected:
    void SetUp() override {
        // The offset and the time are in place before any controller starts, because the first
        // start derives the stored date from the local time, here 10:00 on day 0.
        world.clock().SetOffset(OFFSET);
        AtLocal(0, 10 * HOUR);
        // A fresh installation.
        platform::PlayerPrefs::DeleteKey(NotificationController::DATE_KEY);
        platform::PlayerPrefs::DeleteKey(NotificationController::REQUEST_KEY);
        platform::DesktopNotifications::Options options;
        options.folder = world.dataDir();
        // Without the watcher thread nothing is shown until a test calls Poll, so the result does
        // not depend on real time.
        options.watcherThread = false;
        // A shown reminder only leaves its title in the list, where its length tells how often
        // something was shown.
        options.show = [this](const platform::LocalNotification& n) { shown.push_back(n.title); };
        service = std::make_shared<CountingNotifications>(options);
        platform::Notifications::SetInstance(service);
    }
    void TearDown() override {
        // The paused state belongs to the application and not to the fixture. A test that stops at
        // a failed ASSERT while paused would hand it to the next one, so it is undone while the
        // service is still installed.
        if (engine::Application::isPaused()) engine::Application::NotifyPause(false);
        platform::Notifications::SetInstance(nullptr);
    }
    // Sets the clock to local `day` days after 1 March 2027 at `time` past midnight.
    void AtLocal(int day, std::int64_t time) { world.clock().Set(MIDNIGHT_UTC - OFFSET + day * Clock::TicksPerDay + time); }
    // Gives local wall-clock ticks, without subtracting OFFSET as AtLocal does. The stored date
    // and the fire times are local: day 1 at 09:00 is compared as 09:00, although the UTC clock
    // then reads 07:00.
    std::int64_t Local(int day, std::int64_t time) const { return MIDNIGHT_UTC + day * Clock::TicksPerDay + time; }
    NotificationController* Start() {
        // The previous controller goes first, so that only one reacts to a pause. The preferences
        // stay, which makes a second call a later launch and not a new installation.
        if (controller) engine::Object::DestroyImmediate(controller->gameObject());
        controller = engine::GameObject::Create("NotificationController")->AddComponent<NotificationController>();
        // The frames let the new component start before the test looks at what it stored.
        world.Step(3);
        return controller;
    }

    engine::testing::TestWorld world;
    std::shared_ptr<CountingNotifications> service;
    NotificationController* controller = nullptr;
    std::vector<std::string> shown;
};

TEST_F(Reminder, FirstStartStoresTomorrowAndLeavingPostsItThenReturningCancels) {
    Start();
    ExpectAbout(NotificationController::dateToPop, Local(1, 9 * HOUR));
    EXPECT_FALSE(platform::PlayerPrefs::GetString(NotificationController::DATE_KEY).empty());
    ASSERT_EQ(service->channels().size(), 1u);
    EXPECT_EQ(service->channels()[0].id, "channel_id");
    EXPECT_EQ(service->channels()[0].group, "Main");

    AtLocal(0, 10 * HOUR + 5 * MINUTE);
    engine::Application::NotifyPause(true);
    // ASSERT rather than EXPECT, because the lines below index the first element.
    ASSERT_EQ(service->scheduled().size(), 1u);
    ExpectAbout(service->scheduled()[0].fireTimeTicks, Local(1, 9 * HOUR));
    // The trailing space belongs to the expected title.
    EXPECT_EQ(service->scheduled()[0].title, "It's time to RACE! \xF0\x9F\x8F\x81 ");
    EXPECT_EQ(service->scheduled()[0].channel, "channel_id");

    AtLocal(0, 10 * HOUR + 6 * MINUTE);
    engine::Application::NotifyPause(false);
    EXPECT_TRUE(service->scheduled().empty());
}

TEST_F(Reminder, LaterTripsPostTheNextFutureOccurrenceOfTheStoredTime) {
    Start();
    // Taken after the first start, this is day 1 at 09:00 in stored form. The rows below compare
    // against it to show that only the time of day is carried forward.
    const std::string stored = platform::PlayerPrefs::GetString(NotificationController::DATE_KEY);
    struct Case {
        int day;
        std::int64_t leaveAt;
        std::int64_t wantFire;
    };
    const Case cases[] = {
        {2, 12 * HOUR, Local(3, 9 * HOUR)},            // third day, after the time: the next morning
        {2, 8 * HOUR, Local(2, 9 * HOUR)},             // third day, before it: the same morning
        {2, 9 * HOUR, Local(3, 9 * HOUR)},             // exactly at it: not at once
        {40, 23 * HOUR + 59 * MINUTE, Local(41, 9 * HOUR)},
    };
    for (const Case& c : cases) {
        // Each row sets the clock outright, so the rows do not build on one another. On day 40 at
        // 23:59 the stored date is 39 days old and today's 09:00 has passed, which leaves day 41
        // at 09:00.
        AtLocal(c.day, c.leaveAt);
        Start();  // a later start reads the stored time and writes nothing
        EXPECT_EQ(platform::PlayerPrefs::GetString(NotificationController::DATE_KEY), stored);
        engine::Application::NotifyPause(true);
        ASSERT_EQ(service->scheduled().size(), 1u) << c.day;
        ExpectAbout(service->scheduled()[0].fireTimeTicks, c.wantFire, std::to_string(c.day));
        // Returning cancels the reminder, so the next row again finds exactly one.
        engine::Application::NotifyPause(false);
    }
}

TEST_F(Reminder, TheDesktopShowsADueReminderOnlyWhileMinimised) {
    Start();
    engine::Application::NotifyPause(true);
    // An hour before the fire time of day 1 at 09:00, a poll must show nothing. The second poll
    // comes a minute after it.
    AtLocal(1, 8 * HOUR);
    service->Poll();
    EXPECT_TRUE(shown.empty());
    AtLocal(1, 9 * HOUR + MINUTE);
    service->Poll();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(service->displayed().size(), 1u);
    engine::Application::NotifyPause(false);
    EXPECT_TRUE(service->displayed().empty());
    // The reminder has been shown and the player is back, so a further poll must not show it a
    // second time.
    service->Poll();
    EXPECT_EQ(shown.size(), 1u);
    std::ifstream schedule(service->filePath());
    EXPECT_TRUE(schedule.good());
}

TEST_F(Reminder, ThePermissionIsAskedOncePerInstallation) {
    Start();
    EXPECT_EQ(service->permissionRequests, 1);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(NotificationController::REQUEST_KEY), 1);
    Start();
    EXPECT_EQ(service->permissionRequests, 1);
    // Removing the stored mark is what a new installation looks like to the controller, so the
    // next start asks again.
    platform::PlayerPrefs::DeleteKey(NotificationController::REQUEST_KEY);
    Start();
    EXPECT_EQ(service->permissionRequests, 2);
}

TEST_F(Reminder, AnUnreadableStoredTimeIsSetAgain) {
    // In turn: no number at all, a number with a trailing letter, a negative count, and the
    // largest 64-bit value, which parses but is no usable date. Each must be replaced both in
    // memory and in the preferences, as on a first start.
    for (const char* bad : {"soon", "12x", "-1", "9223372036854775807"}) {
        platform::PlayerPrefs::SetString(NotificationController::DATE_KEY, bad);
        Start();
        ExpectAbout(NotificationController::dateToPop, Local(1, 9 * HOUR), bad);
        EXPECT_NE(platform::PlayerPrefs::GetString(NotificationController::DATE_KEY), bad);
    }
}

TEST(NotificationDateText, ReadsAsMonthDayYearAndTime) {
    // The ticks are formatted as they stand, with no zone offset added: 9 h, 5 min and 7 s past
    // midnight read as 09:05:07, with each part padded to two digits.
    EXPECT_EQ(NotificationController::DateText(MIDNIGHT_UTC + 9 * HOUR + 5 * MINUTE + 7 * Clock::TicksPerSecond),
              "03/01/2027 09:05:07");
}

}  // namespace
