#pragma once
// A full-screen black canvas image that fades from black when a screen begins (held by the game
// manager).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class Image;
}

class Fade : public engine::Behaviour {
public:
    engine::Ref<engine::Image> img;

    void OnEnable() override;
    // Opaque black to clear in 0.5 s, restarting from black even while a fade runs.
    void FadeIn();
    // Clear to opaque black in 0.3 s, then the callback.
    void FadeOut(std::function<void()> callback);
};
