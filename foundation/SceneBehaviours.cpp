/*
 * Drives simple motion from per-frame updates, plus one coroutine. The rotations multiply by the
 * frame's delta time, so their speed does not depend on the frame rate. Scaler ties its pulse
 * routine to being enabled, and the path control polls the mouse buttons. References are read
 * again before use, so a missing transform or path is skipped.
 */
#include "foundation/SceneBehaviours.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "foundation/Yielder.h"

#include <algorithm>
#include <cmath>

void Rotator::Awake() {
    tr = transform();
    // The product replaces the axis: a later change of speed has no effect.
    axis = axis * speed;
}

void Rotator::Update() {
    if (engine::Transform* t = tr.get()) t->Rotate(axis * engine::Time::deltaTime());
}

void Scaler::Awake() { tr = transform(); }

void Scaler::OnEnable() { _routine = StartCoroutine(Pulse()); }

// Nothing resets the scale here: it stays where the pulse left it until the next enable starts a
// new routine.
void Scaler::OnDisable() { StopCoroutine(_routine); }

engine::Routine Scaler::Pulse() {
    const float interval = animationLength * 2;
    int count = 0;
    for (;;) {
        while (count >= delayEveryIntervals) {
            co_await Yielder::WaitForSeconds(delay);
            count = 0;
        }
        float tau = 0;
        while (tau < interval) {
            // Rises from 0 to animationLength over the first half, falls back over the second.
            float p = animationLength > 0 ? animationLength - std::fabs(std::fmod(tau, interval) - animationLength) : 1;
            // The peak equals animationLength, so the clamp shapes other lengths: with 2 the scale
            // holds at end from tau 1 to tau 3, and with 0.5 it gets only halfway there.
            p = std::clamp(p, 0.0f, 1.0f);
            if (engine::Transform* t = tr.get()) t->SetLocalScale(start + (end - start) * p);
            co_await Yielder::WaitForEndOfFrame();
            tau += engine::Time::deltaTime() * speed;
        }
        // The last frame seldom falls exactly on the end of the interval, so the resting scale is
        // set explicitly.
        if (engine::Transform* t = tr.get()) t->SetLocalScale(start);
        ++count;
        // A pulse of no length still takes a frame, so the routine never spins without yielding.
        if (interval <= 0) co_await Yielder::WaitForEndOfFrame();
    }
}

// The centre is read once, so a target that moves later is not followed; without a target the
// point already in the field is used.
void ViewRotate::Start() {
    if (engine::Transform* target = rotateAroundTarget.get()) rotateAroundPoint = target->localPosition();
}

void ViewRotate::Update() {
    const float dt = engine::Time::deltaTime();
    if (rotateAround) {
        transform()->RotateAround(rotateAroundPoint, rotateAroundAxis, angle * dt);
    } else {
        transform()->Rotate(rotateAroundAxis * (angle * dt),
                            worldRotation ? engine::Space::World : engine::Space::Self);
    }
}

void SimplePathControl::Start() { animator = GetComponent<engine::CameraPathAnimator>(); }

void SimplePathControl::Update() {
    engine::CameraPathAnimator* path = animator.get();
    if (!path) return;
    if (engine::Input::GetMouseButtonUp(0)) {
        if (path->isPlaying())
            path->Pause();
        else
            path->Play();
    }
    if (engine::Input::GetMouseButtonUp(1)) {
        path->Seek(0);
        if (!path->isPlaying()) path->Play();
    }
}
