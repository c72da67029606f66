#pragma once
// Looping decorations of lobby buttons, images and texts: a pulse, a shine sweeping across a
// button, a lit band moving over a material, flashing, turning, and a slide driven by the clock.
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace engine {
class Image;
class Material;
class RectTransform;
class Text;
}  // namespace engine

class PulseAnimation : public engine::Behaviour {
public:
    float endValue = 0.7f;
    float delay = 0;
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    bool unscaledTime = false;
    engine::TweenPtr tween;

    static constexpr float HALF_PULSE = 0.4f;

    void Start() override;
    void StartAnimation();
    void StopAnimation();
};

class ButtonEffect : public engine::Behaviour {
public:
    float posX = 500;
    float time = 3;
    float delay = 0;

    void Start() override;

private:
    void Sweep();
};

class ButtonLightingEffect : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material;
    int angle = 0;
    float brightness = 1;
    float scaleX = 1;
    float scaleY = 1;
    engine::Vector2 startOffset, endOffset;
    float duration = 1;
    float delay = 0;
    engine::AnimationCurve offsetCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve brightCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::TweenPtr tween;

    void OnEnable() override;
    void OnDisable() override;
    // The material's properties at point t (0..1) of the sweep.
    void Apply(float t) const;
};

// Flashing between opaque white and white at a fifth of its alpha.
class ImageFlash : public engine::Behaviour {
public:
    float time = 1;
    engine::Ref<engine::Image> image;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class TextFlash : public engine::Behaviour {
public:
    float time = 1;
    engine::Ref<engine::Text> txt;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class AutoRound : public engine::Behaviour {
public:
    bool isRound = false;
    bool isRotate = false;
    float speed = 0;
    engine::Vector3 velocity{0, -1, 0};

    void Update() override;
};

// Places the rectangle on a curve of the time since the game started.
class DumbUIAnimationAnchord : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rt;
    engine::Vector2 offset;
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float duration = 1;
    engine::Vector2 from, to;

    void Start() override;
    void Update() override;
};
