/*
 * Joins a bike, a rider and a driver, and passes the driver's inputs on to the rider.
 * InitializePlay sets up the bike first, then the rider on it, then the driver through
 * InitializeInput, which also serves later swaps. The link listens on the driver's event with a
 * delegate bound to itself, so it must unsubscribe before it lets go of a driver or dies.
 */
#include "vehicle/LinkController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "foundation/SceneObjectTool.h"
#include "race/AIController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/RiderController.h"

// The driver can outlive the link, and its event would then still call into a destroyed object.
LinkController::~LinkController() { Unsubscribe(); }

std::shared_ptr<LinkController> LinkController::InitializePlay(MotorbikeController* motorbike,
                                                               int motorbikePositionIndex,
                                                               engine::Vector3 motorbikePosition,
                                                               engine::Vector3 motorbikeForward,
                                                               RiderController* rider, InputController* input,
                                                               bool user) {
    if (!motorbike) {
        engine::Debug::LogError("LinkController: no bike to build a racer from (is its template registered?)");
        return nullptr;
    }
    auto link = std::make_shared<LinkController>();
    link->motorbike = motorbike;
    link->rider = rider;
    motorbike->InitializePlay(motorbikePosition, motorbikeForward, user);
    if (rider) rider->InitializePlay(motorbike);
    // Last, because the driver's Initialize receives the bike and its inputs need link->rider.
    // With a null driver the link is still returned, just without one.
    link->InitializeInput(motorbikePositionIndex, input);
    return link;
}

void LinkController::InitializeInput(int motorbikePositionIndex, InputController* newInput) {
    if (!newInput) {
        engine::Debug::LogError("LinkController: a racer needs a driver; the current one stays");
        return;
    }
    if (InputController* old = input.get(); old && old != newInput) {
        // The old driver lives until the end of the frame; it must not reach the rider meanwhile.
        Unsubscribe();
        SceneObjectTool::Destroy(old->gameObject());
    }
    // Set only after Unsubscribe, which works on the driver held in input.
    input = newInput;
    AI = dynamic_cast<AIController*>(newInput);
    // Reinstalling the same driver skips the removal above; clearing first keeps OnInput from
    // being subscribed twice. It also drops every other listener of that event.
    newInput->onInput.Clear();
    newInput->onInput.Add(engine::Delegate<void(InputController::InputCode, float)>(this, &LinkController::OnInput));
    newInput->Initialize(motorbikePositionIndex, motorbike.get());
}

void LinkController::Unsubscribe() {
    if (InputController* in = input.get())
        in->onInput.Remove(engine::Delegate<void(InputController::InputCode, float)>(this, &LinkController::OnInput));
}

void LinkController::OnInput(InputController::InputCode code, float value) {
    RiderController* r = rider.get();
    if (!r) return;
    switch (code) {
        case InputController::InputCode::Handle: r->SetHandleTarget(value); break;
        case InputController::InputCode::AcceleratorBrake: r->SetAcceleratorBrake(value); break;
        case InputController::InputCode::Start:
        case InputController::InputCode::Escape: break;
    }
}
