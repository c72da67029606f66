/*
 * Balances a computer rider each frame by composing two values, a speed modifier and an extra
 * speed, and handing them to its bike. Update does nothing until Init has finished, and LoadData
 * supplies the slot's tuning for the phases. Update compares the race progress of bot and player,
 * then picks the start boost, the alternating phases with their follow and ahead factors, or the
 * knockout rules. Timers, phaseIndex and smoothing state persist between frames, while each full
 * pass rebuilds modifyValue and extraValue from 1 and 0.
 */
#include "race/AISystemUpdater.h"
#include "engine/time/Time.h"
#include "engine/math/Mathf.h"
#include "data/TournamentGameData.h"
#include "race/KnockoutGame.h"

#include "data/GamePlaying.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "foundation/CTime.h"
#include "race/AIController.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// Falls back to level 1, so callers that subtract one get index 0 when there is no GamePlaying.
int RaceLevel() {
    const GamePlaying* playing = GamePlaying::instance();
    return playing ? playing->raceData.level : 1;
}

bool InTournament() {
    const GamePlaying* playing = GamePlaying::instance();
    return playing && playing->raceType == GameData::RaceType::Tournament;
}

MotorbikeController* PlayersBike() {
    InGameManager* manager = InGameManager::instance();
    LinkController* user = manager ? manager->userLink.get() : nullptr;
    return user ? user->motorbike.get() : nullptr;
}

}  // namespace

std::string AISystemUpdater::Stats::ToString() const {
    return fmt::format("{:.2f} | {:.2f} | {:.2f} | {:.2f}", speed, torque, curve, brakeTorque);
}

void AISystemUpdater::LoadData(int index) { statsModifier = &AIData::Instance()->GetModifier(index); }

void AISystemUpdater::SetController(AIController* controller) { aiController = controller; }

float AISystemUpdater::Progress(const MotorbikeController& bike, int lineCount) {
    const int laps = bike.resultBoard.lap - bike.resultBoard.wrongLap;
    return static_cast<float>(laps) * 100.0f * static_cast<float>(lineCount) +
           static_cast<float>(bike.roadLineIndex) * 100.0f + bike.roadDistanceFromLine;
}

engine::Routine AISystemUpdater::Init(MotorbikeController* controller) {
    co_await engine::WaitForSeconds(1);
    engine::Ref<MotorbikeController> bike = controller;
    if (!bike) co_return;
    AIData* data = AIData::Instance();
    const int index = RaceLevel() - 1;
    init = true;
    aiMotorController = bike;
    // One unit of the asset's distance equals one road line, so 3 becomes 300 in the units of
    // Progress.
    startStats.x = data->GetStartBoostDistance(index) * 100;
    startStats.y = data->GetBoostStats(index);
    followSpeedExtra = data->GetExtraSpeed(index);
}

void AISystemUpdater::SetDataBaseOnPlayer(MotorbikeController* bot, MotorbikeController* player, float modifier) {
    if (!bot || !player) return;
    bot->speed.top = player->speed.top;
    bot->torque = player->torque;
    bot->curveResistance = player->curveResistance;
    bot->brakeTorque = player->brakeTorque;
    const MotorbikeData fallback;
    const MotorbikeData& d = bot->data ? *bot->data : fallback;
    // The base stats above are assigned but the offsets are added to, so a repeated call for the
    // same bot would stack another upgrade.
    bot->speed.topOffset1 += d.GetUpgradeValue(MotorbikeController::AI_UPGRADE_SPEED, modifier, false, false);
    bot->torqueOffset1 += d.GetUpgradeValue(MotorbikeController::AI_UPGRADE_TORQUE, modifier, false, false);
    bot->curveResistanceOffset1 += d.GetUpgradeValue(MotorbikeController::AI_UPGRADE_CURVE, modifier, false, false);
    bot->brakeTorqueOffset1 += d.GetUpgradeValue(MotorbikeController::AI_UPGRADE_BRAKE, modifier, false, false);
}

AISystemUpdater::PhaseKind AISystemUpdater::ShouldWeUpdate() const {
    const GamePlaying* playing = GamePlaying::instance();
    const GameData::RaceMode mode = playing ? playing->raceData.raceMode : GameData::RaceMode::CLASSIC;
    MotorbikeController* bot = aiMotorController.get();
    switch (mode) {
        case GameData::RaceMode::CLASSIC:
            return bot && statsModifier && bot->positionPercentage < statsModifier->stopPhaseAtPercentage
                       ? PhaseKind::Normal
                       : PhaseKind::None;
        case GameData::RaceMode::KNOCKOUT: {
            InGameManager* manager = InGameManager::instance();
            const auto* knockout = manager ? engine::As<KnockoutGame>(manager->knockoutMode.get()) : nullptr;
            if (!knockout) return PhaseKind::None;
            // With the default of 3, three participants still run the normal phases and two switch
            // to the knockout rules.
            return static_cast<int>(knockout->participants.size()) >= AIData::Instance()->racer_count_to_start
                       ? PhaseKind::Normal
                       : PhaseKind::Knockout;
        }
    }
    return PhaseKind::None;
}

void AISystemUpdater::Update() {
    if (!init) return;
    if (const VeskManager* vesk = VeskManager::Instance.get(); vesk && vesk->BUILD_CREATIVE_VERSION) return;
    MotorbikeController* bot = aiMotorController.get();
    InGameManager* manager = InGameManager::instance();
    if (!bot || !manager) return;
    if (!playerController) {
        MotorbikeController* player = PlayersBike();
        if (!player) return;
        playerController = player;
        const int map = AIData::Instance()->GetAIMap(RaceLevel() - 1);
        // A map value of 100 leaves the bot on its own stats.
        if (map != 100) SetDataBaseOnPlayer(bot, player, static_cast<float>(map));
    }
    MotorbikeController* player = playerController.get();
    if (!player) return;

    AIController* rider = aiController.get();
    // A bot pointing more than 15 off its course, to either side, gets neutral values, and the
    // phase timers stand still meanwhile.
    if (rider && std::fabs(rider->DrivingWrongAngle()) > 15) {
        modifyValue = 1;
        extraValue = 0;
        Apply();
        return;
    }

    const RoadData* road = manager->roadData.get();
    const int lines = road ? road->count : 0;
    const float p = Progress(*player, lines);
    const float v = Progress(*bot, lines);
    // Taken once, at the first update that sees the start flag. Until then sinceGrid is 0, so any
    // positive boost distance already selects the boost.
    if (!gridProgressTaken && bot->resultBoard.start) {
        gridProgress = v;
        gridProgressTaken = true;
    }
    extraValue = 0;
    modifyValue = 1;
    // The boost runs off the grid until the bot has come its distance from its own place.
    const float sinceGrid = gridProgressTaken ? v - gridProgress : 0.0f;
    if (sinceGrid < startStats.x) {
        modifyValue = startStats.y;
    } else {
        const PhaseKind kind = ShouldWeUpdate();
        if (kind == PhaseKind::Knockout) {
            CheckKnockoutPhase(v - p);
        } else if (kind == PhaseKind::Normal) {
            // Has to run before the factors below, because it assigns modifyValue and they
            // multiply the result.
            UpdatePhase();
            const AIData* data = AIData::Instance();
            if (v < p) {
                modifyValue *= data->GetFollowModifier(p - v);
                // Replaces whatever extra speed UpdatePhase has just set for an override phase.
                extraValue = followSpeedExtra;
                if (!InTournament()) isJustBehindBefore = true;
            } else {
                // Caught up with the player (reached or passed him since last behind): the
                // override phase starts.
                if (isJustBehindBefore && statsModifier) {
                    isJustBehindBefore = false;
                    // The override borrows the slot's current timings but takes its own speed
                    // range. Its two timers are copies, so counting them down leaves the slot's
                    // values alone, and phaseIndex 0 makes it begin with the rising ramp.
                    overrider.Override(data->OverrideMin(), data->OverrideMax(), statsModifier->time_change,
                                       statsModifier->time_keep);
                    modifierOverrideTimeChange = statsModifier->time_change;
                    modifierOverrideTimeKeep = statsModifier->time_keep;
                    phaseIndex = 0;
                }
                if (v > p) modifyValue *= data->GetAheadModifier(v - p);
            }
        }
    }
    // Comes after every branch, so no extra speed reaches the bike in a tournament, whichever
    // phase set it.
    if (InTournament()) extraValue = 0;
    Apply();
}

// Here distance is the bot's progress minus the player's, positive when the bot leads. Branches
// that assign nothing leave the neutral 1 set by Update.
void AISystemUpdater::CheckKnockoutPhase(float distance) {
    InGameManager* manager = InGameManager::instance();
    KnockoutGame* knockout = manager ? engine::As<KnockoutGame>(manager->knockoutMode.get()) : nullptr;
    if (!knockout) return;
    const AIData* data = AIData::Instance();
    const auto& xyz = data->knockout_xyz;
    const auto& acbd = data->knockout_acbd;
    const float dt = engine::Time::deltaTime();
    const bool playerLast = knockout->IsPlayerLast();
    // While the hold runs, the modifier stays at the target and no phase is chosen. It ends when
    // its time is spent, or early once currentTime is below 4 with the player last. Resetting
    // lastKnockoutPhase makes the next smoothing begin from its start value instead of the stored
    // one.
    if (delayKnockoutD > 0) {
        modifyValue = acbd[1];
        delayKnockoutD -= dt;
        if (delayKnockoutD <= 0 || (knockout->currentTime < 4 && playerLast)) {
            delayKnockoutD = 0;
            lastKnockoutPhase = -1;
        }
        return;
    }
    int phase = 1;
    // Phase 2 means the player is last. Otherwise phase 3 applies while currentTime is above 5 or
    // throughout round 1, and phase 1 covers the rest.
    if (playerLast) phase = 2;
    else if (knockout->currentTime > 5 || TournamentGameData::Instance()->Round() == 1) phase = 3;
    // A critically damped step towards the target, from the last value while the phase holds.
    auto smooth = [&](float start, float target, float time) {
        const float current = phase == lastKnockoutPhase ? targetModify : start;
        targetModify = engine::Mathf::SmoothDamp(current, target, veloc, time, dt);
        return targetModify;
    };
    if (phase == 3) {
        modifyValue = smooth(acbd[0], acbd[1], acbd[2]);
        // The hold begins only once the smoothed value equals the target exactly.
        if (modifyValue == acbd[1]) delayKnockoutD = acbd[3];
    } else if (phase == 2) {
        if (distance > xyz[0]) modifyValue = smooth(modifyValue, xyz[1], xyz[2]);
    } else if (distance > 0) {
        const float s = smooth(modifyValue, xyz[1], xyz[2]);
        // The lead cuts the smoothed value further, by at most half. With a scale of 300, a lead
        // of 150 multiplies it by 0.75 and a lead of 300 or more by 0.5. A scale of 0 or less
        // counts as a full lead and avoids the division.
        modifyValue = s * (1 - 0.5f * std::min(1.0f, xyz[0] > 0 ? distance / xyz[0] : 1.0f));
    }
    lastKnockoutPhase = phase;
}

void AISystemUpdater::Apply() {
    MotorbikeController* bot = aiMotorController.get();
    if (!bot) return;
    bot->SetModifier(modifyValue, false);
    bot->SetExtraValue(extraValue, false);
}

// The override goes first while its timers sum to more than zero, and the normal timers pause
// during it. Its extra speed is drawn anew on every call, so it can vary from frame to frame.
void AISystemUpdater::UpdatePhase() {
    if (modifierOverrideTimeChange + modifierOverrideTimeKeep > 0) {
        extraValue = followSpeedExtra * AIData::Instance()->OvertakeExtraModifier();
        UpdatePhaseStats(overrider, modifierOverrideTimeChange, modifierOverrideTimeKeep, false);
    } else if (statsModifier) {
        UpdatePhaseStats(*statsModifier, timeChange, timeKeep);
    }
}

// Runs one ramp followed by one hold. The timers come in by reference, so the same code counts
// down either the normal or the override pair.
void AISystemUpdater::UpdatePhaseStats(const AIStatsModifier& m, float& change, float& keep, bool rearm) {
    const float dt = CTime::deltaTime();
    if (change > 0) {
        // As the timer runs out, t falls from 1 to 0, so even phases climb from spd_min to spd_max
        // and odd ones descend. With a range of 1.9 to 2.1, a time_change of 4 and 1 left, t is
        // 0.25: an even phase gives 2.05, an odd one 1.95.
        const float t = m.time_change > 0 ? change / m.time_change : 0.0f;
        const float factor = phaseIndex % 2 == 0 ? 1 - t : t;
        modifyValue = m.Modify(factor);
        change -= dt;
    } else if (keep > 0) {
        modifyValue = m.spd_max;
        keep -= dt;
        if (keep < 0) {
            // Flips the direction of the next ramp. Writing both timers also discards the small
            // negative remainders left by the last frame steps.
            ++phaseIndex;
            change = rearm ? m.time_change : 0.0f;
            keep = rearm ? m.time_keep : 0.0f;
        }
    } else if (phaseIndex % 2 == 0) {
        // Both timers start at zero, so the first normal phase arrives here to load them, and the
        // modifier stays at 1 for that frame.
        NextInterval();
    }
}

void AISystemUpdater::NextInterval() {
    ++intervalCount;
    if (!statsModifier) return;
    // The draw comes before the timers are copied so that they use the new values. The modifier is
    // shared, so other riders on the slot see the new draw too.
    if (intervalCount % 4 == 0) statsModifier->UpdateRandomStats();
    timeKeep = statsModifier->time_keep;
    timeChange = statsModifier->time_change;
}
