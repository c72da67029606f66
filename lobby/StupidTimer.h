#pragma once
// A label counting the hours and minutes left until local midnight, refreshed once a second.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}

class StupidTimer : public engine::Behaviour {
public:
    // One more than the minutes of a day: at 23:59 the label still shows two minutes.
    static constexpr int TOTAL_MINUTES_A_DAY = 1441;

    engine::Ref<engine::Text> timeText;
    float time = 0;

    // "{hours}H {minutes:D2}M" for a local time of day.
    static std::string Format(int hour, int minute);

    void Update() override;
};
