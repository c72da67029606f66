#pragma once
// Screens of an earlier lobby that the game keeps but never opens, with the members they had.
// Nothing in the current flow shows them.
#include "screens/UI.h"

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class UI_Garage : public UI_BasicMonitor {
public:
    static inline const engine::Vector3 HIDE_BOTTOM_POSITION_OFFSET{-142, 0, 0};
    static inline const engine::Vector3 HIDE_INSIDE_POSITION_OFFSET{-700, 0, 0};
    static constexpr int BOTTOM_SIZE = 5;
    static constexpr int INSIDE_SIZE = 3;
    static constexpr float UI_FADE_POSITION_TIME = 0.06f;
    engine::Color TITLE_FRAME_COLOR{48 / 255.0f, 143 / 255.0f, 203 / 255.0f, 1};
};

class UI_Race : public UI_BasicMonitor {};
class UI_RaceRewardExplain : public UI_BasicMonitor {};
class UI_User : public UI_BasicMonitor {};

// One line of the old reward explanation.
class UI_RaceRewardExplain_UILinker : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> coinIcon, oilIcon, upgradeBoxIcon;
    engine::Ref<engine::Text> value;

    // A clone of this line under `root`, `y` + 207 units up, at scale 1.
    UI_RaceRewardExplain_UILinker* New(float y);
};

class LetterboxController : public engine::Behaviour {};
