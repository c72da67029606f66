// Links opened outside the game: which are let through, and that tests and headless runs open none.
#include "engine/core/Application.h"
#include "engine/testing/TestWorld.h"
#include "platform/url/Url.h"

#include <gtest/gtest.h>

namespace {

// Checks the link filter on its own with a table, then Url::Open in a headless run, where the log
// and the history stand as evidence of what would have happened.
TEST(Url, OnlyWebAndMailLinksAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/A?b=c&d=e", true},
        {"mailto:help@example.org?subject=Motorace", true},
        {"https://", false},
        {"https:example.org", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.motorace.game", false},
        {"-open /bin/sh", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"", false},
        {"example.org", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(platform::Url::IsAllowed(url), allowed) << url;
}

TEST(Url, AHeadlessRunLogsTheLinkInsteadOfOpeningIt) {
    engine::testing::TestWorld world;
    engine::testing::LogCapture log;
    platform::Url::ClearHistory();
    ASSERT_TRUE(engine::Application::isHeadless());
    EXPECT_TRUE(platform::Url::Open("https://example.org/help"));
    EXPECT_TRUE(log.Contains("[Url] would open https://example.org/help"));
    EXPECT_FALSE(platform::Url::Open("file:///tmp/x"));
    EXPECT_TRUE(log.Contains("not opened"));
    // Refused links are recorded too, in call order, so the history shows what was asked for and
    // not what was opened.
    EXPECT_EQ(platform::Url::history(), (std::vector<std::string>{"https://example.org/help", "file:///tmp/x"}));
}

}  // namespace
