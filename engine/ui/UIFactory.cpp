/*
 * Assembles widgets from child nodes and wires them up. Everything below a canvas goes through
 * NewNode, directly or by way of NewImage and NewText, which applies a UIPlace to the node's rect
 * transform. A compound widget first makes its visual parts, then adds its behaviour component to
 * the root node, assigns the parts to it, and last sets any starting state that depends on them.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Masks.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

Canvas* UIFactory::NewCanvas(const std::string& name, Vector2 designSize, float match) {
    auto* go = GameObject::Create(name);
    EnsureRect(go);
    auto* c = go->AddComponent<Canvas>();
    c->referenceResolution = designSize;
    c->matchWidthOrHeight = match;
    return c;
}

// Size and position are relative to the anchors, so a place made by Fill(8) has a size delta of
// -16 and a box 8 units inside each edge of the parent.
RectTransform* UIFactory::NewNode(const std::string& name, Transform* parent, const UIPlace& p) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = EnsureRect(go);
    rt->SetAnchors(p.anchorMin, p.anchorMax);
    rt->SetPivot(p.pivot);
    rt->SetSizeDelta(p.size);
    rt->SetAnchoredPosition(p.position);
    return rt;
}

Image* UIFactory::NewImage(const std::string& name, Transform* parent, const UIPlace& p, Color color) {
    auto* img = NewNode(name, parent, p)->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* UIFactory::NewText(const std::string& name, Transform* parent, const UIPlace& p, const std::string& text, float size, Color color) {
    auto* t = NewNode(name, parent, p)->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    // A label laid out in code shrinks to its box rather than spilling out of it.
    t->overflow = TextOverflow::Shrink;
    return t;
}

Button* UIFactory::NewButton(const std::string& name, Transform* parent, const UIPlace& p, const std::string& label, Color color) {
    Image* img = NewImage(name, parent, p, color);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    Text* t = NewText("Label", img->transform(), UIPlace::Fill(), label, 28);
    t->alignment = TextAnchor::MiddleCenter;
    return b;
}

Toggle* UIFactory::NewToggle(const std::string& name, Transform* parent, const UIPlace& p, const std::string& label) {
    RectTransform* root = NewNode(name, parent, p);
    // A square as tall as the toggle, flush with its left edge: for a height of 40 the centre is
    // at x = 20 and the box spans 0 to 40.
    Image* box = NewImage("Background", root->transform(), UIPlace::At({0, 0.5f}, {p.size.y / 2, 0}, {p.size.y, p.size.y}),
                          Color(0.9f, 0.9f, 0.9f, 1));
    // Inset by a fifth of the height on each side: 8 of 40, which leaves a mark of 24.
    Image* check = NewImage("Checkmark", box->transform(), UIPlace::Fill(p.size.y * 0.2f), Color(0.1f, 0.6f, 0.2f, 1));
    // Hit tests pass through the mark to the box beneath it.
    check->raycastTarget = false;
    // Shifted right by 0.7 heights and narrowed by 1.4, the label starts 1.4 heights from the left
    // and still ends at the right edge: for a height of 40 it starts at 56.
    Text* t = NewText("Label", root->transform(), {{0, 0}, {1, 1}, {p.size.y * 0.7f, 0}, {-p.size.y * 1.4f, 0}, {0.5f, 0.5f}}, label, 26);
    t->alignment = TextAnchor::MiddleLeft;
    auto* tg = root->gameObject()->AddComponent<Toggle>();
    tg->targetGraphic = box;
    tg->graphic = check;
    check->SetEnabled(false);
    return tg;
}

Slider* UIFactory::NewSlider(const std::string& name, Transform* parent, const UIPlace& p) {
    Image* bg = NewImage(name, parent, p, Color(0.3f, 0.3f, 0.3f, 1));
    RectTransform* area = NewNode("Fill Area", bg->transform(), UIPlace::Fill());
    Image* fill = NewImage("Fill", area->transform(), {{0, 0}, {0, 1}, {}, {0, 0}, {0.5f, 0.5f}}, Color(0.2f, 0.7f, 1, 1));
    fill->raycastTarget = false;
    RectTransform* slide = NewNode("Handle Slide Area", bg->transform(), UIPlace::Fill());
    // The handle's width is the slider's height: 30 for a slider 30 high.
    Image* handle = NewImage("Handle", slide->transform(), {{0, 0}, {0, 1}, {}, {p.size.y, 0}, {0.5f, 0.5f}}, Color::white());
    auto* s = bg->gameObject()->AddComponent<Slider>();
    s->fillRect = fill->rectTransform();
    s->handleRect = handle->rectTransform();
    s->targetGraphic = handle;
    // Comes after the rects are assigned, so the fill and handle are in place when the value is
    // applied.
    s->SetValueWithoutNotify(0);
    return s;
}

Scrollbar* UIFactory::NewScrollbar(const std::string& name, Transform* parent, const UIPlace& p, bool vertical) {
    Image* bg = NewImage(name, parent, p, Color(0.2f, 0.2f, 0.2f, 0.8f));
    RectTransform* area = NewNode("Sliding Area", bg->transform(), UIPlace::Fill());
    Image* handle = NewImage("Handle", area->transform(), UIPlace::Fill(), Color(0.8f, 0.8f, 0.8f, 1));
    handle->rectTransform()->SetSizeDelta({});
    auto* s = bg->gameObject()->AddComponent<Scrollbar>();
    s->handleRect = handle->rectTransform();
    s->targetGraphic = handle;
    s->direction = vertical ? SliderDirection::BottomToTop : SliderDirection::LeftToRight;
    s->SetValueWithoutNotify(0);
    return s;
}

ScrollRect* UIFactory::NewScrollView(const std::string& name, Transform* parent, const UIPlace& p, float contentHeight) {
    Image* bg = NewImage(name, parent, p, Color(0.1f, 0.1f, 0.12f, 0.9f));
    // Leaves a strip 24 wide on the right for the bar: in a view 400 wide the viewport spans 0 to
    // 376 and the bar 376 to 400.
    RectTransform* viewport = NewNode("Viewport", bg->transform(), {{0, 0}, {1, 1}, {-12, 0}, {-24, 0}, {0.5f, 0.5f}});
    viewport->gameObject()->AddComponent<RectMask2D>();
    // The pivot lies on the top edge, so a taller content grows downward.
    RectTransform* content = NewNode("Content", viewport->transform(), {{0, 1}, {1, 1}, {}, {0, contentHeight}, {0.5f, 1}});
    Scrollbar* bar = NewScrollbar("Scrollbar Vertical", bg->transform(), {{1, 0}, {1, 1}, {-12, 0}, {24, 0}, {0.5f, 0.5f}}, true);
    auto* sr = bg->gameObject()->AddComponent<ScrollRect>();
    sr->content = content;
    sr->viewport = viewport;
    sr->horizontal = false;
    sr->verticalScrollbar = bar;
    // Opens at the top of the list.
    sr->SetVerticalNormalizedPosition(1);
    return sr;
}

InputField* UIFactory::NewInputField(const std::string& name, Transform* parent, const UIPlace& p, const std::string& placeholder) {
    Image* bg = NewImage(name, parent, p, Color(0.95f, 0.95f, 0.95f, 1));
    Text* hint = NewText("Placeholder", bg->transform(), UIPlace::Fill(8), placeholder, 26, Color(0.5f, 0.5f, 0.5f, 1));
    hint->alignment = TextAnchor::MiddleLeft;
    Text* text = NewText("Text", bg->transform(), UIPlace::Fill(8), "", 26, Color(0.05f, 0.05f, 0.05f, 1));
    text->alignment = TextAnchor::MiddleLeft;
    // Without wrapping the layout's fit test also checks the width, so under the Shrink rule set
    // by NewText a line that is too long lowers the size.
    text->wrap = false;
    auto* f = bg->gameObject()->AddComponent<InputField>();
    f->textComponent = text;
    f->placeholder = hint;
    f->targetGraphic = bg;
    return f;
}

}  // namespace engine
