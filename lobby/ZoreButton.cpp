/*
 * Swaps a button's sprite and label colour on pointer events and passes clicks on to onClick.
 * Enabling, pressing and releasing all go through ShowLook. The overlay is separate and fits
 * itself to its label.
 */
#include "lobby/ZoreButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Only stored here; the image takes it at the next enabling or release.
void ZoreButton::SetSpriteDefault(std::shared_ptr<engine::Sprite> sprite) { normalSprite = std::move(sprite); }

void ZoreButton::ShowLook(const std::shared_ptr<engine::Sprite>& sprite, engine::Color color) {
    if (engine::Image* i = image.get()) i->sprite = sprite;
    if (engine::Text* t = text.get()) t->color = color;
}

// A button disabled while pressed comes back in its normal look.
void ZoreButton::OnEnable() { ShowLook(normalSprite, normalColor); }

void ZoreButton::OnPointerDown(engine::PointerEventData&) { ShowLook(touchSprite, touchColor); }

void ZoreButton::OnPointerUp(engine::PointerEventData&) { ShowLook(normalSprite, normalColor); }

void ZoreButton::OnPointerClick(engine::PointerEventData&) {
    if (onClick) onClick();
}

void ZoreTextMPOverlay::OnEnable() {
    engine::Text* label = gameObject()->GetComponent<engine::Text>();
    engine::RectTransform* r = overlay.get();
    if (!label || !r) return;
    // Measured only on enabling, so a later text change leaves the size as it was.
    r->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, label->preferredWidth());
    r->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, label->preferredHeight());
}
