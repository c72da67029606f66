// The lap-time value kept by the best-lap tables.
#include "race/ResultBoard.h"

#include <gtest/gtest.h>

namespace {

TEST(LapTime, TextRoundsToTheMillisecondAndShowsHoursOnlyWhenThere) {
    // Rounding has to come before the split into minutes and seconds: 59.9996 becomes 60.000 and
    // carries over to 01:00.000, not 00:60.000. 3725.5 is one hour, two minutes and 5.5 seconds,
    // so the hours appear.
    const std::pair<float, const char*> cases[] = {{83.4567f, "01:23.457"}, {3725.5f, "01:02:05.500"},
                                                   {59.9996f, "01:00.000"}, {0.0f, "00:00.000"},
                                                   {61.25f, "01:01.250"}};
    for (const auto& [t, text] : cases) EXPECT_EQ(ResultBoard::LapTime::ToString(t), text) << t;
}

TEST(LapTime, SetCopyAndReset) {
    ResultBoard::LapTime lap;
    EXPECT_EQ(lap.sTime, "00:00.000");
    EXPECT_FALSE(lap.record);
    // Setting the time also updates the text and marks the lap as a record, and Reset() undoes all
    // three.
    lap.time(61.25f);
    EXPECT_EQ(lap.sTime, "01:01.250");
    EXPECT_TRUE(lap.record);
    ResultBoard::LapTime other;
    other.Copy(lap);
    EXPECT_FLOAT_EQ(other.time(), 61.25f);
    EXPECT_EQ(other.sTime, "01:01.250");
    EXPECT_TRUE(other.record);
    lap.Reset();
    EXPECT_EQ(lap.time(), 0);
    EXPECT_FALSE(lap.record);
    EXPECT_EQ(lap.sTime, "00:00.000");
}

}  // namespace
