#pragma once
// What the content's UI builders share: the engine names they build with, the labels they put on
// every screen and the colours more than one screen keeps.
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
}

namespace content {

using engine::Color;
using engine::UIFactory;
using engine::UIPlace;
using engine::Vector2;

// The dim backdrop behind a popup or a frozen race.
inline const Color kDimBackdrop(0, 0, 0, 0.6f);
// Buttons that go on (continue, claim) and the ordinary blue of the others.
inline const Color kGoButton(0.2f, 0.65f, 0.3f, 1);
inline const Color kPlainButton(0.25f, 0.45f, 0.85f, 1);
// The dark frame a popup's contents sit in.
inline const Color kPopupFrame(0.08f, 0.09f, 0.12f, 0.95f);

// Text centred in its place unless aligned otherwise.
engine::Text* Label(const std::string& name, engine::Transform* parent, const UIPlace& place, const std::string& text,
                    float size, Color color = Color::white(),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);

// A label that only shows: presses go through it to what lies under it.
engine::Text* Caption(const std::string& name, engine::Transform* parent, const UIPlace& place, const std::string& text,
                      float size, Color color = Color::white(),
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter);

// A picture that only shows: presses go through it to what lies under it.
engine::Image* Picture(const std::string& name, engine::Transform* parent, const UIPlace& place,
                       Color color = Color::white());

// A button with its label that runs `onClick` when pressed.
engine::Button* ActionButton(const std::string& name, engine::Transform* parent, const UIPlace& place, const std::string& text,
                             Color color, std::function<void()> onClick);
// Makes the node inactive and hands it back (for nodes built to be shown later).
engine::GameObject* Hidden(engine::GameObject* go);

}  // namespace content
