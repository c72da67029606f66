// The consent flow as a player meets it: the form in a regulated place, a stored answer, errors,
// checks while offline or overlapping, a service that never answers, and the networks held back
// until consent allows in every order of start-up.
#include "AdTestRig.h"

#include "engine/input/Input.h"
#include "engine/testing/UIDriver.h"
#include "platform/network/Reachability.h"
#include "platform/prefs/AtomicFile.h"

#include <gtest/gtest.h>

namespace {

using namespace adtest;

// Path prefix of the form's buttons; a test appends "Consent" or "DoNotConsent". Whether the form
// is up at all is asked with its root name, "ConsentForm".
constexpr const char* kForm = "ConsentForm/Card/";

// Holds the regulated geography for one scope. Declare it before the rig, whose constructor may
// already start a check. The destructor also puts the form loading setting back to "ok", so a test
// that sets it to "error" needs no clean-up of its own.
struct Regulated {
    Regulated() { platform::Settings::Set("consent.geography", "regulated"); }
    ~Regulated() { AllowConsent(true); }
};

// Reads the answer file as raw text. A file that does not exist reads as an empty string, which is
// how the tests recognise that no answer was kept.
std::string Stored(AdRig& rig) {
    return platform::AtomicFile::Read(rig.world.dataDir() + "/" + platform::DesktopConsentService::FILE_NAME).value_or("");
}

TEST(AdmobAdsConsent, AStoredConsentStartsTheNetworksOnceWithoutAForm) {
    Regulated place;
    std::string error;
    // The units are given in the order open, interstitial, rewarded, so only network 0 has one, an
    // interstitial. Network 1 has no ad unit and is still expected to start.
    AdRig rig({"", "inter-unit-0001"});
    // Written after the rig, because the rig's world supplies the folder, and before the first
    // Tick lets the flow go on.
    ASSERT_TRUE(platform::AtomicFile::Write(rig.world.dataDir() + "/consent.json", R"({"answer":"consent"})", &error)) << error;
    rig.Tick(2);
    engine::testing::UIDriver ui(rig.world);
    EXPECT_EQ(ui.find("ConsentForm"), nullptr);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 1);
    EXPECT_EQ(rig.CountCalls(1, "Initialize"), 1);
    EXPECT_EQ(rig.nets[0]->sdk->hasUserConsent(), std::optional<bool>(true));
    EXPECT_TRUE(rig.nets[1]->sdk->raiseAdEventsOnMainThread());
    IAAController::ShowInterstitialAds(nullptr, "garage_to_race", false);
    rig.Tick(1);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 1);
    // Once the networks have started, an ad request does not begin another consent check.
    EXPECT_EQ(rig.consent->checks(), 1);
}

TEST(AdmobAdsConsent, TheFormShowsInARegulatedPlaceAndItsAnswerIsKept) {
    struct Case {
        const char* button;
        const char* stored;
        int starts;
    };
    // The last value is the number of network starts expected: one after consent, none after a
    // refusal.
    const Case cases[] = {{"Consent", R"({"answer":"consent"})", 1}, {"DoNotConsent", R"({"answer":"decline"})", 0}};
    for (const Case& c : cases) {
        Regulated place;
        AdRig rig({"", "inter-unit-0001"});
        rig.Tick(0.2f);
        engine::testing::UIDriver ui(rig.world);
        ASSERT_TRUE(ui.shown(std::string(kForm) + "Consent"));
        EXPECT_EQ(ui.text(std::string(kForm) + "DoNotConsent"), "Do not consent");
        EXPECT_EQ(rig.CountCalls(0, "Initialize"), 0);  // nothing starts while the form is up
        const auto pressed = ui.press(std::string(kForm) + c.button);
        ASSERT_TRUE(pressed) << pressed.describe();
        rig.Tick(1);
        EXPECT_EQ(ui.find("ConsentForm"), nullptr) << c.button;
        EXPECT_EQ(Stored(rig), c.stored);
        EXPECT_EQ(rig.CountCalls(0, "Initialize"), c.starts) << c.button;
        // After a refusal the SDK's consent value stays unset; it is not set to false.
        EXPECT_EQ(rig.nets[0]->sdk->hasUserConsent().has_value(), c.starts == 1);
        // A later request asks again but shows no form: the player has answered.
        IAAController::ShowInterstitialAds(nullptr, "garage_to_race", false);
        rig.Tick(0.5f);
        EXPECT_EQ(ui.find("ConsentForm"), nullptr);
        // The new request changes nothing in either case: a refusal still gives 0 starts, and a
        // consent does not give a second one.
        EXPECT_EQ(rig.CountCalls(0, "Initialize"), c.starts);
    }
}

TEST(AdmobAdsConsent, ADismissedFormStartsNothingAndTheNextRequestShowsItAgain) {
    Regulated place;
    AdRig rig({"", "inter-unit-0001"});
    rig.Tick(0.2f);
    engine::testing::UIDriver ui(rig.world);
    ASSERT_NE(ui.find("ConsentForm"), nullptr);
    // The Escape key goes down and comes up with frames in between, so the press is seen and the
    // key is not left held for later frames.
    engine::InputEvent escape;
    escape.type = engine::InputEvent::Type::KeyDown;
    escape.key = engine::KeyCode::Escape;
    engine::Input::Post(escape);
    rig.Tick(0.2f);
    escape.type = engine::InputEvent::Type::KeyUp;
    engine::Input::Post(escape);
    rig.Tick(0.5f);
    EXPECT_EQ(ui.find("ConsentForm"), nullptr);
    // Closing the form is not an answer. Nothing is written, and that is why the next request can
    // show the form again.
    EXPECT_EQ(Stored(rig), "");
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 0);
    EXPECT_FALSE(rig.consent->checking);
    EXPECT_TRUE(rig.consent->callbackIsAccepted);  // the network start still waits
    // A rewarded request reopens the form although no rewarded unit exists: any of the two request
    // kinds used here can bring the check back.
    IAAController::ShowRewardAds(nullptr, nullptr, "lucky_card");
    rig.Tick(0.2f);
    ASSERT_TRUE(ui.press(std::string(kForm) + "Consent"));
    rig.Tick(1);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 1);
}

TEST(AdmobAdsConsent, AFormThatCannotLoadEndsTheCheckWithoutAds) {
    Regulated place;
    // Set before the rig is built, since its constructor registers the consent flow.
    platform::Settings::Set("consent.formLoad", "error");
    AdRig rig({"", "inter-unit-0001"});
    rig.Tick(1);
    engine::testing::UIDriver ui(rig.world);
    EXPECT_EQ(ui.find("ConsentForm"), nullptr);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 0);
    EXPECT_FALSE(rig.consent->checking);
    EXPECT_EQ(rig.consent->checks(), 1);
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "garage_to_race", false);
    // There is no Tick between the request and this line: the close callback runs inside the call,
    // so a game waiting on it is not held up by consent.
    EXPECT_EQ(closed, 1);  // the caller goes on
    // The failed check has ended, so the request could begin a second one.
    EXPECT_EQ(rig.consent->checks(), 2);
}

TEST(AdmobAdsConsent, AnOfflineFirstCheckDoesNotBeginAndALaterRequestTriesAgain) {
    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    auto service = std::make_shared<platform::ScriptedConsentService>();
    // The last argument keeps the rig from registering consent. Its constructor installs the
    // desktop service, so the test has to swap in the scripted one first and register afterwards;
    // the other order would send the check to the desktop service.
    AdRig rig({"", "inter-unit-0001"}, {1, 0, 0, 1, 0, 1, 0, 1}, std::make_shared<TestPolicy>(), false);
    platform::ConsentService::SetInstance(service);
    IAAController::RegisterConsent(rig.consent);
    rig.Tick(1);
    // An attempt made offline does not count as a check and sends no request to the service.
    EXPECT_EQ(rig.consent->checks(), 0);
    EXPECT_TRUE(service->requests.empty());
    IAAController::ShowInterstitialAds(nullptr, "garage_to_race", false);
    EXPECT_TRUE(service->requests.empty());
    platform::Reachability::Clear();
    IAAController::ShowInterstitialAds(nullptr, "garage_to_race", false);
    ASSERT_EQ(service->requests.size(), 1u);
    // Set before the answer is given, because the flow looks at it while handling the answer. The
    // network start follows inside AnswerUpdate, with no frame needed.
    service->canRequestAds = true;
    service->AnswerUpdate(0);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 1);
    EXPECT_FALSE(rig.consent->checking);
}

TEST(AdmobAdsConsent, RequestsDuringACheckStartNoSecondOne) {
    auto service = std::make_shared<platform::ScriptedConsentService>();
    AdRig rig({"", "inter-unit-0001"}, {1, 0, 0, 1, 0, 1, 0, 1}, std::make_shared<TestPolicy>(), false);
    platform::ConsentService::SetInstance(service);
    IAAController::RegisterConsent(rig.consent);
    // Both requests arrive while the check begun by RegisterConsent is unanswered, so they must
    // join it.
    IAAController::ShowInterstitialAds(nullptr, "garage_to_race", false);
    IAAController::ShowRewardAds(nullptr, nullptr, "lucky_card");
    rig.Tick(0.5f);
    EXPECT_EQ(service->requests.size(), 1u);
    EXPECT_FALSE(service->requests[0].tagForUnderAgeOfConsent);
    EXPECT_FALSE(service->requests[0].debugGeographyEnabled);
    // Not allowed after the update: the form is asked for; its end lets the networks start.
    service->AnswerUpdate(0);
    ASSERT_EQ(service->pendingForms.size(), 1u);
    // One check covers both stages, the update and the form, and stays open until the form has
    // ended.
    EXPECT_TRUE(rig.consent->checking);
    service->canRequestAds = true;
    service->AnswerForm(0);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 1);
    // The controller lets go of its consent flow once the networks are allowed; the rig's own
    // pointer keeps the object alive for the test.
    EXPECT_FALSE(IAAController::consent);
}

TEST(AdmobAdsConsent, ACheckThatNeverAnswersTimesOutAndItsLateAnswerEndsOnlyItself) {
    platform::Settings::Set("ads.consent.checkTimeoutSeconds", "5");
    auto service = std::make_shared<platform::ScriptedConsentService>();
    AdRig rig({"", "inter-unit-0001"}, {1, 0, 0, 1, 0, 1, 0, 1}, std::make_shared<TestPolicy>(), false);
    platform::ConsentService::SetInstance(service);
    IAAController::RegisterConsent(rig.consent);
    // Four seconds stay under the limit of five; the next 1.5 bring the clock to 5.5 and past it.
    rig.Tick(4);
    EXPECT_TRUE(rig.consent->checking);
    rig.Tick(1.5f);
    EXPECT_FALSE(rig.consent->checking);
    // With the first check timed out, this request opens a second. From here on index 0 is the
    // late check and index 1 the running one.
    IAAController::ShowInterstitialAds(nullptr, "garage_to_race", false);
    ASSERT_EQ(service->requests.size(), 2u);
    EXPECT_TRUE(rig.consent->checking);
    // The first check's answer comes late, with consent: the networks start once, the second
    // check keeps running.
    std::weak_ptr<AdmobAdsConsent> flow = rig.consent;
    service->canRequestAds = true;
    EXPECT_TRUE(service->AnswerUpdate(0));
    // A late consent is still worth having, so it starts the networks, but it must not clear the
    // state of the check that followed it.
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 1);
    EXPECT_TRUE(rig.consent->checking);
    EXPECT_FALSE(service->AnswerUpdate(0));  // an answer runs its completion once
    EXPECT_TRUE(service->AnswerUpdate(1));
    EXPECT_FALSE(rig.consent->checking);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 1);
    // The second check began at about 5.5 seconds, so six more seconds pass its own limit too.
    rig.Tick(6);  // the second check's time-out finds it ended
    EXPECT_FALSE(rig.consent->checking);
    // Settings outlive the test, so the time-out is set back by hand.
    platform::Settings::Set("ads.consent.checkTimeoutSeconds", "30");
}

TEST(AdmobAdsConsent, NoNetworkStartsBeforeConsentInAnyOrderOfStartUp) {
    // The orders differ in whether registration comes before or after the controller's first
    // frames, and in which stage the check has reached when the controller starts.
    enum class Order { RegisteredBeforeTheControllerStarts, RegisteredAfterTheControllerWaits, ControllerStartsDuringTheCheck };
    for (Order order : {Order::RegisteredBeforeTheControllerStarts, Order::RegisteredAfterTheControllerWaits,
                        Order::ControllerStartsDuringTheCheck}) {
        auto service = std::make_shared<platform::ScriptedConsentService>();
        const bool early = order != Order::RegisteredAfterTheControllerWaits;
        AdRig rig({"", "inter-unit-0001"}, {1, 0, 0, 1, 0, 1, 0, 1}, std::make_shared<TestPolicy>(), false);
        platform::ConsentService::SetInstance(service);
        // Registering sends the request at once, which is why the service can be answered below
        // before any frame has run.
        if (early) IAAController::RegisterConsent(rig.consent);  // before the controller's first frame
        if (order == Order::ControllerStartsDuringTheCheck) {
            service->AnswerUpdate(0);  // not allowed yet: the form is up while the controller starts
        }
        rig.Tick(1);
        // By now the controller has run for a second without a consent flow and must have kept its
        // networks waiting.
        if (!early) IAAController::RegisterConsent(rig.consent);
        rig.Tick(1);
        EXPECT_EQ(rig.CountCalls(0, "Initialize") + rig.CountCalls(1, "Initialize"), 0) << static_cast<int>(order);
        ASSERT_EQ(service->requests.size(), 1u) << static_cast<int>(order);
        service->canRequestAds = true;
        // The completion still open depends on the order: the form's where the update was answered
        // early, otherwise the update's.
        if (order == Order::ControllerStartsDuringTheCheck) service->AnswerForm(0);
        else service->AnswerUpdate(0);
        EXPECT_EQ(rig.CountCalls(0, "Initialize"), 1) << static_cast<int>(order);
        EXPECT_EQ(rig.CountCalls(1, "Initialize"), 1) << static_cast<int>(order);
        EXPECT_EQ(rig.nets[0]->sdk->hasUserConsent(), std::optional<bool>(true));
    }
}

// Works on the flow alone, without rig or controller, so the hook's rules show directly: a newer
// callback replaces the older one, a check without permission keeps it, and permission runs it
// once and clears it.
TEST(AdmobAdsConsent, TheHookKeepsTheLatestCallbackUntilConsentAllows) {
    auto service = std::make_shared<platform::ScriptedConsentService>();
    platform::ConsentService::SetInstance(service);
    auto flow = std::make_shared<AdmobAdsConsent>();
    int first = 0, second = 0;
    flow->HookCallback([&] { ++first; });
    flow->HookCallback([&] {
        ++second;
        EXPECT_FALSE(flow->checking);  // the check has ended before the network start runs
    });
    flow->Initialization();
    // An answer with an error ends the check like any other, but gives no permission.
    service->AnswerUpdate(0, std::string("no network"));
    EXPECT_FALSE(flow->checking);
    EXPECT_TRUE(flow->callbackIsAccepted);  // not allowed: still waiting
    // The setting is read when a check begins, so it can be put back straight after Initialization
    // and still show in the second request.
    platform::Settings::Set("ads.consent.tagForUnderAgeOfConsent", "true");
    flow->Initialization();
    platform::Settings::Set("ads.consent.tagForUnderAgeOfConsent", "false");
    ASSERT_EQ(service->requests.size(), 2u);
    EXPECT_TRUE(service->requests[1].tagForUnderAgeOfConsent);
    service->canRequestAds = true;
    service->AnswerUpdate(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(flow->callbackIsAccepted);
    // No rig exists here to remove the service in its destructor.
    platform::ConsentService::SetInstance(nullptr);
}

}  // namespace

namespace {

TEST(AdmobAdsConsent, AFormLeftUpPastTheTimeOutStaysOneForm) {
    Regulated place;
    platform::Settings::Set("ads.consent.checkTimeoutSeconds", "5");
    AdRig rig({"", "inter-unit-0001"});
    // The time-out ends the check but leaves the form on screen, so the next check meets a form
    // that is already up.
    rig.Tick(6);  // the player looks at the form; the check times out
    EXPECT_FALSE(rig.consent->checking);
    IAAController::ShowInterstitialAds(nullptr, "garage_to_race", false);
    rig.Tick(0.2f);
    EXPECT_EQ(rig.consent->checks(), 2);
    engine::testing::UIDriver ui(rig.world);
    const std::string tree = ui.dump();
    int forms = 0;
    // Counts the forms by their title text in the UI dump, stepping one character past each hit so
    // the search moves on.
    for (std::size_t at = tree.find("Your privacy"); at != std::string::npos; at = tree.find("Your privacy", at + 1)) ++forms;
    EXPECT_EQ(forms, 1) << tree;
    // The answer on the form left from the first check still starts the networks, and only once.
    ASSERT_TRUE(ui.press(std::string(kForm) + "Consent"));
    rig.Tick(0.5f);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 1);
    EXPECT_EQ(ui.find("ConsentForm"), nullptr);
    platform::Settings::Set("ads.consent.checkTimeoutSeconds", "30");
}

}  // namespace
