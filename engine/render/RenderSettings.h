#pragma once
// Scene-wide look: fog, ambient light and the sky behind every camera that clears to the skybox.
// The values belong to the running world (a new world starts from the defaults); each reads and
// assigns like a plain static value: `RenderSettings::fog = true;`.
#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettingsState {
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor = Color(0.5f, 0.5f, 0.5f, 1);
    float fogDensity = 0.01f;       // exponential modes
    float fogStartDistance = 0;     // linear mode
    float fogEndDistance = 300;
    Color ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
    // The sky: a vertical gradient from the ground colour below the horizon through the horizon
    // colour to the top colour.
    Color skyTopColor = Color(0.25f, 0.45f, 0.85f, 1);
    Color skyHorizonColor = Color(0.7f, 0.82f, 0.95f, 1);
    Color skyGroundColor = Color(0.35f, 0.33f, 0.3f, 1);
};

struct RenderSettings {
    // One setting of the current world's state.
    template <class T, T RenderSettingsState::*Field>
    struct Setting {
        operator T() const { return state().*Field; }
        Setting& operator=(const T& value) {
            state().*Field = value;
            return *this;
        }
        T get() const { return state().*Field; }
    };

    static inline Setting<bool, &RenderSettingsState::fog> fog;
    static inline Setting<FogMode, &RenderSettingsState::fogMode> fogMode;
    static inline Setting<Color, &RenderSettingsState::fogColor> fogColor;
    static inline Setting<float, &RenderSettingsState::fogDensity> fogDensity;
    static inline Setting<float, &RenderSettingsState::fogStartDistance> fogStartDistance;
    static inline Setting<float, &RenderSettingsState::fogEndDistance> fogEndDistance;
    static inline Setting<Color, &RenderSettingsState::ambientLight> ambientLight;
    static inline Setting<Color, &RenderSettingsState::skyTopColor> skyTopColor;
    static inline Setting<Color, &RenderSettingsState::skyHorizonColor> skyHorizonColor;
    static inline Setting<Color, &RenderSettingsState::skyGroundColor> skyGroundColor;

    // The fog's share (0 none, 1 all fog) at `distance` from the camera, as the renderer applies it.
    static float FogFactor(float distance);
    static void Reset();
    // The current world's values (a process-wide set while no world runs).
    static RenderSettingsState& state();
};

}  // namespace engine
