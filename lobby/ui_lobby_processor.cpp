/*
 * Runs the lobby's panels as a stack with the lobby panel at the bottom: opening closes the panel
 * on top and pushes the new one, Back pops one, Home pops down to the lobby. Opens, bus requests
 * and the header buttons pass through Begin, which refuses while a hand-over is under way. The
 * hand-over routine raises isOpening and the blocker, waits for the panels' animations, then
 * lowers both. StartRouting fills the stack once and may land on another panel, depending on flags
 * in GamePlaying and LobbyMonitor. The daily reward label runs beside this in its own routine.
 */
#include "lobby/ui_lobby_processor.h"

#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventKey.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/MapPanelV2.h"
#include "lobby/TournamentNewModePanel.h"
#include "race/LobbyCameraController.h"
#include "services/AdManager.h"
#include "services/AppEventTracker.h"
#include "services/IAAController.h"
#include "vehicle/PowerHelper.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

using engine::Ref;
using engine::Routine;

namespace {

using Listener = EventDispatcherDelegateNonParams;
using PayloadListener = EventDispatcherDelegate;

}  // namespace

// ---- lifecycle ------------------------------------------------------------------------------------

void ui_lobby_processor::Awake() { StartRouting(); }

// The label runs whenever the controller does (the lobby root is hidden under the options screen).
void ui_lobby_processor::OnEnable() { StartCoroutine(DailyRewardLabelProcess()); }

void ui_lobby_processor::OnDisable() {
    // Every routine of this controller stops with it: none may leave the blocker up or the busy
    // flag set behind it.
    if (_blockerShown) SetShown(blocker, false);
    _blockerShown = false;
    // Begin refuses while this is set, so a flag left by a stopped hand-over would block every
    // later open, Back and Home.
    isOpening = false;
}

void ui_lobby_processor::OnDestroy() {
    // _listening is set only after StartRouting has registered all three events, so nothing is
    // dropped that was never added.
    if (_listening) {
        EventDispatcherExtension::DropEvent(this, EventKey::RequestRace, Listener(this, &ui_lobby_processor::RequestRace));
        EventDispatcherExtension::DropEvent(this, EventKey::RequestGetNewBike,
                                            Listener(this, &ui_lobby_processor::RequestGetNewBike));
        EventDispatcherExtension::DropEvent(this, EventKey::RequestOpenMapPanelV2,
                                            PayloadListener(this, &ui_lobby_processor::RequestOpenMapPanel));
        _listening = false;
    }
    // These delegates are built anew, from the same object and method pairs that StartRouting
    // added. If a handler changes there, it has to change here as well.
    if (engine::Button* b = backBtn.get()) b->onClick.Remove(engine::Delegate<void()>(this, &ui_lobby_processor::Back));
    if (engine::Button* b = homeBtn.get()) b->onClick.Remove(engine::Delegate<void()>(this, &ui_lobby_processor::Home));
    if (engine::Button* b = dailyRewardBtn.get())
        b->onClick.Remove(engine::Delegate<void()>(this, &ui_lobby_processor::OnDailyRewardClick));
}

// ---- start routing ----------------------------------------------------------------------------------

void ui_lobby_processor::StartRouting() {
    // The lobby goes in first because Back, Home and Clear pop only while more than one panel is
    // left, which keeps it at the bottom.
    if (!lobby) engine::Debug::LogError("[ui_lobby_processor] error: no lobby panel; the stack starts empty.");
    else kids.Push(lobby);
    if (engine::Button* b = backBtn.get()) b->onClick.Add(engine::Delegate<void()>(this, &ui_lobby_processor::Back));
    if (engine::Button* b = homeBtn.get()) b->onClick.Add(engine::Delegate<void()>(this, &ui_lobby_processor::Home));
    if (engine::Button* b = dailyRewardBtn.get())
        b->onClick.Add(engine::Delegate<void()>(this, &ui_lobby_processor::OnDailyRewardClick));

    // UpdateHeader hides the back and home buttons, so it has to run before the routing below,
    // which may show them again.
    UpdateHeader();
    // Both start as true so that a first check without a reward counts as a change and works out
    // availableDate. If a reward is waiting, nothing has changed and REWARDS_LABEL stays until the
    // state flips.
    dailyRewardState = lastDailyRewardState = true;
    if (engine::Text* t = dailyRewardClaimText.get()) t->text = REWARDS_LABEL;

    LobbyMonitor* monitor = LobbyMonitor::instance();
    GamePlaying* playing = GamePlaying::instance();
    GameData* data = GameData::instance();
    const int unlocked = data ? data->numLevelUnlock : 1;
    // Puts the map under the target panel, giving lobby, map, panel, so that Back leads to the map
    // and not straight to the lobby. It only arranges the stack and what is visible; the caller
    // still has to play the panel's opening.
    auto landOn = [&](const Ref<ui_lobby_kid>& panel) {
        kids.Push(map);
        kids.Push(panel);
        if (lobby) lobby->gameObject()->SetActive(false);
        SetShown(powerGO, false);
        SetShown(backGO, true);
        SetShown(homeGO, true);
    };
    // The integer division is 0 below 7, so this needs at least 7 unlocked levels: 6 / 7 is 0, 7 /
    // 7 is 1. At exactly 7, OpenChapter still falls back to the map, as it asks for 8.
    if (playing && playing->isSeasonLastMatch && unlocked / 7 != 0) {
        OpenChapter();
        playing->isSeasonLastMatch = false;
    } else if (monitor && monitor->requestRaceUpgrade) {
        if (!upgrade || !map) {
            engine::Debug::LogError("[ui_lobby_processor] error: no upgrade or map panel; the upgrade request lands on the lobby.");
        } else {
            landOn(upgrade);
            upgrade->UpdateCloseAdsPosition("upgrade_back_select_map");
            // landOn has already pushed the panel, so only its opening is played. OpenNewKid would
            // find the panel itself on top and might close it first.
            Begin(OpenDirect(upgrade));
        }
    } else if (monitor && monitor->tournamentToRace) {
        // Used once: nothing else on the stack clears it, and it would send every later lobby start
        // to the race modes.
        monitor->tournamentToRace = false;
        if (!mode || !map) {
            engine::Debug::LogError("[ui_lobby_processor] error: no mode or map panel; the tournament lands on the lobby.");
        } else {
            landOn(mode);
            Begin(OpenDirect(mode));
            const GameData::RaceMode raceMode = playing ? playing->raceData.raceMode : GameData::RaceMode::CLASSIC;
            AppEventTracker::PushEvent_ClickButton(std::string("tournament_") + GameData::RaceModeName(raceMode), "race");
        }
    } else if (monitor && monitor->tournamentPopupRaceRequest) {
        OpenMapNoAds();
    }

    // Separate from the routing above, so the popup can appear over whichever panel was landed on.
    // The flag is cleared first, so it is offered once.
    if (monitor && monitor->newTournamentAvailable) {
        monitor->newTournamentAvailable = false;
        if (TournamentNewModePanel* popup = newTournamentPopup.get()) {
            popup->gameObject()->SetActive(true);
            // The popup holds a Ref and tests it, so accepting after this controller is gone does
            // nothing.
            popup->onAccept = [self = Ref<ui_lobby_processor>(this)] {
                if (self) self->OnNewModeAccept();
            };
        }
    }

    EventDispatcherExtension::AddEvent(this, EventKey::RequestRace, Listener(this, &ui_lobby_processor::RequestRace));
    EventDispatcherExtension::AddEvent(this, EventKey::RequestGetNewBike, Listener(this, &ui_lobby_processor::RequestGetNewBike));
    EventDispatcherExtension::AddEvent(this, EventKey::RequestOpenMapPanelV2,
                                       PayloadListener(this, &ui_lobby_processor::RequestOpenMapPanel));
    _listening = true;
}

// ---- open operations --------------------------------------------------------------------------------

// Side effects of an open (the upgrade panel's interstitial placement, an audio ad) happen only
// when its hand-over starts: a dropped request changes nothing.
bool ui_lobby_processor::OpenKid(const Ref<ui_lobby_kid>& kid, const char* position, const char* button) {
    // Tested ahead of the panel so that a request during a hand-over is refused quietly, without
    // the missing-panel warning.
    if (isOpening) return false;
    if (!kid) {
        engine::Debug::LogWarningFormat("[ui_lobby_processor] no panel for \"{}\"; nothing opens.", button);
        return false;
    }
    if (!Begin(OpenNewKid(kid))) return false;
    // The click is reported only once Begin has accepted the hand-over, so refused presses are not
    // counted.
    AppEventTracker::PushEvent_ClickButton(position, button);
    return true;
}

// The placement name is kept by the panel and used when Back or Home closes it with its
// interstitial enabled. It depends on where the panel was opened from, hence the parameter. A null
// audioAd means no audio ad.
void ui_lobby_processor::OpenUpgradeFrom(const char* position, const char* closeAdsPosition, const char* audioAd) {
    if (!OpenKid(upgrade, position, "upgrade")) return;
    if (ui_lobby_kid* kid = upgrade.get()) kid->UpdateCloseAdsPosition(closeAdsPosition);
    if (audioAd) AdManager::ShowAudio(audioAd);
}

void ui_lobby_processor::OpenGarage() {
    if (OpenKid(garage, "lobby", "garage")) AdManager::ShowAudio("home_to_garage");
}
// Reports the same click as OpenGarage but leaves out the audio ad; the new-bike request uses it.
void ui_lobby_processor::OpenGarageNoAds() { OpenKid(garage, "lobby", "garage"); }
void ui_lobby_processor::OpenUpgrade() { OpenUpgradeFrom("lobby", "upgrade_back_lobby", "home_to_upgrade"); }
void ui_lobby_processor::OpenUpgradeNoAds() { OpenUpgradeFrom("lobby", "upgrade_back_lobby", nullptr); }
void ui_lobby_processor::OpenUpgradeGarage() { OpenUpgradeFrom("garage", "upgrade_back_garage", nullptr); }
void ui_lobby_processor::OpenRacer() { OpenKid(racer, "garage", "racer"); }
void ui_lobby_processor::OpenCustomize() { OpenKid(customize, "garage", "customize"); }
void ui_lobby_processor::OpenDecal() { OpenKid(decal, "customize", "decal"); }
void ui_lobby_processor::OpenMap() { OpenKid(map, "lobby", "track"); }
void ui_lobby_processor::OpenMapNoAds() { OpenMap(); }

void ui_lobby_processor::OpenChapter() {
    GameData* data = GameData::instance();
    // The chapter panel needs 8 unlocked levels. Below that, or without the panel or game data,
    // the map opens in its place.
    if (chapter && data && data->numLevelUnlock >= 8) OpenKid(chapter, "lobby", "chapter");
    else OpenMap();
}

void ui_lobby_processor::OpenSelectMode() {
    if (OpenKid(mode, "race", "campaign_enter")) AdManager::ShowAudio("home_to_upgrade");
}

// The map opens from the callback given to the interstitial. The controller may be gone or busy by
// the time it runs, so the Ref is tested there and OpenKid checks isOpening again.
void ui_lobby_processor::OpenRaceGarage() {
    if (isOpening) return;
    InAppAdvertising::IAAController::ShowInterstitialAds(
        [self = Ref<ui_lobby_processor>(this)] {
            if (self) self->OpenKid(self->map, "garage", "race");
        },
        "garage_to_race", false);
}

void ui_lobby_processor::Back() {
    const bool started = Begin(BackProcess());
    if (!started) return;
    // The name is read after Begin, so the event carries whatever panel is on top at that point,
    // or an empty name when there is none.
    ui_lobby_kid* now = top();
    AppEventTracker::PushEvent_ClickButton(now ? now->Name() : std::string(), "back");
}

void ui_lobby_processor::Home() {
    const bool started = Begin(HomeProcess());
    if (!started) return;
    ui_lobby_kid* now = top();
    AppEventTracker::PushEvent_ClickButton(now ? now->Name() : std::string(), "home");
}

// Empties the stack down to its bottom panel without animation or interstitial. Only the top one
// is switched off, since a hand-over closes the panel it covers: from lobby, map, upgrade, the
// upgrade panel is force-closed and the map merely popped. Returns false and changes nothing
// during a hand-over.
bool ui_lobby_processor::Clear() {
    if (isOpening) return false;
    if (kids.Count() > 1)
        if (ui_lobby_kid* kid = kids.Pop().get()) kid->ForceClose();
    while (kids.Count() > 1) kids.Pop();
    return true;
}

void ui_lobby_processor::OnNewModeAccept() {
    // The stack is cleared first so that Back from the mode panel leads to the lobby and not to
    // whatever was open when the popup was accepted.
    if (!Clear()) return;
    OpenSelectMode();
}

// ---- bus requests -----------------------------------------------------------------------------------

void ui_lobby_processor::RequestRace() {
    // Tested before the monitor's flag is set, so a dropped request leaves no trace that a later
    // lobby start would act on.
    if (isOpening) {
        engine::Debug::Log("[ui_lobby_processor] a race request came during a panel change and is dropped.");
        return;
    }
    if (LobbyMonitor* monitor = LobbyMonitor::instance()) monitor->requestRaceUpgrade = true;
    OpenUpgradeNoAds();
    // Replaces the "upgrade_back_lobby" placement that OpenUpgradeNoAds has just set, so it must
    // come after that call.
    if (ui_lobby_kid* kid = upgrade.get()) kid->UpdateCloseAdsPosition("upgrade_back_select_map");
}

void ui_lobby_processor::RequestGetNewBike() {
    if (isOpening) {
        engine::Debug::Log("[ui_lobby_processor] a new-bike request came during a panel change and is dropped.");
        return;
    }
    OpenGarageNoAds();
}

void ui_lobby_processor::RequestOpenMapPanel(const std::any& season) {
    // The pointer form of any_cast gives null on a mismatch where the other form throws. The type
    // must be exactly int: a long or a string is turned away here.
    const int* value = std::any_cast<int>(&season);
    if (!value) {
        engine::Debug::LogWarningFormat("[ui_lobby_processor] the season-map request carries no whole number ({}); ignored.",
                                        season.has_value() ? season.type().name() : "nothing");
        return;
    }
    if (isOpening) {
        engine::Debug::Log("[ui_lobby_processor] a season-map request came during a panel change and is dropped.");
        return;
    }
    // The chapter is set before the hand-over starts, so the map already has it when its opening
    // plays.
    if (MapPanelV2* panel = mapPanelV2.get()) panel->SetChapter(*value);
    if (!map) {
        engine::Debug::LogWarning("[ui_lobby_processor] no map panel; the season-map request opens nothing.");
        return;
    }
    // Goes to Begin directly and not through OpenKid, because no button was pressed and no click
    // should be reported.
    Begin(OpenNewKid(map));
}

// ---- hand-overs -------------------------------------------------------------------------------------

bool ui_lobby_processor::Begin(Routine routine) {
    // OnDisable stops the routines and resets the busy state, so nothing new may start until the
    // controller is active again.
    if (isOpening || !isActiveAndEnabled()) return false;
    StartCoroutine(std::move(routine));
    return true;
}

// The flag and the blocker change together. _blockerShown remembers who raised the blocker, so
// OnDisable lowers it only if it was raised here.
void ui_lobby_processor::Busy(bool on) {
    isOpening = on;
    SetShown(blocker, on);
    _blockerShown = on;
}

ui_lobby_kid* ui_lobby_processor::top() const { return kids.Peek().get(); }

Routine ui_lobby_processor::OpenNewKid(Ref<ui_lobby_kid> newKid) {
    // The flag is raised by the routine and not by Begin, so it is tested again here: if two were
    // accepted before either ran, the second ends at this line.
    if (isOpening || !newKid) co_return;
    Busy(true);
    SetShown(powerGO, false);
    // Passing false suppresses the interstitial, which is meant for leaving a panel by Back or
    // Home. A panel that is already switched off has no closing to play.
    if (ui_lobby_kid* current = top(); current && current->gameObject()->activeSelf()) co_await current->Close(false);
    // The panel may be destroyed while the closing is awaited, so the Ref is tested again after
    // each wait.
    if (newKid) {
        TurnOffLobbyCameraFor(newKid.get());
        co_await newKid->Open();
    }
    if (newKid) {
        // Removing first keeps a panel from being on the stack twice. Opening the map from lobby,
        // map, upgrade gives lobby, upgrade, map.
        kids.Remove(newKid);
        kids.Push(newKid);
    }
    Busy(false);
    SetShown(backGO, true);
    SetShown(homeGO, true);
}

// The panel is popped before it closes, so Peek then finds the one beneath, which is opened again.
// With only the lobby left nothing is popped, and the lobby's opening is simply replayed.
Routine ui_lobby_processor::BackProcess() {
    if (isOpening) co_return;
    Busy(true);
    SetShown(backGO, false);
    SetShown(homeGO, false);
    if (kids.Count() > 1)
        if (Ref<ui_lobby_kid> popped = kids.Pop()) co_await popped->Close(true);
    // Back at the lobby, the header is read anew because the selected bike may have changed in
    // another panel. UpdateHeader also keeps back and home hidden.
    if (kids.Count() <= 1) {
        SetShown(powerGO, true);
        UpdateHeader();
        OpenMainLobbyCamera();
    } else {
        SetShown(backGO, true);
        SetShown(homeGO, true);
    }
    if (Ref<ui_lobby_kid> now = kids.Peek()) {
        // Comes after OpenMainLobbyCamera, so a panel marked as not needing the lobby camera has
        // the last word.
        TurnOffLobbyCameraFor(now.get());
        co_await now->Open();
    }
    Busy(false);
}

// Only the top panel plays its closing and may show its interstitial. The ones between it and the
// lobby were closed when they were covered, so they are popped without a wait.
Routine ui_lobby_processor::HomeProcess() {
    if (isOpening) co_return;
    Busy(true);
    SetShown(backGO, false);
    SetShown(homeGO, false);
    if (kids.Count() > 1)
        if (Ref<ui_lobby_kid> popped = kids.Pop()) co_await popped->Close(true);
    while (kids.Count() > 1) kids.Pop();
    SetShown(powerGO, true);
    UpdateHeader();
    OpenMainLobbyCamera();
    if (Ref<ui_lobby_kid> home = lobby) co_await home->Open();
    Busy(false);
}

// Plays an opening without closing anything or touching the stack, for StartRouting, where landOn
// has done both.
Routine ui_lobby_processor::OpenDirect(Ref<ui_lobby_kid> kid) {
    if (isOpening || !kid) co_return;
    Busy(true);
    co_await kid->Open();
    Busy(false);
}

void ui_lobby_processor::OpenMainLobbyCamera() {
    if (LobbyCameraController* c = cameraController.get()) c->OpenMainLobby();
}

void ui_lobby_processor::TurnOffLobbyCameraFor(const ui_lobby_kid* kid) {
    if (!kid || !kid->NoNeedForLobbyCamera()) return;
    if (LobbyCameraController* c = cameraController.get()) c->TurnOffLobbyCamera();
}

void ui_lobby_processor::SetShown(const Ref<engine::GameObject>& go, bool shown) {
    // SetActive is skipped when the object's own flag already matches. A hidden parent does not
    // count, as activeSelf looks only at the object itself.
    if (engine::GameObject* g = go.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

// ---- header and daily reward ------------------------------------------------------------------------

void ui_lobby_processor::UpdateHeader() {
    // Without a selected bike or its catalogue entry the texts are blanked and all stars go out,
    // so no earlier bike stays on show. Back and home are hidden too; a caller that needs them
    // must show them afterwards.
    GameData* data = GameData::instance();
    GameData::PurchaseMotorbike* bike = data ? data->selectPurchaseMotorbike() : nullptr;
    const MotorbikeData* model = bike ? bike->data : nullptr;
    if (engine::Text* t = powerText.get()) t->text = model ? std::to_string(static_cast<int>(PowerHelper::GetPower(*bike))) : "";
    if (engine::Text* t = motorNameText.get()) t->text = model ? model->modelName : "";
    const int tier = model ? model->tier : 0;
    for (std::size_t i = 0; i < stars.size(); ++i) SetShown(stars[i], static_cast<int>(i) < tier);
    SetShown(backGO, false);
    SetShown(homeGO, false);
}

void ui_lobby_processor::OnDailyRewardClick() { AppEventTracker::PushEvent_ClickButton("lobby", "daily_reward"); }

std::string ui_lobby_processor::CountdownText(double minutes) {
    // Anything below one minute, a moment already past included, shows as "00H01M". Otherwise both
    // parts round down: 125.7 minutes give 2 hours and 5.7 minutes, shown as "02H05M".
    minutes = std::max(1.0, minutes);
    const long long hours = static_cast<long long>(std::floor(minutes / 60));
    const long long rest = static_cast<long long>(std::floor(std::fmod(minutes, 60.0)));
    return fmt::format("{:02}H{:02}M", hours, rest);
}

void ui_lobby_processor::UpdateDailyRewardLabel() {
    GameData* data = GameData::instance();
    // The label claims only what the lobby's popup would hand out.
    dailyRewardState = data && data->IsDailyRewardAvailable() && data->receiveRewardIndex <= LAST_DAILY_REWARD_INDEX;
    // The claim text and the target time are set only when the state flips; the countdown below is
    // rewritten on every call.
    if (dailyRewardState != lastDailyRewardState) {
        if (dailyRewardState) {
            if (engine::Text* t = dailyRewardClaimText.get()) t->text = CLAIM_LABEL;
        } else {
            const std::int64_t now = engine::Clock::NowTicks();
            // Finds the next day boundary of the clock. Division truncates towards zero, so a
            // negative time needs the extra step down: if a day had 10 ticks, 23 would give day 2
            // and boundary 30, and -3 would give day 0, corrected to -1, and boundary 0.
            std::int64_t day = now / engine::Clock::TicksPerDay;
            if (now % engine::Clock::TicksPerDay < 0) --day;
            availableDate = (day + 1) * engine::Clock::TicksPerDay;
        }
        lastDailyRewardState = dailyRewardState;
    }
    if (!dailyRewardState) {
        // Ticks become seconds and then minutes. The cast to double comes before the division, so
        // the fraction is kept until CountdownText rounds it down.
        const double minutes = static_cast<double>(availableDate - engine::Clock::NowTicks()) /
                               static_cast<double>(engine::Clock::TicksPerSecond) / 60.0;
        if (engine::Text* t = dailyRewardClaimText.get()) t->text = CountdownText(minutes);
    }
}

Routine ui_lobby_processor::DailyRewardLabelProcess() {
    for (;;) {
        // Updating before the wait gives the label its right text as soon as the routine runs, not
        // a second later. The loop has no exit of its own and ends when the controller is
        // disabled.
        UpdateDailyRewardLabel();
        co_await engine::WaitForSeconds(1);
    }
}
