#pragma once
// Building UI trees in code (screen templates, developer scenes, tests): each call makes a named
// node under a parent with its rect transform set, and the widget's usual parts.
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <string>

namespace engine {

class Button;
class Canvas;
class GameObject;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Scrollbar;
class Slider;
class Text;
class Toggle;
class Transform;

struct UIPlace {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vector2 position;       // anchored position
    Vector2 size{100, 100}; // size delta
    Vector2 pivot{0.5f, 0.5f};
    // At one anchor point, with a size.
    static UIPlace At(Vector2 anchor, Vector2 position, Vector2 size) { return {anchor, anchor, position, size, {0.5f, 0.5f}}; }
    // Over the whole parent, with insets.
    static UIPlace Fill(float inset = 0) { return {{0, 0}, {1, 1}, {}, {-2 * inset, -2 * inset}, {0.5f, 0.5f}}; }
};

class UIFactory {
public:
    static Canvas* NewCanvas(const std::string& name, Vector2 designSize = {1920, 1080}, float matchWidthOrHeight = 0.5f);
    static RectTransform* NewNode(const std::string& name, Transform* parent, const UIPlace& place);
    static Image* NewImage(const std::string& name, Transform* parent, const UIPlace& place, Color color = Color::white());
    // A label that shrinks to its box when its text does not fit.
    static Text* NewText(const std::string& name, Transform* parent, const UIPlace& place, const std::string& text,
                         float fontSize = 28, Color color = Color::white());
    // A button with an image and a centred label child named "Label".
    static Button* NewButton(const std::string& name, Transform* parent, const UIPlace& place, const std::string& label,
                             Color color = Color(0.25f, 0.45f, 0.85f, 1));
    // A box with a check mark child ("Checkmark") and a label ("Label").
    static Toggle* NewToggle(const std::string& name, Transform* parent, const UIPlace& place, const std::string& label);
    // Background, "Fill Area/Fill" and "Handle Slide Area/Handle".
    static Slider* NewSlider(const std::string& name, Transform* parent, const UIPlace& place);
    static Scrollbar* NewScrollbar(const std::string& name, Transform* parent, const UIPlace& place, bool vertical);
    // "Viewport" (masked) holding "Content" (top-anchored, `contentHeight` tall), and a vertical bar.
    static ScrollRect* NewScrollView(const std::string& name, Transform* parent, const UIPlace& place, float contentHeight);
    static InputField* NewInputField(const std::string& name, Transform* parent, const UIPlace& place, const std::string& placeholder);
};

}  // namespace engine
