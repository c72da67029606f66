/*
 * Displays one statistic as a number and a row of level pips, and reports its selection through a
 * callback. UpdateInfo stores the level that ColourPips reads, so it must be set before the pips
 * are recoloured; Deselect recolours from the same stored level.
 */
#include "lobby/MotorUpgradeStats.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "lobby/ClickBinding.h"

#include <string>

void MotorUpgradeStats::Awake() {
    BindClick<MotorUpgradeStats>(button, this, [](MotorUpgradeStats& bar) { bar.Select(); });
}

void MotorUpgradeStats::UpdateInfo(float value, int level, bool isMax) {
    if (engine::Text* t = statsText.get()) t->text = std::to_string(engine::Mathf::RoundToInt(value));
    currentLevel = level;
    ColourPips();
    if (engine::GameObject* go = upgradeableGO.get()) go->SetActive(!isMax);
    PlayEffect(upgradeGO.get());
}

void MotorUpgradeStats::PlayEffect(engine::ParticleSystem* fx) {
    if (!fx) return;
    for (engine::ParticleSystem* ps : fx->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Play();
}

void MotorUpgradeStats::Select() {
    if (engine::GameObject* go = activeFrameGO.get()) go->SetActive(true);
    // The callback may be unset; the frame is shown all the same.
    if (onSelect) onSelect();
}

void MotorUpgradeStats::Deselect() {
    if (engine::GameObject* go = activeFrameGO.get()) go->SetActive(false);
    ColourPips();
}

void MotorUpgradeStats::ColourPips() {
    // Level 3 lights pips 0, 1 and 2. A level above the number of pips lights them all, and 0
    // lights none.
    for (std::size_t i = 0; i < progression.size(); ++i)
        if (engine::Image* pip = progression[i].get())
            pip->color = static_cast<int>(i) < currentLevel ? currentLevelColor : unActiveColor;
}
