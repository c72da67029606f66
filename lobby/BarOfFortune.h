#pragma once
// The result's multiplier gauges: a pointer sweeps over zones of multipliers, and the zone under it
// when the player presses decides the factor. BarOfFortune slides along a bar, WheelOfFortune turns
// on a dial; both follow their curve over the engine's scaled time.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

// What the two gauges share: the zones (x: a zone's upper bound along the sweep, y: its multiplier;
// in increasing order of x), their dimming objects, the sweep's curve over time and the factor.
class FortuneGauge : public engine::Behaviour {
public:
    std::vector<engine::Vector2> fortunes;
    std::vector<engine::Ref<engine::GameObject>> grays;
    // Time to 0..1 along the sweep.
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float speed = 1;
    // Starts at 1, so a press before the pointer has reached a zone pays the cash as it is.
    float multiplier = 1;
    bool isStopped = false;
    int currentFortuneIndex = 0;

    float MultiplierValue() const { return multiplier; }
    void Stop() { isStopped = true; }
    void Continue() { isStopped = false; }
    // Shows the dimming object of every zone but the current one (or `keep`).
    void GrayOut() { GrayOut(currentFortuneIndex); }
    void GrayOut(int keep);

    void Update() override;
    // Moves the pointer and picks the zone for a time in seconds.
    virtual void Sweep(float time) = 0;

protected:
    // The sweep's place for a time: 0..1 along it.
    float SweepFraction(float time) const;
    // The first zone whose bound lies beyond `at` gives its multiplier; beyond every bound the index
    // ends on the last zone and the multiplier is kept. True when `at` is inside a zone.
    bool PickFortune(float at);
};

class BarOfFortune : public FortuneGauge {
public:
    engine::Ref<engine::RectTransform> pointer;
    float minX = 0;
    float maxX = 180;
    engine::Vector3 basePointerAnchoredPosition;

    void Start() override;
    void Sweep(float time) override;

private:
    void TakeBase();
    bool _baseTaken = false;
};

class WheelOfFortune : public FortuneGauge {
public:
    engine::Ref<engine::Transform> pointer;
    engine::Ref<engine::Text> multiplierText;
    float minAngle = 0;
    float maxAngle = 180;

    void Sweep(float time) override;
};
