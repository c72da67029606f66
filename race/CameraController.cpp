/*
 * Lays out a camera's viewport and scale from a resolution record. UpdateCamera picks the native
 * record or a matching override, gets a size either from the screen or from the parent fitter's
 * viewport, anchors it, and optionally halves it for side-by-side viewing. A parent is updated
 * first, so a chain resolves from the outermost fitter inwards. A null result means the camera was
 * reset, and a child of such a parent resets as well.
 */
#include "race/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"

#include <cmath>

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kRadToDeg = 57.29578f;
// The angle across a film of twice halfFilm behind the lens. A half width of 18 with a 50 mm lens
// gives about 39.6 degrees.
float Fov(float halfFilm, float lens) { return 2 * std::atan(halfFilm / lens) * kRadToDeg; }
// Truncates the aspect ratio to hundredths so that near-equal shapes match: 720x1280 and 1080x1920
// both give 56.
int RatioKey(float w, float h) { return static_cast<int>(w / h * 100); }
}  // namespace

float CameraController::LensToFOVXof35mmFilm(float Lens) { return Fov(18, Lens); }
float CameraController::LensToFOVX(float Lens, float FilmWidth) { return Fov(FilmWidth / 2, Lens); }
float CameraController::LensToFOVYof35mmFilm(float Lens) { return Fov(12, Lens); }
float CameraController::LensToFOVY(float Lens, float FilmHeight) { return Fov(FilmHeight / 2, Lens); }
// Half the diagonal of a 36 by 24 mm frame.
float CameraController::LensToFOVof35mmFilm(float Lens) { return Fov(21.633308f, Lens); }
float CameraController::LensToFOV(float Lens, float FilmWidth, float FilmHeight) {
    return Fov(std::sqrt(FilmWidth * FilmWidth + FilmHeight * FilmHeight) / 2, Lens);
}

// List order decides: an earlier record that matches only by ratio wins over a later one with the
// exact size. The pointer leads into overrideResolutions, so it lasts only until that list is
// changed.
CameraController::Resolution* CameraController::SearchOverride() {
    int screenWidth = engine::Screen::width(), screenHeight = engine::Screen::height();
    if (screenHeight <= 0) return nullptr;
    int screenRatio = RatioKey(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    for (Resolution& r : overrideResolutions) {
        if (r.width == screenWidth && r.height == screenHeight) return &r;
        if (r.matchRatio && r.height > 0 &&
            RatioKey(static_cast<float>(r.width), static_cast<float>(r.height)) == screenRatio)
            return &r;
    }
    return nullptr;
}

void CameraController::GetViewPortSize(Vector2 offset, int width, int height, AutoScale autoScale, Rect& rect,
                                       Vector3& scale) {
    rect = Rect(0, 0, 1, 1);
    scale = Vector3::one();
    float screenHeight = static_cast<float>(engine::Screen::height());
    // A zero-sized screen or design has no shape to fit: the whole screen stays.
    if (screenHeight <= 0 || width <= 0 || height <= 0) return;
    float a = static_cast<float>(engine::Screen::width()) / screenHeight;
    float b = static_cast<float>(width) / static_cast<float>(height);
    switch (autoScale) {
    // Here a is the screen's aspect and b the design's. With a 0.5 and b 0.5625 the height shrinks
    // to 0.889. With a 0.75 the height stays full and the scale grows to 1.333 instead.
    case AutoScale::FitWidth: {
        float c = 1 - a / b;
        if (c < 0) {
            scale.x = scale.y = 1 - c;
            c = 0;
        }
        rect.height = 1 - c;
        break;
    }
    case AutoScale::FitHeight: {
        float c = 1 - b / a;
        if (c < 0) {
            scale.x = scale.y = 1 - c;
            c = 0;
        }
        rect.width = 1 - c;
        break;
    }
    // Shrinks whichever side has room to spare, so the whole design shows: for b 0.5625, a screen
    // of 0.5 gets height 0.889 and one of 0.75 gets width 0.75.
    case AutoScale::FitVisible:
        if (a <= b)
            rect.height = a / b;
        else
            rect.width = b / a;
        break;
    case AutoScale::StretchToFit:
        scale.x = a / b;
        break;
    case AutoScale::None:
        break;
    }
    // Turns the offset from design pixels into a share of the viewport: 72 on a 720 wide design at
    // full width becomes 0.1.
    rect.x = offset.x * rect.width / static_cast<float>(width);
    rect.y = offset.y * rect.height / static_cast<float>(height);
}

void CameraController::GetViewPortPosition(const Rect& area, Rect& rect, FitMode fitMode) {
    // Relies on the numbering of FitMode: MiddleRight is 5, giving column 2 and row 1. The
    // position is added to rect, so an offset already in it survives the anchoring.
    int mode = static_cast<int>(fitMode);
    int column = mode % 3, row = mode / 3;  // column: left, centre, right; row: top, middle, bottom
    if (column == 0)
        rect.x += area.x;
    else if (column == 1)
        rect.x += area.x + area.width / 2 - rect.width / 2;
    else
        rect.x += area.x + area.width - rect.width;
    // Since y runs upwards, the top row is the one that adds the area's spare height.
    if (row == 0)
        rect.y += area.y + area.height - rect.height;
    else if (row == 1)
        rect.y += area.y + area.height / 2 - rect.height / 2;
    else
        rect.y += area.y;
}

const CameraController::Resolution* CameraController::Reset() {
    if (engine::Camera* cam = GetComponent<engine::Camera>()) cam->rect = Rect(0, 0, 1, 1);
    transform()->SetLocalScale(Vector3::one());
    return nullptr;
}

const CameraController::Resolution* CameraController::UpdateCamera() {
    Rect rect(0, 0, 1, 1);
    Vector3 scale = Vector3::one();
    Resolution* res = &nativeResolution;
    if (Resolution* found = SearchOverride()) {
        // The parent and offset come from the native record, overwriting whatever the override
        // held.
        found->parent = nativeResolution.parent;
        found->positionOffset = nativeResolution.positionOffset;
        res = found;
    }
    if (res->autoScale == AutoScale::None) return Reset();
    Rect area(0, 0, 1, 1);
    CameraController* parent = res->parent.get();
    if (!parent) {
        GetViewPortSize(res->positionOffset, engine::Screen::width(), engine::Screen::height(), res->autoScale, rect,
                        scale);
    } else {
        // A fitter that names itself (or a ring of parents) would never finish: no area to lay out in.
        if (parent == this) return Reset();
        // Must come before the reads below, which take the rect and scale this call has just set.
        // It also makes the result independent of which fitter wakes first.
        const Resolution* parentRes = parent->UpdateCamera();
        if (!parentRes) return Reset();
        engine::Camera* parentCamera = parent->GetComponent<engine::Camera>();
        area = parentCamera ? parentCamera->rect : Rect(0, 0, 1, 1);
        scale = parent->transform()->localScale();
        // The share of the screen covered by one of the parent's design pixels. In a full-width
        // parent 720 wide, a child 360 wide takes 0.5.
        Vector2 unit(area.width / static_cast<float>(parentRes->width), area.height / static_cast<float>(parentRes->height));
        rect = Rect(res->positionOffset.x * unit.x, res->positionOffset.y * unit.y,
                    static_cast<float>(res->width) * unit.x, static_cast<float>(res->height) * unit.y);
    }
    GetViewPortPosition(area, rect, res->fitMode);
    // Halves the width, and the right eye moves over by that half. With keepScale the height is
    // halved too, which keeps the shape, and a quarter of the old height recentres it: height 1
    // becomes 0.5, raised by 0.25.
    if (displayVR.use) {
        float oldHeight = rect.height;
        rect.width *= 0.5f;
        if (displayVR.right) rect.x += rect.width;
        if (displayVR.keepScale) {
            rect.height *= 0.5f;
            rect.y += oldHeight / 4;
        }
    }
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (cam) {
        // An orthographic size is half the view's height, so a 1280 high design gets 640.
        cam->orthographicSize = static_cast<float>(res->height) * 0.5f;
        cam->rect = rect;
    }
    transform()->SetLocalScale(scale);
    return res;
}
