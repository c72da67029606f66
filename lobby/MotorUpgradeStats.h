#pragma once
// One statistic bar of the upgrade panel: the value, a pip per level and a selection frame.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

class MotorUpgradeStats : public engine::Behaviour {
public:
    // ---- editor data ------------------------------------------------------------------------------
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> activeFrameGO;  // the selection frame
    engine::Ref<engine::GameObject> upgradeableGO;  // shown while the statistic can still be raised
    engine::Ref<engine::Text> statsText;
    std::vector<engine::Ref<engine::Image>> progression;  // one pip per level
    engine::Color unActiveColor = engine::Color::white();
    engine::Color currentLevelColor = engine::Color::white();
    engine::Ref<engine::ParticleSystem> upgradeGO;

    // ---- run state --------------------------------------------------------------------------------
    int currentLevel = 0;
    std::function<void()> onSelect;

    // The value rounded (halves to even), the pips below `level` lit, the can-upgrade mark hidden at
    // the maximum; the bar's effect plays on every call.
    void UpdateInfo(float value, int level, bool isMax);
    void Select();
    void Deselect();

    // Plays an effect and the effects below it.
    static void PlayEffect(engine::ParticleSystem* fx);

    // The button selects the bar.
    void Awake() override;

private:
    void ColourPips();
};
