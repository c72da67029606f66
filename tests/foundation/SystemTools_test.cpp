#include "foundation/EnvironmentTool.h"
#include "foundation/InputTool.h"
#include "foundation/ScreenTool.h"
#include "foundation/SystemTool.h"

#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

using Point2 = engine::Vector2;
using Point3 = engine::Vector3;

}  // namespace

TEST(SystemTool, DeviceIdIsFortyCharactersFromTheAlphabetAndStays) {
    const std::string first = SystemTool::deviceUniqueID();
    ASSERT_EQ(first.size(), 40u);
    for (char c : first) EXPECT_NE(std::string(SystemTool::Alphabet).find(c), std::string::npos) << c;
    EXPECT_EQ(SystemTool::deviceUniqueID(), first);
    // 40 draws of 62 characters: one repeated character throughout would mean a broken draw.
    EXPECT_NE(first.find_first_not_of(first[0]), std::string::npos);
}

TEST(ScreenTool, RatioOfTheDesignSizeWithoutAWindow) {
    EXPECT_EQ(ScreenTool::width, 1920);
    EXPECT_EQ(ScreenTool::height, 1080);
    Point2 p = ScreenTool::ToRatio(Point2{960, 540});
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    Point3 q = ScreenTool::ToRatio(Point3{1920, 270, 7});
    EXPECT_FLOAT_EQ(q.x, 1.0f);
    EXPECT_FLOAT_EQ(q.y, 0.25f);
    EXPECT_FLOAT_EQ(q.z, 7.0f);
}

TEST(ScreenTool, RefreshFromQueryAndByHand) {
    ScreenTool::SetSizeQuery([] { return ScreenTool::Size{1280, 720}; });
    EXPECT_EQ(ScreenTool::width, 1280);
    EXPECT_EQ(ScreenTool::height, 720);
    ScreenTool::Refresh(2560, 1440);
    EXPECT_EQ(ScreenTool::width, 2560);
    ScreenTool::Refresh();
    EXPECT_EQ(ScreenTool::width, 1280);
    ScreenTool::SetSizeQuery(nullptr);
    EXPECT_EQ(ScreenTool::width, 1920);
    EXPECT_EQ(ScreenTool::height, 1080);
}

TEST(ScreenTool, ZeroSizeIsRefusedSoRatiosStayFinite) {
    engine::Debug::SetEchoToStderr(false);
    int warnings = 0;
    int id = engine::Debug::AddListener([&](engine::LogType t, const std::string&) { warnings += t == engine::LogType::Warning; });
    ScreenTool::Refresh(0, 1080);
    ScreenTool::SetSizeQuery([] { return ScreenTool::Size{0, 0}; });  // a minimised window
    engine::Debug::RemoveListener(id);
    ScreenTool::SetSizeQuery(nullptr);
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(ScreenTool::width, 1920);
    EXPECT_FLOAT_EQ(ScreenTool::ToRatio(Point2{960, 540}).x, 0.5f);
}

TEST(InputTool, ConnectedControllerNamesWithoutEmptySlots) {
    EXPECT_TRUE(InputTool::GetJoystickNames().empty());
    InputTool::SetJoystickNamesQuery([] { return std::vector<std::string>{"Pad One", "", "Wheel"}; });
    EXPECT_EQ(InputTool::GetJoystickNames(), (std::vector<std::string>{"Pad One", "Wheel"}));
    InputTool::SetJoystickNamesQuery(nullptr);
    EXPECT_TRUE(InputTool::GetJoystickNames().empty());
}

TEST(EnvironmentTool, ProcessMemoryFigures) {
    EXPECT_EQ(EnvironmentTool::currentProcess(), static_cast<int>(::getpid()));
    const auto total = EnvironmentTool::totalMemory();
    const auto used = EnvironmentTool::usedMemory();
    EXPECT_GT(used, 0);
    EXPECT_GE(total, used);
    EXPECT_EQ(total % 1024, 0);  // the kernel reports whole kilobytes
}
