#include "lobby/BarOfFortune.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

void PickFortune(const std::vector<engine::Vector2>& fortunes, float at, int& index, float& multiplier) {
    for (std::size_t i = 0; i < fortunes.size(); ++i) {
        index = static_cast<int>(i);
        if (at < fortunes[i].x) {
            multiplier = fortunes[i].y;
            return;
        }
    }
}

void GrayOutFortunes(const std::vector<engine::Ref<engine::GameObject>>& grays, int keep) {
    for (std::size_t i = 0; i < grays.size(); ++i)
        if (engine::GameObject* gray = grays[i].get()) gray->SetActive(static_cast<int>(i) != keep);
}

// ---- BarOfFortune ---------------------------------------------------------------------------------

void BarOfFortune::TakeBase() {
    if (_baseTaken || !pointer) return;
    basePointerAnchoredPosition = pointer->anchoredPosition3D();
    _baseTaken = true;
}

void BarOfFortune::Start() { TakeBase(); }

void BarOfFortune::Update() {
    if (!isStopped) Sweep(engine::Time::time());
}

void BarOfFortune::Sweep(float time) {
    TakeBase();
    const float a = engine::Mathf::Clamp01(curve.Evaluate(time * speed));
    const float x = minX + (maxX - minX) * a;
    basePointerAnchoredPosition.x = x;
    if (pointer) pointer->SetAnchoredPosition({x, basePointerAnchoredPosition.y});
    PickFortune(fortunes, x, currentFortuneIndex, multiplier);
}

void BarOfFortune::GrayOut() { GrayOutFortunes(grays, currentFortuneIndex); }

// ---- WheelOfFortune -------------------------------------------------------------------------------

namespace {
// "0.#" in a culture with a decimal comma: 1.5 gives 1,5 and 2 gives 2.
std::string DecimalCommaText(float value) {
    const float tenths = std::nearbyint(value * 10.0f);
    const long long whole = static_cast<long long>(tenths) / 10;
    const long long fraction = std::llabs(static_cast<long long>(tenths) % 10);
    std::string text = (tenths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (fraction != 0) text += "," + std::to_string(fraction);
    return text;
}
}  // namespace

void WheelOfFortune::Update() {
    if (!isStopped) Sweep(engine::Time::time());
}

void WheelOfFortune::Sweep(float time) {
    const float a = engine::Mathf::Clamp01(curve.Evaluate(time * speed));
    const float angle = minAngle + (maxAngle - minAngle) * a;
    if (pointer) {
        engine::Vector3 e = pointer->localEulerAngles();
        pointer->SetLocalEulerAngles({e.x, e.y, angle});
    }
    PickFortune(fortunes, angle, currentFortuneIndex, multiplier);
    const bool inAZone = !fortunes.empty() && angle < fortunes.back().x;
    if (inAZone && multiplierText) multiplierText->text = "x" + DecimalCommaText(multiplier);
}

void WheelOfFortune::GrayOut() { GrayOutFortunes(grays, currentFortuneIndex); }
