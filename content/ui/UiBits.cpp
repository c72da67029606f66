/*
 * Thin wrappers over UIFactory that set what the content's screens want on each new node, such as
 * alignment, press handling or a click action, and return it for further changes.
 */
#include "content/ui/UiBits.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace content {

engine::Text* Label(const std::string& name, engine::Transform* parent, const UIPlace& place, const std::string& text,
                    float size, Color color, engine::TextAnchor align) {
    engine::Text* label = UIFactory::NewText(name, parent, place, text, size, color);
    label->alignment = align;
    return label;
}

engine::Text* Caption(const std::string& name, engine::Transform* parent, const UIPlace& place, const std::string& text,
                      float size, Color color, engine::TextAnchor align) {
    engine::Text* label = Label(name, parent, place, text, size, color, align);
    // Label builds the text and this only switches off its raycasts, so a caption laid over a
    // button doesn't take the press.
    label->raycastTarget = false;
    return label;
}

engine::Image* Picture(const std::string& name, engine::Transform* parent, const UIPlace& place, Color color) {
    engine::Image* image = UIFactory::NewImage(name, parent, place, color);
    image->raycastTarget = false;
    return image;
}

engine::Button* ActionButton(const std::string& name, engine::Transform* parent, const UIPlace& place, const std::string& text,
                             Color color, std::function<void()> onClick) {
    engine::Button* button = UIFactory::NewButton(name, parent, place, text, color);
    // The handler lives as long as the button keeps it, so whatever it captures by reference or
    // pointer must last that long too.
    button->onClick.Add(engine::Delegate<void()>(std::move(onClick)));
    return button;
}

engine::GameObject* Hidden(engine::GameObject* go) {
    // go must not be null.
    go->SetActive(false);
    return go;
}

}  // namespace content
