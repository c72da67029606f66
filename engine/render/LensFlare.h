#pragma once
// A sun flare: a screen-space glow where the object sits in view, with fainter ghosts along the
// line through the middle of the view. It shows only while nothing between the camera and the flare
// blocks a ray cast (colliders on `occludingLayers`), fading in and out at `fadeSpeed` per second.
// The render system works out each screen camera's flare every frame; the OpenGL backend draws it.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <vector>

namespace engine {

class LensFlare : public Behaviour {
public:
    LensFlare();
    LensFlare(const LensFlare& other);
    ~LensFlare() override;

    Color color = Color(1.0f, 0.93f, 0.8f, 1);
    float brightness = 1;
    float fadeSpeed = 3;            // visibility per second of real time
    int occludingLayers = ~(1 << 2);  // everything but "Ignore Raycast"

    // 0 hidden .. 1 fully shown, as last worked out.
    float visibility() const { return visibility_; }
    // Whether the last look found the flare blocked or out of view.
    bool hidden() const { return hidden_; }

    // Moves the visibility toward shown or hidden by `dt` seconds of fading.
    void Fade(bool shown, float dt);

    static const std::vector<LensFlare*>& all();

private:
    float visibility_ = 0;
    bool hidden_ = true;
};

}  // namespace engine
