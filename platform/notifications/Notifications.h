#pragma once
// The phone's local-notification service, as the game sees it: channel groups and channels,
// notifications posted for a fire time on a channel, cancelling every displayed and every
// scheduled one, and a permission request whose status is polled.
//
// The desktop stand-in keeps the schedule in "notifications.json" in the data folder and logs each
// post and cancel. When a fire time passes while the window is minimised, it shows the notification
// on the desktop (through libnotify where the build has it; a log line otherwise). The permission
// answer is the setting "notifications.permission" ("allow" or "deny").
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct NotificationChannelGroup {
    std::string id;
    std::string name;
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    std::string group;
    int importance = 3;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::int64_t fireTimeTicks = 0;  // local date and time, 100 ns ticks since 0001-01-01
    std::string channel;
};

enum class NotificationPermission { Pending, Allowed, Denied };

class NotificationPermissionRequest {
public:
    virtual ~NotificationPermissionRequest() = default;
    virtual NotificationPermission status() = 0;
};

class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void RegisterChannelGroup(const NotificationChannelGroup& group) = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Returns the notification's id.
    virtual int SendNotification(const LocalNotification& notification) = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual std::shared_ptr<NotificationPermissionRequest> RequestPermission() = 0;

    static Notifications& Instance();
    static void SetInstance(std::shared_ptr<Notifications> service);
};

class DesktopNotifications : public Notifications {
public:
    static constexpr const char* FILE_NAME = "notifications.json";

    struct Options {
        std::string folder;            // empty: the app's data folder at each write
        bool watcherThread = true;     // false: tests call Poll themselves
        // Shows a notification that fell due; null: the desktop's (libnotify, else a log line).
        std::function<void(const LocalNotification&)> show;
    };

    DesktopNotifications();
    explicit DesktopNotifications(Options options);
    ~DesktopNotifications() override;

    void RegisterChannelGroup(const NotificationChannelGroup& group) override;
    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification) override;
    void CancelAllDisplayedNotifications() override;
    void CancelAllScheduledNotifications() override;
    std::shared_ptr<NotificationPermissionRequest> RequestPermission() override;

    // Shows what fell due while the window is minimised; the watcher thread calls it every second.
    void Poll();

    std::vector<LocalNotification> scheduled() const;
    std::vector<LocalNotification> displayed() const;
    std::vector<NotificationChannel> channels() const;
    std::string filePath() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace platform
