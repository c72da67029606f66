/*
 * Adds up frame time and, once a second has gathered, rewrites the label from the clock's time of
 * day.
 */
#include "lobby/StupidTimer.h"

#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

std::string StupidTimer::Format(int hour, int minute) {
    // 22:30 leaves 1441 - 1350 = 91, shown as 1H 31M.
    const int left = TOTAL_MINUTES_A_DAY - (60 * hour + minute);
    return fmt::format("{}H {:02}M", left / 60, left % 60);
}

void StupidTimer::Update() {
    time += engine::Time::deltaTime();
    if (time < 1) return;
    time = 0;
    // The second remainder brings a negative tick count into the day's range.
    const std::int64_t ofDay = ((engine::Clock::NowTicks() % engine::Clock::TicksPerDay) + engine::Clock::TicksPerDay) %
                               engine::Clock::TicksPerDay;
    const int minutes = static_cast<int>(ofDay / (engine::Clock::TicksPerSecond * 60));
    if (engine::Text* t = timeText.get()) t->text = Format(minutes / 60, minutes % 60);
}
