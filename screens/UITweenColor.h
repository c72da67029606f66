#pragma once
// A colour looping from one colour to another along a curve, after a start delay. It paints
// nothing itself: other components copy `now` onto their sprites.
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "foundation/TimeCount.h"

class UITweenColor : public engine::Behaviour {
public:
    engine::Color from = engine::Color::white();
    engine::Color to = engine::Color::white();
    engine::Color now = engine::Color::white();
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float curveTime = 1;  // the curve's time span
    float startDelay = 0;  // seconds before the first change
    float duration = 1;   // seconds per unit of curve time; 0 or less shows `to` at once and stops
    bool autoPlay = false;

    bool play() const { return _play; }
    // Setting it true the first time starts the delay; later it only freezes and resumes.
    void play(bool value);
    // Running: played, past its delay and not stopped.
    bool updating() const { return _play && _update; }

    void Start() override;
    void Update() override;

private:
    bool _play = false;
    bool _beginUpdate = false;  // the delayed start was scheduled
    bool _update = false;
    float _delayLeft = 0;
    bool _stopped = false;
    TimeLoop _timeLoop;
};
