#pragma once
// Press feedback of the lobby buttons: the image and the label swap to their touched look while
// the pointer is down. And an overlay that takes the size of its text.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <memory>

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

class ZoreButton : public engine::Behaviour, public engine::PointerHandler {
public:
    std::function<void()> onClick;
    engine::Ref<engine::Image> image;
    std::shared_ptr<engine::Sprite> normalSprite;
    std::shared_ptr<engine::Sprite> touchSprite;
    engine::Ref<engine::Text> text;
    engine::Color normalColor = engine::Color::white();
    engine::Color touchColor = engine::Color::white();

    void SetSpriteDefault(std::shared_ptr<engine::Sprite> sprite);

    void OnEnable() override;
    int handledEvents() const override { return Press; }
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnPointerClick(engine::PointerEventData&) override;

private:
    void ShowLook(const std::shared_ptr<engine::Sprite>& sprite, engine::Color color);
};

class ZoreTextMPOverlay : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> overlay;

    void OnEnable() override;
};
