#pragma once
// A saved counter that recharges one unit per period of real time up to maxCharge and, when
// dayMaxTry is not -1, grants that many tries per calendar day (the helmet counter).
#include "data/intItemData.h"
#include "foundation/TimeCount.h"

#include <algorithm>
#include <cstdint>
#include <string>

class TimeItemData : public intItemData {
public:
    TimeItemData();
    TimeItemData(std::string key, std::int32_t defaultValue, std::int32_t max, std::int32_t chargeTime,
                 std::int32_t maxCharge, std::int32_t dayMaxTry = -1);

    std::int32_t dayMaxTry = -1;  // tries per day; -1 = no daily tries
    std::int32_t chargeTime = 0;  // seconds per recharged unit
    std::int32_t maxCharge = 0;   // time recharges up to this value

    std::int32_t dayTry() const { return _dayTry; }
    void dayTry(std::int32_t v);
    bool isDayTry() const { return dayMaxTry == -1 || _dayTry > 0; }
    // Day of the month (1-31) of the last daily refill; -1 = none.
    std::int32_t day() const { return _day; }
    // Time left in the current period: "MM:SS", with "HH:" in front when the hours are above 0.
    std::string viewTime() const;
    const TimeToCount& timeToCount() const { return _timeToCount; }

    // Also reads "dayMaxTry", "chargeTime" and "maxCharge".
    void Deserialize(const nlohmann::json& json) override;
    void Initialize() override;
    void Load() override;
    void Save() override;
    void UpdateDayTry();
    // Adds the periods completed since the last update; true while charging goes on.
    bool UpdateCharge();
    void StopCharge();
    bool UpdateAll();

protected:
    void StoreKeys() override;
    // Recharging may carry the value past max, up to maxCharge.
    std::int32_t upperBound() const override { return max == -1 ? -1 : std::max(max, maxCharge); }

    std::int32_t _dayTry = 0;
    std::int32_t _day = -1;
    TimeToCount _timeToCount;
};
