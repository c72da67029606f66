// The desktop consent service: geography, the stored answer, a damaged file, offline updates.
#include "engine/testing/TestWorld.h"
#include "platform/consent/ConsentService.h"
#include "platform/network/Reachability.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

namespace {

using platform::DesktopConsentService;

// Fixture with a fresh world for each test. The geography and the reachability are set through
// static calls and would leak into later tests, so the destructor puts them back. Its body runs
// before the world member is destroyed.
struct ConsentServiceTest : ::testing::Test {
    ~ConsentServiceTest() override {
        platform::Settings::Set("consent.geography", "other");
        platform::Reachability::Clear();
    }
    // Has to name the same file the service uses, since the tests write and delete it behind the
    // service's back.
    std::string File() const { return world.dataDir() + "/" + DesktopConsentService::FILE_NAME; }
    engine::testing::TestWorld world;
};

// One service object serves every row while the setting and the file change beneath it, so its
// answers must follow the current state and not what it saw at construction. A decline is an
// answer too: it refuses ads but asks for no form. Broken JSON and an unknown answer both count as
// no answer.
TEST_F(ConsentServiceTest, OnlyARegulatedPlaceWithoutAConsentRefusesAds) {
    DesktopConsentService service(world.dataDir());
    struct Case {
        const char* geography;
        const char* stored;  // null: no file
        bool canRequest;
        bool formRequired;
    };
    const Case cases[] = {{"other", nullptr, true, false},
                          {"regulated", nullptr, false, true},
                          {"regulated", R"({"answer":"consent"})", true, false},
                          {"regulated", R"({"answer":"decline"})", false, false},
                          {"regulated", "{not json", false, true},
                          {"regulated", R"({"answer":"maybe"})", false, true}};
    for (const Case& c : cases) {
        platform::Settings::Set("consent.geography", c.geography);
        // Clears the previous row's file. The result is ignored because there may be none.
        std::remove(File().c_str());
        if (c.stored) {
            ASSERT_TRUE(platform::AtomicFile::Write(File(), c.stored, nullptr));
        }
        EXPECT_EQ(service.CanRequestAds(), c.canRequest) << c.geography << " " << (c.stored ? c.stored : "-");
        EXPECT_EQ(service.formRequired(), c.formRequired) << c.geography << " " << (c.stored ? c.stored : "-");
        // Reading never rewrites what is stored.
        EXPECT_EQ(platform::AtomicFile::Read(File()).value_or(""), c.stored ? c.stored : "");
    }
}

// Both requests are answered only by a later world step. The network is cut after the first step,
// so the first answer is still a success, recorded as "ok" because it carries no error.
TEST_F(ConsentServiceTest, UpdatesAnswerOnTheMainThreadAndOfflineWithAnError) {
    DesktopConsentService service(world.dataDir());
    std::vector<std::string> answers;
    auto record = [&](const std::optional<std::string>& e) { answers.push_back(e.value_or("ok")); };
    service.RequestConsentInfoUpdate({}, record);
    EXPECT_TRUE(answers.empty());  // not inside the call
    world.Step();
    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    service.RequestConsentInfoUpdate({}, record);
    world.Step();
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "The network is not reachable."}));
}

// The check before the reset proves the stored consent was accepted, so the refusal afterwards
// comes from the reset. The form is required again, so the geography is still the regulated one.
TEST_F(ConsentServiceTest, ResetForgetsTheAnswer) {
    platform::Settings::Set("consent.geography", "regulated");
    DesktopConsentService service(world.dataDir());
    ASSERT_TRUE(platform::AtomicFile::Write(File(), R"({"answer":"consent"})", nullptr));
    EXPECT_TRUE(service.CanRequestAds());
    service.Reset();
    EXPECT_FALSE(service.CanRequestAds());
    EXPECT_TRUE(service.formRequired());
}

}  // namespace
