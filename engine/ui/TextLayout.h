#pragma once
// Breaking and placing a text in a rectangle: lines wrap at spaces and between Chinese characters
// (a word longer than the line breaks where it must), explicit newlines always break, and the
// lines align in nine ways. Everything is in the caller's units, from the font's unhinted advances.
#include "engine/math/Rect.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// What a text does with what does not fit its rectangle: Overflow draws it anyway; Truncate drops
// the lines below the bottom; Shrink lowers the size until it fits with no word broken inside;
// ResizeFreely sizes the rectangle to the text (no wrapping); ResizeHeight keeps the width and
// sizes the height.
enum class TextOverflow { Overflow, Truncate, Shrink, ResizeFreely, ResizeHeight };

struct TextSettings {
    float fontSize = 14;
    Rect rect;
    bool wrap = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1;
};

struct LaidGlyph {
    char32_t c = 0;
    float x = 0, baseline = 0;  // pen position in the rectangle's space
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    float fontSize = 0;     // after shrinking
    float width = 0;        // widest line
    float height = 0;       // all lines (before truncation)
    int lineCount = 0;
    bool truncated = false;
};

TextLayoutResult LayoutText(Font& font, const std::u32string& text, const TextSettings& settings);
// Size of the text on one line per paragraph (no wrapping) at `fontSize`.
Vector2 MeasureText(Font& font, const std::u32string& text, float fontSize, float lineSpacing = 1);

}  // namespace engine
