#pragma once
// Reminds the player to come back: one reminder posted each time the game goes to the background,
// every reminder cancelled when it returns. The permission is asked once per installation.
//
// The stored fire time ("::::%%%:::") is written once, at the first start (then plus 23 hours).
// Its time of day is the reminder's: each trip to the background posts the reminder at the next
// future occurrence of that time, so a reminder never fires the moment the player leaves.
#include "engine/core/Component.h"
#include "engine/time/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class NotificationPermissionRequest;
}

class NotificationController : public engine::Behaviour {
public:
    struct NotificationContent {
        std::string title;
        std::string body;
    };

    static constexpr const char* DATE_KEY = "::::%%%:::";
    static constexpr const char* REQUEST_KEY = "isRequestNotification";

    std::string Channel_Id = "channel_id";
    std::vector<NotificationContent> contents{
        {"It's time to RACE! \xF0\x9F\x8F\x81 ",
         "\xE2\x80\x9CNew tournament unlocked! Let's show them who's the champion! \xF0\x9F\x94\xA5\xE2\x80\x9D"}};
    bool isRequestNotification = false;
    static inline std::int64_t dateToPop = 0;  // local ticks

    // The scene's controller, made once and kept across scene loads.
    static void AddToScene();

    void ScheduleDailyTime();
    void PushNotification(const std::string& title, const std::string& text, std::int64_t timePushTicks);
    void TestNoti();
    void ScheduleDayNotification(const std::vector<int>& contentIds, int day);
    engine::Routine RequestNotificationPermission();

    // The first occurrence of `stored`'s time of day that lies after `now` (both local ticks), or
    // `stored` itself while it is still ahead.
    static std::int64_t NextFireTime(std::int64_t stored, std::int64_t now);
    // "MM/dd/yyyy HH:mm:ss" of local ticks.
    static std::string DateText(std::int64_t ticks);

    void Start() override;
    void OnApplicationPause(bool paused) override;
};
