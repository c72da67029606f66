// The lobby's panel stack: where the lobby lands after a race, opening, Back, Home and bus
// requests that overlap, panels whose animation never ends, the header and the daily-reward label.
#include "lobby/LobbyMonitor.h"
#include "lobby/MapPanelV2.h"
#include "lobby/TournamentNewModePanel.h"
#include "lobby/UIAnimationAnchoredPosTwoWay.h"
#include "lobby/ui_lobby_kid.h"
#include "lobby/ui_lobby_processor.h"

#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/VorPlayerPrefs.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventKey.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/AnalyticsCapture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Ref;

namespace {

// "OPEN" of `seconds`, optionally looping.
std::shared_ptr<engine::AnimatorController> OpenClip(float seconds, bool loop = false, const char* state = "OPEN") {
    // The one track scales the panel from 0.9 to 1 over the given time. Its length is what a
    // hand-over has to wait for, so the step times in the tests below depend on it.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->AddTrack("", engine::ClipProperty::LocalScale, {0, seconds}, {engine::Vector4(0.9f, 0.9f, 1, 0), engine::Vector4(1, 1, 1, 0)});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("Speed", 1);
    // The state takes its speed from the "Speed" parameter, which defaults to 1. That is how the
    // same clip can also be played backwards and faster when a panel closes.
    controller->AddState(state, clip, loop).speedParameter = "Speed";
    return controller;
}

// Declared early because Lobby::Run takes a Route, while the struct and its table come after the
// class.
struct Route;

// A lobby root with a controller and its nine panels, built inactive for a test to start.
class Lobby {
public:
    // The order matters: the preferences are pointed at the test world's own folder before they
    // restart, and the root is made inactive before the controller is added. The controller
    // therefore does not start until every panel and button is assigned and the test has set its
    // flags.
    Lobby() {
        platform::PlayerPrefs::SetFolder(world.dataDir());
        Vor::PlayerPrefs::Restart();
        data = GameData::instance();
        data->numLevelUnlock = 3;
        monitor = LobbyMonitor::instance();
        playing = GamePlaying::instance();
        root = GameObject::Create("UI_Lobby");
        root->SetActive(false);
        p = root->AddComponent<ui_lobby_processor>();
        p->lobby = Kid("lobby");
        p->garage = Kid("garage");
        p->racer = Kid("racer");
        p->customize = Kid("customize");
        p->decal = Kid("decal");
        p->upgrade = Kid("upgrade");
        p->mode = Kid("select_mode");
        p->chapter = Kid("chapter");
        p->map = Kid("track");
        p->mapPanelV2 = p->map->gameObject()->AddComponent<MapPanelV2>();
        // Kid makes its panels inactive, so this leaves the lobby as the only one showing, which
        // is the state ExpectAtRest demands of a stack holding just the lobby.
        p->lobby->gameObject()->SetActive(true);
        // No other panel here asks for an interstitial, so a route can name a placement only when
        // Back closes the upgrade panel.
        p->upgrade->showInterWhenClose = true;
        p->blocker = Node("Blocker", false);
        p->powerGO = Node("Header", true);
        p->backGO = Node("BACK", false);
        p->homeGO = Node("HOME", false);
        p->backBtn = p->backGO->AddComponent<engine::Button>();
        p->homeBtn = p->homeGO->AddComponent<engine::Button>();
        p->dailyRewardClaimText = Node("Rewards", true)->AddComponent<engine::Text>();
        GameObject* popup = Node("Popup New Tournament", false);
        p->newTournamentPopup = popup->AddComponent<TournamentNewModePanel>();
    }
    virtual ~Lobby() = default;

    GameObject* Node(const std::string& name, bool active) {
        GameObject* go = GameObject::Create(name, root->transform());
        go->SetActive(active);
        return go;
    }
    // An inactive panel whose opening plays for `seconds` (none without an animator).
    ui_lobby_kid* Kid(const std::string& name, float seconds = 0.25f) {
        // The object is inactive before any component is added, so nothing on it starts until the
        // stack opens the panel.
        GameObject* go = Node(name, false);
        auto* kid = go->AddComponent<ui_lobby_kid>();
        kid->ui_name = name;
        // Only a default: some ways of opening a panel write their own placement over it, as
        // OpenUpgradeGarage does with "upgrade_back_garage".
        kid->close_ads_position = name + "_back";
        if (seconds > 0) {
            auto* animator = go->AddComponent<engine::Animator>();
            animator->SetController(OpenClip(seconds));
            kid->animator = animator;
        }
        return kid;
    }
    // Everything the landing depends on, such as the monitor flags and the race data, has to be
    // set before this call.
    void Start() { root->SetActive(true); }
    // Starts the lobby after the race `route` describes, checks the landing and one Back.
    void Run(const Route& route);
    // Two seconds is far longer than a closing and an opening of the 0.25 s clips together, so a
    // lobby that is still busy afterwards is stuck.
    void Settle(float seconds = 2) { world.StepSeconds(seconds); }

    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        // An entry that no longer refers to a panel prints as "<gone>", so a failed comparison
        // shows the hole and does not crash.
        for (const auto& k : p->kids.items) names.push_back(k ? k->Name() : "<gone>");
        return names;
    }
    std::vector<ui_lobby_kid*> AllKids() const {
        return {p->lobby, p->garage, p->racer, p->customize, p->decal, p->upgrade, p->mode, p->chapter, p->map};
    }
    // Bottom the lobby, no panel twice, the top shown and every other panel hidden; at rest the
    // blocker is down and the busy flag clear.
    void ExpectAtRest() {
        // front() on an empty list is undefined, hence an ASSERT. It leaves only this helper, so
        // the calling test carries on after a failure.
        ASSERT_FALSE(p->kids.items.empty());
        EXPECT_EQ(p->kids.items.front().get(), p->lobby.get());
        EXPECT_FALSE(p->isOpening);
        EXPECT_FALSE(p->blocker->activeSelf());
        for (ui_lobby_kid* kid : AllKids()) {
            const auto n = std::count(p->kids.items.begin(), p->kids.items.end(), Ref<ui_lobby_kid>(kid));
            EXPECT_LE(n, 1) << kid->Name();
            // This checks both directions: the top must be active, and a panel lower in the stack
            // or outside it must be inactive. The stack is printed because the panel's name alone
            // does not explain a failure.
            EXPECT_EQ(kid->gameObject()->activeSelf(), kid == p->top()) << kid->Name() << " in " << ::testing::PrintToString(Stack());
        }
    }

    // The world comes first because members are built in order and the constructor body needs it
    // for the data folder and the objects. The pointers below own nothing.
    engine::testing::TestWorld world;
    GameData* data = nullptr;
    LobbyMonitor* monitor = nullptr;
    GamePlaying* playing = nullptr;
    GameObject* root = nullptr;
    ui_lobby_processor* p = nullptr;
};

// gtest builds a new fixture for each test, so each one gets its own world and an unstarted lobby.
// A test must call Start itself.
class LobbyStack : public ::testing::Test, public Lobby {};

// ---- routing ------------------------------------------------------------------------------------

struct Route {
    // The name labels failures through SCOPED_TRACE; the remaining fields are the flags to set and
    // the results that Run compares.
    const char* name;
    void (*leave)(LobbyMonitor&, GamePlaying&, GameData&);  // what the race left behind
    std::vector<std::string> stack;
    std::string afterBack;     // top after one Back
    const char* interstitial;  // placement of the panel Back closes, "" when it shows none
};

void Nothing(LobbyMonitor&, GamePlaying&, GameData&) {}
void UpgradeRequest(LobbyMonitor& m, GamePlaying&, GameData&) { m.requestRaceUpgrade = true; }
// The race mode is set along with the flag because it ends up in the analytics: KNOCKOUT is
// reported as "tournament_KNOCKOUT".
void TournamentNext(LobbyMonitor& m, GamePlaying& g, GameData&) {
    m.tournamentToRace = true;
    g.raceData.raceMode = GameData::RaceMode::KNOCKOUT;
}
void PopupRace(LobbyMonitor& m, GamePlaying&, GameData&) { m.tournamentPopupRaceRequest = true; }
// The season flag alone does not tell a win from a loss. With 8 levels unlocked the lobby lands on
// the chapters, and with 7 in SeasonLost it lands on the track.
void SeasonWon(LobbyMonitor&, GamePlaying& g, GameData& d) {
    g.isSeasonLastMatch = true;
    d.numLevelUnlock = 8;
}
void SeasonLost(LobbyMonitor&, GamePlaying& g, GameData& d) {
    g.isSeasonLastMatch = true;
    d.numLevelUnlock = 7;
}
// Both landings are requested at once. The expected stack is the finale's, {"lobby", "chapter"},
// with no upgrade panel on it.
void SeasonWonAndUpgrade(LobbyMonitor& m, GamePlaying& g, GameData& d) {
    SeasonWon(m, g, d);
    m.requestRaceUpgrade = true;
}

TEST(LobbyRouting, TheFlagsARaceLeavesDecideTheLandingPanel) {
    const Route routes[] = {
        {"plain start", Nothing, {"lobby"}, "lobby", ""},
        {"upgrade before the race", UpgradeRequest, {"lobby", "track", "upgrade"}, "track", "upgrade_back_select_map"},
        {"next tournament round", TournamentNext, {"lobby", "track", "select_mode"}, "track", ""},
        {"new tournament popup", PopupRace, {"lobby", "track"}, "lobby", ""},
        {"season finale won", SeasonWon, {"lobby", "chapter"}, "lobby", ""},
        {"season finale lost", SeasonLost, {"lobby", "track"}, "lobby", ""},
        {"finale first, upgrade kept", SeasonWonAndUpgrade, {"lobby", "chapter"}, "lobby", ""},
    };
    // A new Lobby for each route keeps one route's flags and stack from reaching the next. A
    // failed ASSERT inside Run ends only that route, so the rest are still checked.
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        Lobby l;
        l.Run(route);
    }
}

// Defined here and not in the class because it reads Route's members, which need the full struct.
// It drives one route from start to finish: leave the flags, start, settle, compare the landing,
// press Back once and compare again.
void Lobby::Run(const Route& route) {
    {
        testsupport::AnalyticsCapture analytics(world);
        // The flags must be in place before Start, because the landing is chosen from them when
        // the lobby starts.
        route.leave(*monitor, *playing, *data);
        Start();
        Settle();
        EXPECT_EQ(Stack(), route.stack);
        ExpectAtRest();
        // Both flags are good for one landing. If either survived, the next visit to the lobby
        // would be routed by a race that is long over.
        EXPECT_FALSE(playing->isSeasonLastMatch);
        EXPECT_FALSE(monitor->tournamentToRace);
        // The header belongs to the bare lobby and the Back button to anything above it, so
        // exactly one of the two shows at rest.
        EXPECT_EQ(p->powerGO->activeSelf(), route.stack.size() == 1);
        EXPECT_EQ(p->backGO->activeSelf(), route.stack.size() > 1);

        // The closing panel and its placement are read before Back, since afterwards top() is a
        // different panel. This compares the panel's own fields and does not count ads shown.
        ui_lobby_kid* closing = p->top();
        const std::string placement = closing->showInterWhenClose ? closing->close_ads_position : "";
        p->Back();
        Settle();
        ASSERT_NE(p->top(), nullptr);
        EXPECT_EQ(p->top()->Name(), route.afterBack);
        // With only the lobby on the stack nothing is closed, so no placement is expected whatever
        // the route says.
        EXPECT_EQ(placement, route.stack.size() > 1 ? route.interstitial : "");
        ExpectAtRest();
    }
}

TEST_F(LobbyStack, TheUpgradeRequestStaysForTheUpgradePanelAndTheTournamentOneIsUsedOnce) {
    testsupport::AnalyticsCapture analytics(world);
    monitor->requestRaceUpgrade = true;
    monitor->tournamentToRace = true;
    Start();
    Settle();
    EXPECT_TRUE(monitor->requestRaceUpgrade);  // the upgrade panel's race start clears it
    EXPECT_TRUE(monitor->tournamentToRace);    // not reached: the upgrade request came first
}

TEST_F(LobbyStack, ATournamentRoundLandsOnTheModesOnceAndReportsItsMode) {
    testsupport::AnalyticsCapture analytics(world);
    // This reuses the table's set-up, so the flag and the KNOCKOUT mode arrive together as they do
    // in the routing test.
    TournamentNext(*monitor, *playing, *data);
    Start();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"lobby", "track", "select_mode"}));
    EXPECT_FALSE(monitor->tournamentToRace);
    const auto events = analytics.EventTexts();
    // One event has to contain both words. Finding them in two separate events would not show that
    // the mode was reported with the race.
    EXPECT_NE(std::find_if(events.begin(), events.end(),
                           [](const std::string& e) { return e.find("tournament_KNOCKOUT") != std::string::npos && e.find("race") != std::string::npos; }),
              events.end())
        << ::testing::PrintToString(events);
}

// ---- hand-overs ----------------------------------------------------------------------------------

TEST_F(LobbyStack, OpeningAPanelAlreadyLowerMovesItToTheTop) {
    Start();
    p->OpenGarage();
    Settle();
    p->OpenRacer();
    Settle();
    // The garage is already at index 1 of {lobby, garage, racer}. It has to be moved and not added
    // again, which gives {lobby, racer, garage}; a second entry would make Back visit it twice.
    p->OpenGarageNoAds();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"lobby", "racer", "garage"}));
    ExpectAtRest();
}

TEST_F(LobbyStack, HomeFromThreeDeepClosesOnlyTheTopWithItsInterstitialThenOpensTheLobby) {
    Start();
    p->OpenGarage();
    Settle();
    p->OpenUpgradeGarage();
    Settle();
    // The placement depends on how the panel was opened: from the garage it is
    // "upgrade_back_garage", while a race request gives "upgrade_back_select_map".
    EXPECT_EQ(p->upgrade->close_ads_position, "upgrade_back_garage");
    p->OpenMap();
    Settle();
    // The upgrade panel is already on the stack {lobby, garage, upgrade, track}, so this call
    // lifts it over the track and the stack stays four deep.
    p->OpenUpgrade();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"lobby", "garage", "track", "upgrade"}));
    p->Home();
    // The top closes backwards at double speed first: the lobby is not yet shown.
    world.Step();
    EXPECT_TRUE(p->upgrade->gameObject()->activeSelf());
    EXPECT_TRUE(p->blocker->activeSelf());
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"lobby"}));
    EXPECT_TRUE(p->powerGO->activeSelf());
    EXPECT_FALSE(p->backGO->activeSelf());
    ExpectAtRest();
}

TEST_F(LobbyStack, BackWithOnlyTheLobbyReplaysItsOpening) {
    Start();
    Settle();
    p->Back();
    // Checked without a step in between, so Back must raise the busy flag during the call itself.
    // Otherwise a second tap in the same frame would get through.
    EXPECT_TRUE(p->isOpening);
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"lobby"}));
    ExpectAtRest();
}

// Each request, made while a hand-over runs, is dropped.
struct Overlap {
    const char* name;
    void (*request)(ui_lobby_processor&);
};
void PressBack(ui_lobby_processor& p) { p.Back(); }
void PressHome(ui_lobby_processor& p) { p.Home(); }
void PressUpgrade(ui_lobby_processor& p) { p.OpenUpgrade(); }
// Clear reports a refusal by returning false, and the check sits here because an Overlap request
// returns nothing.
void ClearAll(ui_lobby_processor& p) { EXPECT_FALSE(p.Clear()); }
void BusRace(ui_lobby_processor& p) { EventDispatcherExtension::DispatchEvent(&p, EventKey::RequestRace); }
void BusNewBike(ui_lobby_processor& p) { EventDispatcherExtension::DispatchEvent(&p, EventKey::RequestGetNewBike); }
// The season travels as an int inside std::any. The type matters, because a float or a string is
// rejected even when it spells the same number.
void BusMap(ui_lobby_processor& p) { EventDispatcherExtension::DispatchEvent(&p, EventKey::RequestOpenMapPanelV2, std::any(2)); }

TEST_F(LobbyStack, RequestsDuringAnyHandOverAreDroppedAndTheStackHolds) {
    const Overlap overlaps[] = {{"Back", PressBack}, {"Home", PressHome}, {"open", PressUpgrade}, {"Clear", ClearAll},
                                {"bus 300", BusRace}, {"bus 301", BusNewBike}, {"bus 2000", BusMap}};
    // The running hand-over: an open, a Back and a Home.
    void (*running[])(ui_lobby_processor&) = {[](ui_lobby_processor& q) { q.OpenRacer(); }, PressBack, PressHome};
    Start();
    // Three running hand-overs times seven requests gives 21 rounds on one lobby, so damage done
    // by an earlier round would also show up in a later one.
    for (auto run : running) {
        for (const Overlap& overlap : overlaps) {
            SCOPED_TRACE(overlap.name);
            // Each round starts from {lobby, garage}, which gives Back and Home a panel to close.
            p->OpenGarage();
            Settle();
            run(*p);
            // An ASSERT, because without a running hand-over the request below would rightly be
            // accepted and the round would prove nothing.
            ASSERT_TRUE(p->isOpening);
            world.Step(2);
            overlap.request(*p);
            world.Step();
            // Sent again a frame later, so the request is tried at two different moments of the
            // same hand-over.
            overlap.request(*p);
            Settle();
            ExpectAtRest();
            // An accepted race request would set this flag and open the upgrade panel, and an
            // accepted map request would open the track. These three checks therefore catch a
            // request that was merely postponed until the hand-over ended.
            EXPECT_FALSE(monitor->requestRaceUpgrade);
            EXPECT_NE(p->top(), p->map.get());
            EXPECT_NE(p->top(), p->upgrade.get());
            // Back to the bare lobby, so the next round does not start on a deeper stack.
            p->Home();
            Settle();
        }
    }
}

TEST_F(LobbyStack, BusRequestsOpenTheirPanels) {
    Start();
    // The same bus requests that are dropped during a hand-over must work at rest, which is why
    // each one is followed by Settle before the next.
    EventDispatcherExtension::DispatchEvent(p, EventKey::RequestRace);
    Settle();
    EXPECT_EQ(p->top(), p->upgrade.get());
    EXPECT_TRUE(monitor->requestRaceUpgrade);
    EXPECT_EQ(p->upgrade->close_ads_position, "upgrade_back_select_map");
    EventDispatcherExtension::DispatchEvent(p, EventKey::RequestGetNewBike);
    Settle();
    EXPECT_EQ(p->top(), p->garage.get());
    // A season of -1 still opens the track panel. The final stack also shows that the race request
    // put the upgrade panel directly on the lobby, with no track below it.
    EventDispatcherExtension::DispatchEvent(p, EventKey::RequestOpenMapPanelV2, std::any(-1));
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"lobby", "upgrade", "garage", "track"}));
    ExpectAtRest();
}

TEST_F(LobbyStack, ASeasonRequestThatIsNoWholeNumberIsIgnoredWithALogLine) {
    Start();
    // The capture has to exist before the events are sent, or their log lines would be missed.
    engine::testing::LogCapture log;
    EventDispatcherExtension::DispatchEvent(p, EventKey::RequestOpenMapPanelV2, std::any(std::string("2")));
    // A float of exactly 2 is refused as well: std::any is matched by its stored type and does not
    // convert 2.0f to an int.
    EventDispatcherExtension::DispatchEvent(p, EventKey::RequestOpenMapPanelV2, std::any(2.0f));
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"lobby"}));
    EXPECT_EQ(log.Count("no whole number"), 2);
}

TEST_F(LobbyStack, TheNewModePopupClearsTheStackAndOpensTheModes) {
    monitor->newTournamentAvailable = true;
    // An upgrade request is pending too, yet after the popup's race button only the lobby and the
    // modes may be left on the stack.
    monitor->requestRaceUpgrade = true;
    Start();
    // Read straight after Start, without a step: the flag is used up at once, so the popup is not
    // offered again on the next visit.
    EXPECT_FALSE(monitor->newTournamentAvailable);
    EXPECT_TRUE(p->newTournamentPopup->gameObject()->activeSelf());
    // The landing must have finished first, because Clear refuses while a hand-over is running.
    Settle();
    p->newTournamentPopup->Race();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"lobby", "select_mode"}));
    EXPECT_TRUE(monitor->tournamentPopupRaceRequest);
    ExpectAtRest();
}

// ---- animations that never end ----------------------------------------------------------------------

TEST_F(LobbyStack, APanelWithoutAnOpenStateOrWithALoopingOneStillFinishes) {
    // No "OPEN" state at all, and an "OPEN" that loops.
    p->garage->animator->SetController(OpenClip(0.3f, false, "IDLE"));
    // A looping state plays on for as long as the panel is shown, so waiting for it to stop would
    // keep the blocker up forever.
    p->racer->animator->SetController(OpenClip(0.3f, true));
    Start();
    p->OpenGarage();
    Settle(0.3f);  // the lobby's own closing, then nothing to wait for
    EXPECT_FALSE(p->isOpening);
    EXPECT_EQ(p->top(), p->garage.get());
    p->OpenRacer();
    // One pass of the loop is 0.3 s. The lobby must be free within 0.5 s, even though the animator
    // is still playing.
    Settle(0.5f);
    EXPECT_FALSE(p->isOpening);
    p->Back();
    Settle(0.5f);
    EXPECT_FALSE(p->isOpening);
    EXPECT_EQ(p->top(), p->garage.get());
    ExpectAtRest();
}

TEST_F(LobbyStack, AStateThatNeverMovesIsWaitedForItsLengthAndASecond) {
    // A controller without the "Speed" parameter: the state's speed reads 0 and it never plays.
    auto controller = OpenClip(0.3f);
    controller->states[0].speedParameter = "Missing";
    p->garage->animator->SetController(controller);
    Start();
    p->OpenGarage();
    // The wait for the garage is 0.3 + 1 = 1.3 s, after the lobby's own closing. Even if that
    // closing took its full 0.25 s, everything ends by 1.55 s, so the lobby is busy at 1.0 s and
    // free at 1.6 s.
    world.StepSeconds(1.0f);
    EXPECT_TRUE(p->isOpening);
    world.StepSeconds(0.6f);
    EXPECT_FALSE(p->isOpening);
    EXPECT_EQ(p->top(), p->garage.get());
    ExpectAtRest();
}

TEST_F(LobbyStack, AnAnimatorThatStopsTickingDoesNotHoldTheLobby) {
    Start();
    // A disabled animator never advances its state, so the hand-over needs a limit that does not
    // depend on the animation's progress.
    p->garage->animator->SetEnabled(false);
    p->OpenGarage();
    world.StepSeconds(0.2f);
    EXPECT_TRUE(p->isOpening);
    // At 1.4 s in total the wait must have been given up and the garage must be the settled top.
    world.StepSeconds(1.2f);
    EXPECT_FALSE(p->isOpening);
    ExpectAtRest();
}

TEST_F(LobbyStack, SwitchingTheControllerOffMidHandOverLiftsTheBlocker) {
    Start();
    p->OpenGarage();
    world.Step();
    ASSERT_TRUE(p->blocker->activeSelf());
    // Switching the object off also stops its coroutines, so the hand-over cannot finish and tidy
    // up by itself. The blocker and the busy flag are checked without a step, so they must be
    // reset during the deactivation; otherwise the lobby would come back ignoring all input.
    root->SetActive(false);
    EXPECT_FALSE(p->blocker->activeSelf());
    EXPECT_FALSE(p->isOpening);
    root->SetActive(true);
    // Opening another panel after the restart proves that no leftover busy state swallows
    // requests.
    p->OpenRacer();
    Settle();
    EXPECT_EQ(p->top(), p->racer.get());
}

// ---- header and daily reward ------------------------------------------------------------------------

TEST_F(LobbyStack, WithoutASelectedBikeTheHeaderIsEmpty) {
    p->powerText = Node("Power", true)->AddComponent<engine::Text>();
    p->motorNameText = Node("Name", true)->AddComponent<engine::Text>();
    p->stars = {Node("Star1", true), Node("Star2", true)};
    // Old values are filled in beforehand, so the empty strings below show that the header was
    // actively cleared and not just left alone.
    p->powerText->text = "999";
    p->motorNameText->text = "OLD";
    Start();
    EXPECT_EQ(p->powerText->text, "");
    EXPECT_EQ(p->motorNameText->text, "");
    EXPECT_FALSE(p->stars[0]->activeSelf());
    EXPECT_FALSE(p->stars[1]->activeSelf());
}

TEST(LobbyCountdown, WholeHoursAndMinutesAndNeverZero) {
    // The argument is in minutes and fractions are cut off: 307.9 minutes are 5 hours and 7.9
    // minutes, shown as "05H07M". Anything below one minute, negative values included, is raised
    // to "00H01M", and 59.5 minutes stay at 59 and do not roll over to another hour.
    EXPECT_EQ(ui_lobby_processor::CountdownText(5 * 60 + 7.9), "05H07M");
    EXPECT_EQ(ui_lobby_processor::CountdownText(0.2), "00H01M");
    EXPECT_EQ(ui_lobby_processor::CountdownText(-3), "00H01M");
    EXPECT_EQ(ui_lobby_processor::CountdownText(23 * 60 + 59.5), "23H59M");
}

TEST_F(LobbyStack, TheRewardLabelClaimsOnlyWhatThePopupWouldGive) {
    data->RefreshToday();
    // No day of the year is -1, so today's reward counts as unclaimed.
    data->dailyRewardLastDay = -1;
    data->receiveRewardIndex = 2;
    Start();
    // Available at the start: the label keeps its plain name until the state changes.
    world.StepSeconds(1.5f);
    EXPECT_EQ(p->dailyRewardClaimText->text, "REWARDS");
    // Claimed at 23:59:30 local: a countdown of at least a minute.
    data->dailyRewardLastDay = data->todayDayOfYear;
    const std::int64_t now = engine::Clock::NowTicks();
    // Whole days are cut off by the integer division, and one more day gives the next local
    // midnight. The clock is set in UTC, so it is moved by the difference and the time zone never
    // has to be known: from 10:00 local it moves 13 h 59 min 30 s, to 23:59:30.
    const std::int64_t midnight = (now / engine::Clock::TicksPerDay + 1) * engine::Clock::TicksPerDay;
    world.clock().Set(world.clock().UtcNowTicks() + (midnight - now) - 30 * engine::Clock::TicksPerSecond);
    // The day is read again after the clock has moved, and the reward is marked as claimed for
    // that day, so the label has to count down.
    data->RefreshToday();
    data->dailyRewardLastDay = data->todayDayOfYear;
    // The label has to catch up with each change within 1.1 s. Here about 29 s are left until
    // midnight, less than one minute, so the countdown shows its lowest value.
    world.StepSeconds(1.1f);
    EXPECT_EQ(p->dailyRewardClaimText->text, "00H01M");
    // Available again, but past the rewards the lobby hands out: no CLAIM.
    data->canReceiveExtra = true;
    data->receiveRewardIndex = 6;
    world.StepSeconds(1.1f);
    // Only the absence of CLAIM is required, so the test does not fix what the label shows in this
    // case.
    EXPECT_NE(p->dailyRewardClaimText->text, "CLAIM");
    data->receiveRewardIndex = 5;
    world.StepSeconds(1.1f);
    EXPECT_EQ(p->dailyRewardClaimText->text, "CLAIM");
}

}  // namespace

namespace {

// A panel of two slides, 0.3 s and 0.5 s, with no animator.
class SlidingPanel : public LobbyStack {
protected:
    UIAnimationAnchoredPosTwoWay* Slide(ui_lobby_kid* kid, const char* name, float duration) {
        GameObject* go = GameObject::Create(name, kid->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        // Kept inactive until the rect, offset and duration are set, so the slide cannot start
        // with default values. The garage around it is still closed, so switching the slide on
        // here does not play it yet.
        go->SetActive(false);
        auto* slide = go->AddComponent<UIAnimationAnchoredPosTwoWay>();
        slide->rectTransform = rect;
        slide->offset = engine::Vector2(0, -300);
        slide->duration = duration;
        go->SetActive(true);
        // The hand-over waits for the slides listed here; one that is only a child of the panel
        // would not be known to it.
        kid->animationPos.emplace_back(slide);
        return slide;
    }
};

TEST_F(SlidingPanel, TheOpeningEndsWithTheLastSlideAndAKilledSlideHoldsNothing) {
    // Without an animator the slides alone decide when the garage counts as open.
    p->garage->animator.reset();
    UIAnimationAnchoredPosTwoWay* quick = Slide(p->garage, "Quick", 0.3f);
    UIAnimationAnchoredPosTwoWay* slow = Slide(p->garage, "Slow", 0.5f);
    Start();
    Settle();
    // Removed only after the landing has settled. The lobby then closes without a clip to wait
    // for, so the times below measure the garage's slides alone.
    p->lobby->animator.reset();
    p->OpenGarage();
    // At 0.4 s the quick slide (0.3 s) is done and the slow one (0.5 s) is not, so the lobby is
    // still busy; at 0.6 s both are over. Ending with the first slide would fail the first check.
    world.StepSeconds(0.4f);
    EXPECT_TRUE(p->isOpening);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(p->isOpening);
    EXPECT_NEAR(slow->rectTransform->anchoredPosition().y, 0, 1e-3f);
    // Closing: the slow slide is killed half-way; Back still ends with the quick one.
    p->Back();
    world.Step();
    // A stopped tween never reports an end of its own, so Back must not go on waiting for it. The
    // next 0.35 s cover the quick slide's 0.3 s but not the slow one's full 0.5 s.
    slow->StopTween();
    world.StepSeconds(0.35f);
    EXPECT_FALSE(p->isOpening);
    EXPECT_EQ(p->top(), p->lobby.get());
    (void)quick;
}

}  // namespace
