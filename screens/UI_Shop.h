#pragma once
// The shop screen of an earlier lobby, never shown. Its constants stay: the curve divisor is read
// wherever a bike's handling is shown or weighed; the rest is kept and read by nothing.
#include "foundation/floatMinMax.h"
#include "screens/UI.h"

#include "engine/math/Color.h"

class UI_Shop : public UI_BasicMonitor {
public:
    // A bike's curve value as shown and entered, over the cornering grip of the bike model.
    static constexpr float SHOW_CURVE_DIV = 10;

    static constexpr float MAX_SPEED = 355;
    static constexpr float MAX_TORQUE = 102.5f;
    static constexpr float MAX_CURVE = 120;
    static constexpr float MAX_BRAKE = 240;
    static constexpr int BOTTOM_SIZE = 5;
    static constexpr int INSIDE_SIZE = 3;
    static constexpr float UI_FADE_POSITION_TIME = 0.06f;
    static constexpr float IMAGE_HEIGHT = 100;
    static inline const engine::Color MOTORBIKE_C_CLASS_COLOR{178 / 255.0f, 223 / 255.0f, 1, 1};
    static inline const engine::Color MOTORBIKE_B_CLASS_COLOR{1, 160 / 255.0f, 0, 1};
    static inline const engine::Color MOTORBIKE_A_CLASS_COLOR{178 / 255.0f, 1, 0, 1};
    static inline const engine::Color MOTORBIKE_S_CLASS_COLOR{0, 1, 1, 1};
    static inline const engine::Color MOTORBIKE_SS_CLASS_COLOR{1, 216 / 255.0f, 0, 1};
    static constexpr float MOTORBIKE_PERFORMANCE_COLOR_BEGIN = 0;
    static constexpr float MOTORBIKE_PERFORMANCE_COLOR_DIV = 1.4f;
    static inline const ColorMinMax MOTORBIKE_PERFORMANCE_COLOR{engine::Color(0, 131 / 255.0f, 1, 1), engine::Color(1, 0, 0, 1)};

    engine::Color TITLE_FRAME_COLOR{48 / 255.0f, 143 / 255.0f, 203 / 255.0f, 1};
};
