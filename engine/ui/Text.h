#pragma once
// A label: UTF-8 text in a font at a size, coloured, aligned, wrapped or not, with an overflow
// rule; an Outline on the same object draws a stroked copy of the glyphs beneath it.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>

namespace engine {

class Font;
class Outline;

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;  // null: Font::Default()
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1;

    Font& resolvedFont() const;
    // The text's size on its own lines (no wrapping), at fontSize.
    float preferredWidth() const;
    // The height of the text wrapped to the current width.
    float preferredHeight() const;
    // The text laid out in the current rectangle.
    const TextLayoutResult& Layout() const;
    const TextLayoutResult& LayoutIn(const Rect& rect) const;
    // Where the glyphs (and an outline) fall, in the node's space, when laid out in `rect`.
    Rect InkBounds(const Rect& rect) const override;

    void Populate(UIDrawList& list, const UIXform& x, const Rect& rect, Color tint) override;
    std::shared_ptr<Texture> mainTexture() const override;

private:
    struct Cache {
        std::string text;
        std::u32string decoded;
        TextSettings settings;
        TextLayoutResult result;
        const Font* font = nullptr;
        bool valid = false;
    };
    mutable Cache cache_;
    const std::u32string& Decoded() const;
    // The outline on this object, looked up again only when its components change.
    Outline* outline() const;
    mutable Ref<Outline> outline_;
    mutable size_t outlineScan_ = static_cast<size_t>(-1);
};

class Outline : public Behaviour {
public:
    Color effectColor = Color(0, 0, 0, 0.5f);
    // The stroke's width is the larger component, in canvas units.
    Vector2 effectDistance{1, -1};
};

}  // namespace engine
