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

// The zone pick the two gauges share: the first zone whose bound lies beyond `at` gives its
// multiplier; beyond every bound the index ends on the last zone and the multiplier is kept.
void PickFortune(const std::vector<engine::Vector2>& fortunes, float at, int& index, float& multiplier);
// Shows the dimming object of every zone but `keep`.
void GrayOutFortunes(const std::vector<engine::Ref<engine::GameObject>>& grays, int keep);

class BarOfFortune : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> pointer;
    // x: the upper bound of a zone along the bar, y: its multiplier; in increasing order of x.
    std::vector<engine::Vector2> fortunes;
    std::vector<engine::Ref<engine::GameObject>> grays;
    // Time to 0..1 along the bar.
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float speed = 1;
    float minX = 0;
    float maxX = 180;
    // Starts at 1, so a press before the pointer has reached a zone pays the cash as it is.
    float multiplier = 1;
    bool isStopped = false;
    int currentFortuneIndex = 0;
    engine::Vector3 basePointerAnchoredPosition;

    float MultiplierValue() const { return multiplier; }
    void Stop() { isStopped = true; }
    void Continue() { isStopped = false; }
    void GrayOut();

    void Start() override;
    void Update() override;
    // Moves the pointer and picks the zone for a time in seconds.
    void Sweep(float time);

private:
    void TakeBase();
    bool _baseTaken = false;
};

class WheelOfFortune : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> pointer;
    engine::Ref<engine::Text> multiplierText;
    // x: the upper bound of a zone in degrees, y: its multiplier.
    std::vector<engine::Vector2> fortunes;
    std::vector<engine::Ref<engine::GameObject>> grays;
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float speed = 1;
    float minAngle = 0;
    float maxAngle = 180;
    float multiplier = 1;
    bool isStopped = false;
    int currentFortuneIndex = 0;

    float MultiplierValue() const { return multiplier; }
    void Stop() { isStopped = true; }
    void Continue() { isStopped = false; }
    void GrayOut();

    void Update() override;
    void Sweep(float time);
};
