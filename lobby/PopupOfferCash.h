#pragma once
// The not-enough-cash popup: fades in with its message.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

class PopupOfferCash : public engine::Behaviour {
public:
    static constexpr float FADE_TIME = 0.3f;
    static constexpr const char* TEXT_PREFIX = "TO CONTINUE ";

    engine::Ref<engine::CanvasGroup> alphaGroup;
    engine::Ref<engine::Text> message;

    void Show(const std::string& text);
    void Close();
};
