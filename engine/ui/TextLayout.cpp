/*
 * Places text in two stages. BreakLines walks the characters once, writing each one's pen x,
 * measured from the start of its own line, and cutting the text into index ranges. LayoutText
 * repeats that pass at falling sizes when asked to shrink, then turns ranges and pens into glyphs
 * by adding each line's left edge and baseline. MeasureText runs the same pass unwrapped and keeps
 * only the size.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

struct Line {
    size_t first = 0, last = 0;  // [first, last) of the text
    float width = 0;
};

// `brokeWord`, when given, tells whether a word had to be broken inside to fit the width.
std::vector<Line> BreakLines(Font& font, const std::u32string& t, float size, bool wrap, float maxWidth, std::vector<float>& penX,
                             bool* brokeWord = nullptr) {
    std::vector<Line> lines;
    if (brokeWord) *brokeWord = false;
    penX.assign(t.size(), 0);
    Line cur;
    float x = 0;
    size_t breakAt = std::u32string::npos;  // a line may end before this index
    // A newline passes next = end + 1, so the newline itself is dropped; a wrap passes the same
    // index twice, so no character is lost.
    auto finish = [&](size_t end, size_t next) {
        cur.last = end;
        // Trailing spaces of a wrapped line take no room.
        float w = 0;
        for (size_t i = cur.first; i < end; ++i)
            if (t[i] != U' ') w = penX[i] + font.Advance(t[i], size);
        cur.width = w;
        lines.push_back(cur);
        cur = Line();
        cur.first = next;
        x = 0;
        breakAt = std::u32string::npos;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        char32_t c = t[i];
        if (c == U'\n') {
            finish(i, i + 1);
            continue;
        }
        if (c == U'\r') continue;
        float adv = font.Advance(c, size);
        if (i > cur.first && t[i - 1] != U'\n') x += font.Kerning(t[i - 1], c, size);
        bool canBreakBefore = i > cur.first && (IsCjk(c) || IsCjk(t[i - 1]) || t[i - 1] == U' ');
        if (canBreakBefore) breakAt = i;
        // Spaces never start a wrap; they hang past the edge. The i > cur.first test leaves at
        // least one character on a wrapped line, however narrow the width. With advances of 10, no
        // kerning and a width of 50, "aaa bbb" overflows at index 5 (50 + 10), breaks at index 4,
        // and the first b is placed again at 0.
        if (wrap && c != U' ' && x + adv > maxWidth + 1e-3f && i > cur.first) {
            if (breakAt == std::u32string::npos && brokeWord) *brokeWord = true;
            size_t at = breakAt != std::u32string::npos ? breakAt : i;
            size_t resume = at;
            finish(at, resume);
            // Re-place the carried-over part at the start of the new line.
            for (size_t k = resume; k < i; ++k) {
                if (k > resume) x += font.Kerning(t[k - 1], t[k], size);
                penX[k] = x;
                x += font.Advance(t[k], size);
                if (k > resume && (IsCjk(t[k]) || IsCjk(t[k - 1]) || t[k - 1] == U' ')) breakAt = k;
            }
            // finish() set x to 0, so the kerning with the previous character is added again,
            // unless c itself opens the line.
            if (i > resume && i > cur.first) x += font.Kerning(t[i - 1], c, size);
        }
        penX[i] = x;
        x += adv;
    }
    // The last line is closed even when empty: empty text gives one line, and "a\n" gives two.
    finish(t.size(), t.size());
    return lines;
}

}  // namespace

Vector2 MeasureText(Font& font, const std::u32string& text, float fontSize, float lineSpacing) {
    std::vector<float> pen;
    auto lines = BreakLines(font, text, fontSize, false, 0, pen);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return {w, static_cast<float>(lines.size()) * font.LineHeight(fontSize) * lineSpacing};
}

TextLayoutResult LayoutText(Font& font, const std::u32string& text, const TextSettings& s) {
    TextLayoutResult r;
    float size = std::max(1.0f, s.fontSize);
    bool wrap = s.wrap && s.overflow != TextOverflow::ResizeFreely;
    std::vector<float> pen;
    std::vector<Line> lines;
    for (;;) {
        bool brokeWord = false;
        lines = BreakLines(font, text, size, wrap, s.rect.width, pen, &brokeWord);
        float lh = font.LineHeight(size) * s.lineSpacing;
        float w = 0;
        for (auto& l : lines) w = std::max(w, l.width);
        float h = static_cast<float>(lines.size()) * lh;
        // Shrinking stops only when no word has to be broken inside ("ACCELERATIO" / "N").
        bool fits = h <= s.rect.height + 1e-3f && (wrap || w <= s.rect.width + 1e-3f) &&
                    (s.overflow != TextOverflow::Shrink || !brokeWord);
        // Size 1 is accepted whether it fits or not, which ends the loop; modes other than Shrink
        // leave on the first pass.
        if (s.overflow != TextOverflow::Shrink || fits || size <= 1) {
            r.width = w;
            r.height = h;
            break;
        }
        size = std::max(1.0f, std::floor(size) - 1);
    }
    r.fontSize = size;
    r.lineCount = static_cast<int>(lines.size());
    float lh = font.LineHeight(size) * s.lineSpacing;
    size_t shown = lines.size();
    if (s.overflow == TextOverflow::Truncate) {
        shown = 0;
        while (shown < lines.size() && static_cast<float>(shown + 1) * lh <= s.rect.height + 1e-3f) ++shown;
        r.truncated = shown < lines.size();
    }
    // Alignment uses only the lines shown: three lines of 20 truncated to a height of 50 leave
    // two, so total is 40.
    float total = static_cast<float>(shown) * lh;
    // Depends on the order of TextAnchor, three columns to a row: MiddleRight is 5, so col 2 and
    // row 1.
    int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    float top = row == 0 ? s.rect.yMax() : row == 1 ? s.rect.center().y + total / 2 : s.rect.yMin() + total;
    for (size_t li = 0; li < shown; ++li) {
        const Line& l = lines[li];
        float x0 = col == 0 ? s.rect.xMin() : col == 1 ? s.rect.xMin() + (s.rect.width - l.width) / 2 : s.rect.xMax() - l.width;
        // y grows upward, so later lines subtract. Extra line spacing is split above and below: a
        // line height of 20 at spacing 1.5 gives lh 30 and lowers the baseline by 5.
        float baseline = top - font.Ascender(size) - static_cast<float>(li) * lh - (lh - font.LineHeight(size)) / 2;
        for (size_t i = l.first; i < l.last; ++i) {
            if (text[i] == U' ' || text[i] == U'\r' || text[i] == U'\n') continue;
            r.glyphs.push_back({text[i], x0 + pen[i], baseline});
        }
    }
    return r;
}

}  // namespace engine
