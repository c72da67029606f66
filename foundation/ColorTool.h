#pragma once
// Colour helpers: named colours, clamped and stepping blends, 8-bit conversions.
#include "engine/math/Color.h"

#include <string>

class ColorTool {
public:
    static inline const engine::Color zero{0, 0, 0, 0};
    static inline const engine::Color one{1, 1, 1, 1};
    static inline const engine::Color black{0, 0, 0, 1};
    static inline const engine::Color blue{0, 0, 1, 1};
    static inline const engine::Color clear{0, 0, 0, 0};
    static inline const engine::Color cyan{0, 1, 1, 1};
    static inline const engine::Color gray{0.5f, 0.5f, 0.5f, 1};
    static inline const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    static inline const engine::Color green{0, 1, 0, 1};
    static inline const engine::Color magenta{1, 0, 1, 1};
    static inline const engine::Color red{1, 0, 0, 1};
    static inline const engine::Color white{1, 1, 1, 1};
    static inline const engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};

    // r, g, b drawn in [0, 1] in that order; alpha 1.
    static engine::Color random();
    static engine::Color Clamp(engine::Color color, float min, float max);
    static engine::Color Lerp(engine::Color baseColor, engine::Color targetColor, float t);
    static engine::Color LerpValue(engine::Color baseColor, engine::Color targetColor, float v);
    static engine::Color IntColor(int r, int g, int b);
    static engine::Color IntColor(int r, int g, int b, int a);
    // Every channel times 255, still fractional.
    static engine::Color ToInt(engine::Color color);
    // "RGBA(r, g, b, a)" with each channel truncated toward zero, unscaled.
    static std::string ToIntString(engine::Color color);
};
