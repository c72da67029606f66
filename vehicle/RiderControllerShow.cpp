// Show mode: the rider idles on a bike in the lobby and garage, driven only by clips, while the
// bike's body sinks and rises under its weight.
#include "vehicle/RiderController.h"

#include "data/MotorbikeData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "foundation/TransformHelper.h"
#include "foundation/Vector3Tool.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderModel.h"

#include <string>

using engine::Vector3;
using engine::WaitForNextFrame;
using engine::WaitForSeconds;

namespace {

// In show mode the original model is used and any race copy is destroyed. InitializeShow places
// the rider and starts two routines: IdleProcess picks clips for the show type and the bike type,
// and MotorbikeBodyProcess moves two seat offsets that ApplySeatOffsets hands to the bike's body.
// The routines don't call each other; the body routine watches the clip player for the one clip in
// which the rider leaves the seat. The clip player must therefore be set before they start.
MotorbikeData::MotorbikeType TypeOf(const MotorbikeController* bike) {
    return bike && bike->data ? bike->data->type : MotorbikeData::MotorbikeType::None;
}

// Integer draws of the idle choices include both ends.
int RandomInclusive(int min, int max) { return engine::Random::Range(min, max + 1); }

std::string BaseIdle(int n) { return std::string(RiderController::IDLE_BASE_ANIMATION) + std::to_string(n); }
std::string Variation(int n) { return std::string(RiderController::IDLE_ANIMATION) + std::to_string(n); }

constexpr const char* kIdleLoop = "Idle Loop";
constexpr const char* kSeatOffIdle = "Idle6";  // the variation during which the rider leaves the seat

}  // namespace

// Works on the bike's original model, not its race copy. With no bike, model or body nothing
// moves, but the offsets keep their values for a later call.
void RiderController::ApplySeatOffsets() {
    MotorbikeController* bike = _motorbike.get();
    MotorbikeModel* show = bike ? bike->modelOriginal.get() : nullptr;
    TransformHelper* body = show ? show->body.get() : nullptr;
    if (!body) return;
    body->PositionFixed(_motorbikeSeatSuspensionPositionOffset);
    body->RotateFixed(_motorbikeSeatSuspensionRotationOffset);
}

// Ends race mode as well: play turns the pose step off, and the race copy goes along with every
// pointer into it. The offsets are put back to the seated values first, since an earlier show may
// have stopped with the bike half raised.
void RiderController::InitializeShow(MotorbikeController* motorbike, ShowType showType) {
    play = false;
    _motorbike = motorbike;
    _motorbikeSeatSuspensionPositionOffset = MotorbikeController::SEAT_SUSPENSION_POSITION_OFFSET;
    _motorbikeSeatSuspensionRotationOffset = MotorbikeController::SEAT_SUSPENSION_ROTATION_OFFSET;
    ApplySeatOffsets();
    DestroyRaceModel();
    if (engine::GameObject* shadow = shawdow.get()) shadow->SetActive(showType == ShowType::NewPose);

    engine::Transform* t = transform();
    if (showType == ShowType::NewPose) {
        // Standing beside the bike.
        t->SetLocalPosition({-0.8f, 0, 0.35f});
        t->SetLocalEulerAngles({0, 60, 0});
        t->SetLocalScale(Vector3::one() * 0.95f);
    } else {
        InitializeMotorbikeShow(motorbike);
    }

    if (RiderModel* original = modelOriginal.get()) {
        original->gameObject()->SetActive(true);
        _animation = original->clipPlayer();
    } else {
        _animation.reset();
        engine::Debug::LogWarningFormat("[RiderController] {}: no rider model to show", gameObject()->name());
    }
    // This also ends riding routines still running from a race, which would go on changing offsets
    // and flags behind the show.
    StopAllCoroutines();
    StartCoroutine(IdleProcess(showType));
    StartCoroutine(MotorbikeBodyProcess(showType));
}

// Can also be called alone to move the rider to another bike, as it sets _motorbike itself. The
// seat offsets are applied as they stand, so the new bike takes over the current height. A bike
// without a mount leaves the rider where it is.
void RiderController::InitializeMotorbikeShow(MotorbikeController* motorbike) {
    _motorbike = motorbike;
    MotorbikeModel* show = motorbike ? motorbike->modelOriginal.get() : nullptr;
    if (engine::Transform* mount = show ? show->riderPosition.get() : nullptr) {
        transform()->SetLocalPosition(mount->position());
        transform()->SetLocalRotation(mount->rotation());
    }
    ApplySeatOffsets();
}

void RiderController::ReadyPlayMotion() {
    if (engine::Animation* clips = modelOriginal ? modelOriginal->clipPlayer() : nullptr) clips->Play(START_ANIMATION);
}

void RiderController::PlayStartAnim() {
    if (engine::Animation* clips = modelOriginal ? modelOriginal->clipPlayer() : nullptr) clips->Play(Variation(2));
}

int RiderController::IdleBaseNumber(MotorbikeData::MotorbikeType type) {
    // The draw starts at 0 and the clip numbers at 1. For bikes other than scooters, draws 3 and 4
    // both give idle 4, which makes it twice as likely as the others.
    const int a = RandomInclusive(0, IDLE_BASE_ANIMATION_SIZE - 1);
    // Only scooters sit on base idle 5; other bikes get base idle 4 in its place.
    return type != MotorbikeData::MotorbikeType::Scooter && a == 4 ? 4 : a + 1;
}

// Draws again until the number differs from the previous one, so no variation follows itself; pass
// -1 when there is none. The draws must lead to at least two different numbers, or the loop
// wouldn't end.
int RiderController::IdleVariationNumber(MotorbikeData::MotorbikeType type, int previous) {
    const bool scooter = type == MotorbikeData::MotorbikeType::Scooter;
    const bool sport = type == MotorbikeData::MotorbikeType::Sport;
    for (;;) {
        const int b = RandomInclusive(0, IDLE_ANIMATION_SIZE - 1);
        int c = b + 1;
        // Scooters and sport bikes get 3 in place of 2, and scooters also get 5 in place of 6. The
        // replaced numbers aren't lost draws: 3 and 5 simply come up more often.
        if ((scooter || sport) && b == 1) c = 3;
        if (scooter && b == 5) c = 5;
        if (c != previous) return c;
    }
}

// The single-clip types start their clip and end, and None leaves all clips stopped. NewPose and
// All run on until the clip player is gone, which is tested again after the waits. The bike type
// is read once, so a change of bike needs a new start.
engine::Routine RiderController::IdleProcess(ShowType showType) {
    engine::Animation* clips = _animation.get();
    if (!clips) co_return;
    const MotorbikeData::MotorbikeType type = TypeOf(_motorbike.get());
    const bool scooter = type == MotorbikeData::MotorbikeType::Scooter;
    clips->Stop();
    switch (showType) {
        case ShowType::None: co_return;
        case ShowType::IdleOnly: clips->Play(BaseIdle(scooter ? 5 : 1)); co_return;
        case ShowType::Ride: clips->Play(START_ANIMATION); co_return;
        case ShowType::NewPose:
            clips->Play(kIdleLoop);
            for (;;) {
                if (!(clips = _animation.get())) co_return;
                const engine::AnimationState* loop = clips->GetState(kIdleLoop);
                // The wait is a whole number of loop lengths, so the loop is left near its end: a
                // loop of 3 seconds gives 6, 9, 12 or 15.
                co_await WaitForSeconds((loop ? loop->length() : 1.0f) * static_cast<float>(RandomInclusive(2, 5)));
                if (!(clips = _animation.get())) co_return;
                clips->CrossFade(IDLE_ANIMATION);
                const engine::AnimationState* idle = clips->GetState(IDLE_ANIMATION);
                co_await WaitForSeconds(idle ? idle->length() : 1.0f);
                if (!(clips = _animation.get())) co_return;
                clips->CrossFade(kIdleLoop);
            }
        case ShowType::All: break;
    }

    clips->Play(BaseIdle(scooter ? 5 : 1));
    IDLE_ANIMATION_RANDOM_CHECK.Reset();
    co_await WaitForSeconds(engine::Random::Range(IDLE_ANIMATION_PLAY_MIN_TIME, IDLE_ANIMATION_PLAY_MAX_TIME));
    for (;;) {
        if (!(clips = _animation.get())) co_return;
        const std::string base = BaseIdle(IdleBaseNumber(type));
        if (IDLE_ANIMATION_RANDOM_CHECK.Check()) {
            // Plays k + 1 variations in a row, so at least one and at most
            // IDLE_ANIMATION_PLAY_MIX_COUNT. The first fades in now, the others queue behind it,
            // and the base idle queues last. With k = 2 that is three variations and then the
            // base.
            const int k = RandomInclusive(0, IDLE_ANIMATION_PLAY_MIX_COUNT - 1);
            int previous = -1;
            for (int i = 0; i <= k; ++i) {
                const int c = IdleVariationNumber(type, previous);
                if (i == 0)
                    clips->CrossFade(Variation(c));
                else
                    clips->CrossFadeQueued(Variation(c));
                // Prevents repeats within one chain only; the next chain starts from -1 again and
                // may open with the clip that ended this one.
                previous = c;
            }
            clips->CrossFadeQueued(base);
        } else {
            clips->CrossFade(base);
        }
        // The base asked for may be the one already playing, so a second passes before the first
        // look. The loop below then waits for the chain to reach its base, and the random pause
        // counts from there.
        co_await WaitForSeconds(1);
        while ((clips = _animation.get()) && !clips->IsPlaying(base)) co_await WaitForSeconds(1);
        co_await WaitForSeconds(engine::Random::Range(IDLE_ANIMATION_PLAY_MIN_TIME, IDLE_ANIMATION_PLAY_MAX_TIME));
    }
}

// One pass per seat-off clip: rise, hold, sink, then wait for the clip to end, without which the
// same clip would start a second rise. While there is no bike the moves wait and pick up again
// once one is set.
engine::Routine RiderController::MotorbikeBodyProcess(ShowType showType) {
    if (showType != ShowType::All) co_return;
    auto seatOffPlaying = [this] {
        engine::Animation* clips = _animation.get();
        return clips && clips->IsPlaying(kSeatOffIdle);
    };
    // Moves both offsets toward their targets each frame; done once both are there.
    auto moveToward = [this](Vector3 position, Vector3 rotation) {
        // Position and rotation share one step, 0.2 per second, so a frame of 0.02 moves each by
        // up to 0.004.
        const float step = 0.2f * engine::Time::deltaTime();
        _motorbikeSeatSuspensionPositionOffset = Vector3Tool::LerpValue(_motorbikeSeatSuspensionPositionOffset, position, step);
        _motorbikeSeatSuspensionRotationOffset = Vector3Tool::LerpValue(_motorbikeSeatSuspensionRotationOffset, rotation, step);
        ApplySeatOffsets();
        // Both offsets must be within 0.00001 of their targets, as the limit is squared, so the
        // slower one decides when the move is done.
        return (_motorbikeSeatSuspensionPositionOffset - position).sqrMagnitude() < 1e-10f &&
               (_motorbikeSeatSuspensionRotationOffset - rotation).sqrMagnitude() < 1e-10f;
    };
    for (;;) {
        while (!seatOffPlaying()) co_await WaitForNextFrame();
        co_await WaitForSeconds(0.1f);
        // The rider stands on the pegs: the bike rises.
        while (!_motorbike || !moveToward(Vector3::zero(), Vector3::zero())) co_await WaitForNextFrame();
        // The hold is a fixed time and doesn't look at the clip, so the bike sinks on schedule
        // even if the clip has been replaced by then.
        co_await WaitForSeconds(4.9f);
        // And sinks again as the rider sits down.
        while (!_motorbike || !moveToward(MotorbikeController::SEAT_SUSPENSION_POSITION_OFFSET,
                                          MotorbikeController::SEAT_SUSPENSION_ROTATION_OFFSET))
            co_await WaitForNextFrame();
        while (seatOffPlaying()) co_await WaitForNextFrame();
    }
}
