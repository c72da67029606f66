#include "content/ui/UiBits.h"

#include "engine/core/GameObject.h"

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
    label->raycastTarget = false;
    return label;
}

engine::GameObject* Hidden(engine::GameObject* go) {
    go->SetActive(false);
    return go;
}

}  // namespace content
