// The bounded history of calls that the not-yet-built screens and services keep.
#include "foundation/CallHistory.h"
#include "services/RodezeData.h"

#include <gtest/gtest.h>

namespace {

TEST(CallHistory, KeepsTheLastCallsInOrderAndDropsTheOldest) {
    CallHistory h;
    EXPECT_TRUE(h.empty());
    // Pushing 44 entries more than the limit drops "call 0" to "call 43", so the front is "call
    // 44" and the last index is LIMIT + 43.
    for (std::size_t i = 0; i < CallHistory::LIMIT + 44; ++i) h.push_back("call " + std::to_string(i));
    ASSERT_EQ(h.size(), CallHistory::LIMIT);
    EXPECT_EQ(h.front(), "call 44");
    EXPECT_EQ(h.back(), "call " + std::to_string(CallHistory::LIMIT + 43));
    EXPECT_EQ(h[1], "call 45");
    h.clear();
    EXPECT_TRUE(h.empty());
    h.push_back("a");
    h.push_back("b");
    EXPECT_EQ(h, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(h == (std::vector<std::string>{"a"}));
    EXPECT_FALSE(h == (std::vector<std::string>{"b", "a"}));
}

TEST(CallHistory, ARecorderStaysBoundedOverALongRun) {
    // The request history is shared by the whole program, so it is emptied before the run, and
    // again afterwards to leave nothing for other tests.
    RodezeData::requests().clear();
    for (int i = 0; i < 5000; ++i) RodezeData::TrackSession(1);
    EXPECT_EQ(RodezeData::requests().size(), CallHistory::LIMIT);
    RodezeData::requests().clear();
}

}  // namespace
