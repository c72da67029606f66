// The connect-to-the-internet popup and the location check.
#include "data/GameData.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/RunOnGameThread.h"
#include "platform/http/HttpClient.h"
#include "platform/language/SystemLanguage.h"
#include "platform/network/Reachability.h"
#include "platform/settings/Settings.h"
#include "services/InternetConnectionManager.h"
#include "support/AnalyticsCapture.h"

#include <gtest/gtest.h>

namespace {

using platform::NetworkReachability;

// Drives the popup through its own methods while a test world steps time, then checks the country
// lookup, first reply by reply and then through a fake HTTP client. A popup test calls Show, steps
// past the show animation, presses a button and steps again until the fade has ended; a press
// before the animation ends does nothing. The lookup tests share the static flag
// IsLocationVietNam, so they write it before each check. Reachability, language, endpoint and HTTP
// client are process-wide overrides and are put back when a test ends.
struct PopupTest : ::testing::Test {
    void SetUp() override {
        GameData::AllocInstance(&data);
        data.numLevelUnlock = 9;
        popup = InternetConnectionManager::CreatePopup(nullptr);
        world.Step();
    }
    void TearDown() override { platform::Reachability::Clear(); }
    // Counts the click events of one popup button. An event counts when its text starts with
    // "click_button" (rfind from position 0 can match only there), names the popup and contains
    // "=" plus the button. The last part is a substring match, so "retry" would also count a
    // button called "retry_all".
    int Clicks(const std::string& button) {
        int n = 0;
        for (const auto& e : analytics.EventTexts())
            if (e.find("internet_popup") != std::string::npos && e.find("=" + button) != std::string::npos && e.rfind("click_button", 0) == 0) ++n;
        return n;
    }
    // Declared before analytics, which takes the world in its initialiser: members are built in
    // this order and destroyed in reverse, so the capture never outlives its world.
    engine::testing::TestWorld world;
    testsupport::AnalyticsCapture analytics{world};
    GameData data;
    InternetConnectionManager* popup = nullptr;
};

TEST_F(PopupTest, ShowThenRetryOnlineRunsTheActionOnce) {
    platform::Reachability::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    int started = 0;
    // Set before Show and still expected when Retry runs, so Show must leave a waiting action
    // alone.
    popup->onRetry = [&] { ++started; };
    popup->Show(true, "\"Please connect to the internet to join the knockout challenge!\"");
    EXPECT_TRUE(popup->popup->blocksRaycasts);
    EXPECT_TRUE(popup->isShowPopup);
    EXPECT_TRUE(popup->retryGO->activeSelf());
    EXPECT_EQ(popup->contentText->text, "\"Please connect to the internet to join the knockout challenge!\"");
    // Too early: the show animation has not finished.
    world.StepSeconds(0.2f);
    popup->Retry();
    world.StepSeconds(0.5f);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(popup->canClose);
    EXPECT_FLOAT_EQ(popup->popup->alpha, 1);

    popup->Retry();
    popup->Retry();  // a quick second press finds nothing to do
    world.StepSeconds(0.5f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(popup->isShowPopup);
    EXPECT_FALSE(popup->popup->blocksRaycasts);
    // A used action is emptied, so a later show of the popup cannot start it again.
    EXPECT_FALSE(popup->onRetry);
    // Three presses, one event: the press during the animation and the quick second one are not
    // logged either.
    EXPECT_EQ(Clicks("retry"), 1);
}

TEST_F(PopupTest, RetryOfflineDropsTheAction) {
    platform::Reachability::Set(NetworkReachability::NotReachable);
    int started = 0;
    popup->onRetry = [&] { ++started; };
    popup->Show(true, "offline");
    world.StepSeconds(0.4f);
    popup->Retry();
    world.StepSeconds(0.5f);
    EXPECT_EQ(started, 0);
    // Offline, the action is emptied without being run, while the overlay closes just as it does
    // online.
    EXPECT_FALSE(popup->onRetry);
    EXPECT_FALSE(popup->popup->blocksRaycasts);
    // The press is logged whether or not there is a network.
    EXPECT_EQ(Clicks("retry"), 1);
    // Online again, the player has to press the button again: nothing was remembered.
    platform::Reachability::Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    world.StepSeconds(1);
    EXPECT_EQ(started, 0);
}

TEST_F(PopupTest, CloseButtonHidesTheOverlayAndLeavesThePanel) {
    popup->Show(false, "\"Please connect to the internet to save your progress!\"");
    // The first argument of Show decides whether the retry button is there; with false the player
    // can only close.
    EXPECT_FALSE(popup->retryGO->activeSelf());
    world.StepSeconds(0.4f);
    popup->OnClickClose();
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(popup->popup->alpha, 0);
    EXPECT_FALSE(popup->popup->blocksRaycasts);
    // The close button fades the overlay but leaves this flag set, unlike a successful Retry,
    // which clears it. Code that reads isShowPopup cannot take it to mean that the overlay is
    // visible.
    EXPECT_TRUE(popup->isShowPopup);
    EXPECT_EQ(Clicks("close"), 1);
}

TEST_F(PopupTest, AShowDuringACloseFadeLeavesAVisibleOverlay) {
    // Both ways of closing start a fade, so each is interrupted once on the same popup: round 0 by
    // the close button, round 1 by Retry.
    for (int retryClose = 0; retryClose < 2; ++retryClose) {
        popup->Show(true, "first");
        world.StepSeconds(0.4f);
        if (retryClose) popup->Retry();
        else popup->OnClickClose();
        world.StepSeconds(0.1f);  // the overlay is fading out
        popup->Show(true, "second");
        // Only the show's fade runs on the overlay now.
        EXPECT_EQ(engine::TweenManager::TweensOf(popup->popup.get()).size(), 1u);
        world.StepSeconds(1);
        EXPECT_FLOAT_EQ(popup->popup->alpha, 1) << retryClose;
        EXPECT_TRUE(popup->popup->blocksRaycasts) << retryClose;
        // The panel has a canvas group of its own besides the overlay's, and both must be back at
        // full alpha for the message to be seen.
        EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1) << retryClose;
        EXPECT_TRUE(popup->isShowPopup) << retryClose;
        // Closes the second popup and lets the fade end, so the next round starts from a hidden
        // overlay.
        popup->OnClickClose();
        world.StepSeconds(1);
    }
}

TEST(InternetConnectionManager, TheGeoIpReplyIsCheckedBeforeItCounts) {
    engine::testing::TestWorld world;
    // One reply with the flag before and after it. An ignored reply leaves the flag as it was, so
    // equal values mean "no change", while "US" must turn true into false and "vn" must turn false
    // into true whatever its case.
    struct Case {
        const char* error;
        const char* body;
        bool before, after;
    };
    const Case cases[] = {
        {"", R"({"country": "Vietnam", "countryCode": "VN"})", false, true},
        {"", R"({"countryCode": "vn"})", false, true},
        {"", R"({"countryCode": "US"})", true, false},
        {"", R"({"countryCode": "VNM"})", true, true},      // not two letters: ignored
        {"", R"({"countryCode": "V\u00d1"})", false, false}, // not ASCII letters: ignored
        {"", R"({"countryCode": 84})", true, true},         // not a text: an empty record
        {"", "<html>", true, true},                         // unreadable: an empty record
        {"", "", true, true},                               // empty body: stop
        {"", R"({"country": "Vietnam"})", false, false},    // no code: nothing to say
        {"Timeout was reached", "", true, false},           // an error clears the flag
    };
    for (const Case& c : cases) {
        // The flag is static and would otherwise carry the last case's result into this one.
        InternetConnectionManager::IsLocationVietNam = c.before;
        InternetConnectionManager::ApplyCountryReply(c.error, c.body);
        EXPECT_EQ(InternetConnectionManager::IsLocationVietNam, c.after) << c.body << c.error;
    }
}

TEST(InternetConnectionManager, TheLookupIsHttpsOnlyWithATimeOutAndASizeCap) {
    engine::testing::TestWorld world;
    // The real client turns down a plain http address with an error of its own, so the caller can
    // tell a refusal from a failed connection.
    platform::HttpResult plain = platform::CurlHttpClient::Get("http://ip-api.example/json", {});
    EXPECT_EQ(plain.error, platform::HttpResult::Error::Refused);

    // Keeps the request and its completion callback instead of answering, so the test decides when
    // the reply arrives and can look at the state before it.
    struct FakeClient : platform::HttpClient {
        std::string url;
        platform::HttpRequestOptions options;
        std::function<void(platform::HttpResult)> done;
        void GetAsync(const std::string& u, const platform::HttpRequestOptions& o, std::function<void(platform::HttpResult)> d) override {
            url = u;
            options = o;
            done = std::move(d);
        }
    };
    auto client = std::make_shared<FakeClient>();
    platform::HttpClient::SetInstance(client);
    // Needed on any machine: with a Vietnamese system language the check answers by itself and the
    // request expected below would never be made.
    platform::Language::SetOverride(platform::SystemLanguage::English);
    auto* manager = engine::GameObject::Create("Internet")->AddComponent<InternetConnectionManager>();
    InternetConnectionManager::IsLocationVietNam = false;

    manager->CheckLocationVietnam();  // no endpoint set: nothing asked
    EXPECT_TRUE(client->url.empty());
    platform::Settings::Set("geoip.endpoint", "https://geo.example/json");
    manager->CheckLocationVietnam();
    EXPECT_EQ(client->url, "https://geo.example/json");
    EXPECT_GT(client->options.timeoutSeconds, 0);
    // At most 65536 bytes are accepted, which bounds the memory a reply can take.
    EXPECT_LE(client->options.maxBodyBytes, 64u * 1024u);
    platform::HttpResult reply;
    reply.body = R"({"countryCode": "VN"})";
    client->done(reply);  // the answer arrives off the main thread's frame...
    EXPECT_FALSE(InternetConnectionManager::IsLocationVietNam);
    // The completion only queues the reply. The flag changes when the queue is drained, so game
    // code never sees it change in the middle of a frame.
    RunOnGameThread::instance()->Drain();  // ...and counts on it
    EXPECT_TRUE(InternetConnectionManager::IsLocationVietNam);

    // A Vietnamese system language answers without asking.
    InternetConnectionManager::IsLocationVietNam = false;
    // The fake still holds the address of the first request; without clearing it the empty check
    // below would fail even though nothing was asked.
    client->url.clear();
    platform::Language::SetOverride(platform::SystemLanguage::Vietnamese);
    manager->CheckLocationVietnam();
    EXPECT_TRUE(InternetConnectionManager::IsLocationVietNam);
    EXPECT_TRUE(client->url.empty());
    platform::Language::SetOverride(std::nullopt);
    platform::Settings::Set("geoip.endpoint", "");
    platform::HttpClient::SetInstance(nullptr);
}

}  // namespace
