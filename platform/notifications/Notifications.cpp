/*
 * Keeps channels and notifications in one mutex-guarded State and writes them out as JSON when the
 * schedule or a channel changes. A notification starts in the scheduled list; Poll moves it to the
 * displayed list once its fire time has come and the application is paused, then shows it. A
 * watcher thread calls Poll about once a second unless the options turn it off. Showing uses the
 * callback from the options if there is one, else libnotify, else a log line.
 */
#include "platform/notifications/Notifications.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/time/Clock.h"
#include "platform/ServiceSlot.h"
#include "platform/library/SharedLibrary.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/settings/Settings.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef MOTORACE_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace platform {

namespace {

ServiceSlot<Notifications>& Slot() {
    static ServiceSlot<Notifications> slot([] { return std::make_shared<DesktopNotifications>(); });
    return slot;
}

#ifdef MOTORACE_HAVE_LIBNOTIFY
// libnotify, opened and started on the first reminder that falls due; null when it cannot be had.
struct Notify {
    gboolean (*init)(const char*) = nullptr;
    NotifyNotification* (*create)(const char*, const char*, const char*) = nullptr;
    gboolean (*show)(NotifyNotification*, GError**) = nullptr;
    void (*unref)(gpointer) = nullptr;
};

// Both statics are set once, so a failed open or a missing function is not tried again and later
// calls return null at once. The library must be initialised before the table, whose lambda reads
// it, and it stays open so that the stored pointers remain valid.
const Notify* NotifyLibrary() {
    static const std::unique_ptr<SharedLibrary> library = SharedLibrary::Open("libnotify.so.4");
    static const Notify* api = []() -> const Notify* {
        if (!library) return nullptr;
        static Notify n;
        n.init = library->Function<gboolean(const char*)>("notify_init");
        n.create = library->Function<NotifyNotification*(const char*, const char*, const char*)>("notify_notification_new");
        n.show = library->Function<gboolean(NotifyNotification*, GError**)>("notify_notification_show");
        // This function belongs to GObject, not to libnotify itself; dlsym finds it because it
        // also searches the libraries that the opened one depends on.
        n.unref = library->Function<void(gpointer)>("g_object_unref");
        // notify_init runs last in the chain, so it is called only when all four pointers were
        // found. The other functions need it to have succeeded.
        if (!n.init || !n.create || !n.show || !n.unref || !n.init(engine::Application::productName().c_str())) return nullptr;
        return &n;
    }();
    return api;
}
#endif

// Falls through to the log line when the library is absent, the notification cannot be created or
// showing it fails, so a due notification leaves a trace in each case.
void ShowOnDesktop(const LocalNotification& n) {
#ifdef MOTORACE_HAVE_LIBNOTIFY
    if (const Notify* api = NotifyLibrary()) {
        NotifyNotification* note = api->create(n.title.c_str(), n.text.c_str(), nullptr);
        const bool shown = note && api->show(note, nullptr);
        // The reference from create is ours and is dropped whether or not the notification was
        // shown.
        if (note) api->unref(note);
        if (shown) return;
    }
#endif
    engine::Debug::Log("[Notifications] due: " + n.title + " " + n.text);
}

// The answer is fixed at construction but held back for one call: a request built with Denied
// returns Pending, then Denied from the second call on. Callers must therefore poll status more
// than once.
class AnsweredRequest : public NotificationPermissionRequest {
public:
    explicit AnsweredRequest(NotificationPermission answer) : _answer(answer) {}
    // Pending on the first look, as a request that the player answers later.
    NotificationPermission status() override {
        if (!_asked) {
            _asked = true;
            return NotificationPermission::Pending;
        }
        return _answer;
    }

private:
    NotificationPermission _answer;
    bool _asked = false;
};

}  // namespace

Notifications& Notifications::Instance() { return Slot().Get(); }

void Notifications::SetInstance(std::shared_ptr<Notifications> service) { Slot().Set(std::move(service)); }

// The mutex guards the lists, the id counter and the stop flag. The options are set before the
// watcher starts and are not changed afterwards, so Path reads them without the lock.
struct DesktopNotifications::State {
    Options options;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    int nextId = 1;
    std::vector<NotificationChannelGroup> groups;
    std::vector<NotificationChannel> channels;
    // Each entry pairs the id returned by SendNotification with its notification, and the pair
    // moves unchanged to the displayed list.
    std::vector<std::pair<int, LocalNotification>> scheduled;
    std::vector<std::pair<int, LocalNotification>> displayed;
    std::thread watcher;

    std::string Path() const {
        return (options.folder.empty() ? engine::Application::persistentDataPath() : options.folder) + "/" + FILE_NAME;
    }

    // Called with the lock held.
    void Write() const {
        // Builds the whole document anew each time, so a removed entry disappears from the file
        // simply by being absent from its list. The displayed list is not saved.
        nlohmann::ordered_json j;
        j["groups"] = nlohmann::ordered_json::array();
        for (const auto& g : groups) j["groups"].push_back({{"id", g.id}, {"name", g.name}});
        j["channels"] = nlohmann::ordered_json::array();
        for (const auto& c : channels)
            j["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description},
                                     {"group", c.group}, {"importance", c.importance}});
        j["scheduled"] = nlohmann::ordered_json::array();
        for (const auto& [id, n] : scheduled)
            j["scheduled"].push_back({{"id", id}, {"title", n.title}, {"text", n.text}, {"channel", n.channel},
                                      {"fireTimeTicks", n.fireTimeTicks}});
        // The replace handler turns invalid UTF-8 in a title or text into a replacement character;
        // the default handler would throw from dump. A failed write is only logged, and the lists
        // in memory stay as they are.
        if (!AtomicFile::Write(Path(), j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), nullptr))
            engine::Debug::LogWarning("[Notifications] cannot write the schedule " + Path());
    }
};

DesktopNotifications::DesktopNotifications() : DesktopNotifications(Options{}) {}

DesktopNotifications::DesktopNotifications(Options options) : _state(std::make_shared<State>()) {
    _state->options = std::move(options);
    if (!_state->options.watcherThread) return;
    // The thread holds only a weak reference between rounds, so it does not by itself keep the
    // State alive.
    std::weak_ptr<State> weak = _state;
    _state->watcher = std::thread([this, weak] {
        for (;;) {
            {
                auto s = weak.lock();
                if (!s) return;
                // The lock is declared after the strong reference and so is released before it,
                // which keeps the mutex alive until it is unlocked.
                std::unique_lock lock(s->mutex);
                // Waits up to a second but returns true as soon as stop is set, which ends the
                // thread. The predicate also covers a stop set before the wait began, and spurious
                // wake-ups.
                if (s->wake.wait_for(lock, std::chrono::seconds(1), [&] { return s->stop; })) return;
            }
            // Must run outside the block above, because Poll locks the same mutex.
            Poll();
        }
    });
}

DesktopNotifications::~DesktopNotifications() {
    {
        std::lock_guard lock(_state->mutex);
        // Set under the mutex so that the watcher cannot miss it between testing the flag and
        // going to sleep.
        _state->stop = true;
    }
    _state->wake.notify_all();
    // The watcher uses this object through Poll, so it has to finish before destruction goes on.
    // Without a watcher thread there is nothing to join.
    if (_state->watcher.joinable()) _state->watcher.join();
}

void DesktopNotifications::RegisterChannelGroup(const NotificationChannelGroup& group) {
    std::lock_guard lock(_state->mutex);
    for (auto& g : _state->groups)
        if (g.id == group.id) {
            g = group;
            return;
        }
    _state->groups.push_back(group);
}

// Channels are unique by id: registering a known id replaces its entry in place and keeps its
// position, while a new id goes to the end.
void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    std::lock_guard lock(_state->mutex);
    for (auto& c : _state->channels)
        if (c.id == channel.id) {
            c = channel;
            _state->Write();
            return;
        }
    _state->channels.push_back(channel);
    _state->Write();
}

int DesktopNotifications::SendNotification(const LocalNotification& notification) {
    int id = 0;
    {
        std::lock_guard lock(_state->mutex);
        id = _state->nextId++;
        _state->scheduled.emplace_back(id, notification);
        _state->Write();
    }
    // Whole seconds since the epoch, with the fraction cut off: a time 25,000,000 ticks of 100 ns
    // after it gives 2. The ticks are local time, so the result is not a UTC timestamp.
    const auto unix = (notification.fireTimeTicks - engine::Clock::UnixEpochTicks) / engine::Clock::TicksPerSecond;
    engine::Debug::LogFormat("[Notifications] posted {} on \"{}\" for local time {} (unix seconds)", id,
                             notification.channel, unix);
    return id;
}

void DesktopNotifications::CancelAllDisplayedNotifications() {
    std::lock_guard lock(_state->mutex);
    engine::Debug::LogFormat("[Notifications] cancelled {} displayed", _state->displayed.size());
    _state->displayed.clear();
}

void DesktopNotifications::CancelAllScheduledNotifications() {
    std::lock_guard lock(_state->mutex);
    engine::Debug::LogFormat("[Notifications] cancelled {} scheduled", _state->scheduled.size());
    _state->scheduled.clear();
    _state->Write();
}

std::shared_ptr<NotificationPermissionRequest> DesktopNotifications::RequestPermission() {
    const std::string answer = Settings::GetString("notifications.permission", "allow");
    if (answer != "allow" && answer != "deny")
        engine::Debug::LogWarning("[Notifications] notifications.permission is neither \"allow\" nor \"deny\"; allowed.");
    engine::Debug::Log("[Notifications] permission requested");
    return std::make_shared<AnsweredRequest>(answer == "deny" ? NotificationPermission::Denied
                                                              : NotificationPermission::Allowed);
}

// While the application is not paused nothing is moved or shown. Entries whose time passes
// meanwhile stay scheduled and come out at the first Poll after it pauses.
void DesktopNotifications::Poll() {
    if (!engine::Application::isPaused()) return;
    const std::int64_t now = engine::Clock::NowTicks();
    std::vector<LocalNotification> due;
    {
        std::lock_guard lock(_state->mutex);
        for (auto it = _state->scheduled.begin(); it != _state->scheduled.end();) {
            // A time equal to now counts as due. With now at 100, entries for 90 and 100 move and
            // one for 101 stays.
            if (it->second.fireTimeTicks <= now) {
                due.push_back(it->second);
                _state->displayed.push_back(*it);
                // erase returns the next entry, so the iterator advances only in the other branch;
                // advancing here too would skip one.
                it = _state->scheduled.erase(it);
            } else {
                ++it;
            }
        }
        if (!due.empty()) _state->Write();
    }
    // Works on copies with the lock released, so a show callback can call back into this object
    // without deadlock and a slow desktop call does not hold up other threads.
    for (const auto& n : due) {
        if (_state->options.show) _state->options.show(n);
        else ShowOnDesktop(n);
    }
}

std::vector<LocalNotification> DesktopNotifications::scheduled() const {
    std::lock_guard lock(_state->mutex);
    std::vector<LocalNotification> out;
    for (const auto& [id, n] : _state->scheduled) out.push_back(n);
    return out;
}

std::vector<LocalNotification> DesktopNotifications::displayed() const {
    std::lock_guard lock(_state->mutex);
    std::vector<LocalNotification> out;
    for (const auto& [id, n] : _state->displayed) out.push_back(n);
    return out;
}

std::vector<NotificationChannel> DesktopNotifications::channels() const {
    std::lock_guard lock(_state->mutex);
    return _state->channels;
}

std::string DesktopNotifications::filePath() const { return _state->Path(); }

}  // namespace platform
