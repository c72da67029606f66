/*
 * Sweeps a pointer over multiplier zones and keeps the factor of the zone it is in. Until stopped,
 * Update passes the engine's time to the subclass's Sweep, which maps the curve's 0..1 fraction
 * onto its own range. The same number places the pointer and picks the zone, so zone bounds are in
 * that range's units.
 */
#include "lobby/BarOfFortune.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

// ---- FortuneGauge --------------------------------------------------------------------------------

void FortuneGauge::Update() {
    if (!isStopped) Sweep(engine::Time::time());
}

float FortuneGauge::SweepFraction(float time) const { return engine::Mathf::Clamp01(curve.Evaluate(time * speed)); }

bool FortuneGauge::PickFortune(float at) {
    for (std::size_t i = 0; i < fortunes.size(); ++i) {
        currentFortuneIndex = static_cast<int>(i);
        // The bound itself belongs to the next zone: with bounds 60, 120 and 180, 60 picks the
        // second, and 180 picks none.
        if (at < fortunes[i].x) {
            multiplier = fortunes[i].y;
            return true;
        }
    }
    return false;
}

void FortuneGauge::GrayOut(int keep) {
    for (std::size_t i = 0; i < grays.size(); ++i)
        if (engine::GameObject* gray = grays[i].get()) gray->SetActive(static_cast<int>(i) != keep);
}

// ---- BarOfFortune ---------------------------------------------------------------------------------

void BarOfFortune::TakeBase() {
    // Sweep calls this too, so the pointer's height is known even before Start; without a pointer
    // the next call tries again.
    if (_baseTaken || !pointer) return;
    basePointerAnchoredPosition = pointer->anchoredPosition3D();
    _baseTaken = true;
}

void BarOfFortune::Start() { TakeBase(); }

void BarOfFortune::Sweep(float time) {
    TakeBase();
    const float x = minX + (maxX - minX) * SweepFraction(time);
    basePointerAnchoredPosition.x = x;
    if (pointer) pointer->SetAnchoredPosition({x, basePointerAnchoredPosition.y});
    PickFortune(x);
}

// ---- WheelOfFortune -------------------------------------------------------------------------------

namespace {
// "0.#" in a culture with a decimal comma: 1.5 gives 1,5 and 2 gives 2.
std::string DecimalCommaText(float value) {
    const float tenths = std::nearbyint(value * 10.0f);
    const long long whole = static_cast<long long>(tenths) / 10;
    const long long fraction = std::llabs(static_cast<long long>(tenths) % 10);
    // The whole part loses the sign between -1 and 0, so it is added by hand: -0.5 gives -5
    // tenths, whole 0, fraction 5, and "-0,5".
    std::string text = (tenths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (fraction != 0) text += "," + std::to_string(fraction);
    return text;
}
}  // namespace

void WheelOfFortune::Sweep(float time) {
    const float angle = minAngle + (maxAngle - minAngle) * SweepFraction(time);
    if (pointer) {
        engine::Vector3 e = pointer->localEulerAngles();
        pointer->SetLocalEulerAngles({e.x, e.y, angle});
    }
    // Past the last bound the text stays as it was, like the multiplier.
    if (PickFortune(angle) && multiplierText) multiplierText->text = "x" + DecimalCommaText(multiplier);
}
