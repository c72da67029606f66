#pragma once
// Fits a camera's viewport, orthographic size and object scale to the screen from a design
// resolution, once at creation: optional per-screen overrides, nine-way anchoring inside an area
// (the whole screen or a parent fitter's viewport) and a side-by-side mode that halves the view.
// Viewport rectangles are 0..1 of the screen, x to the right and y upwards.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <vector>

class CameraController : public engine::Behaviour {
public:
    enum class AutoScale : int { None = 0, FitWidth = 1, FitHeight = 2, FitVisible = 3, StretchToFit = 4 };
    enum class FitMode : int {
        TopLeft = 0, TopCenter = 1, TopRight = 2,
        MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
        BottomLeft = 6, BottomCenter = 7, BottomRight = 8
    };

    class Resolution {
    public:
        engine::Ref<CameraController> parent;
        int width = 720;
        int height = 1280;
        bool matchRatio = false;
        AutoScale autoScale = AutoScale::FitVisible;
        FitMode fitMode = FitMode::MiddleCenter;
        engine::Vector2 positionOffset;
    };

    class DisplayVR {
    public:
        bool use = false;
        bool keepScale = false;
        bool right = false;
    };

    DisplayVR displayVR;
    Resolution nativeResolution;
    std::vector<Resolution> overrideResolutions;

    // The record applied, or null when the camera was reset to the whole screen.
    const Resolution* UpdateCamera();
    // The first override that fits the screen, or null.
    Resolution* SearchOverride();
    static void GetViewPortSize(engine::Vector2 offset, int width, int height, AutoScale autoScale, engine::Rect& rect,
                                engine::Vector3& scale);
    static void GetViewPortPosition(const engine::Rect& area, engine::Rect& rect, FitMode fitMode);

    // Field of view in degrees from a lens focal length (millimetres).
    static float LensToFOVXof35mmFilm(float Lens);
    static float LensToFOVX(float Lens, float FilmWidth);
    static float LensToFOVYof35mmFilm(float Lens);
    static float LensToFOVY(float Lens, float FilmHeight);
    static float LensToFOVof35mmFilm(float Lens);
    static float LensToFOV(float Lens, float FilmWidth, float FilmHeight);

    void Awake() override { UpdateCamera(); }

private:
    const Resolution* Reset();
};
