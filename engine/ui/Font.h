#pragma once
// Fonts through FreeType: a chain of faces (the first that has a glyph draws it), so Latin text
// comes from DejaVu Sans and Chinese from WenQuanYi Micro Hei. Advances are read unhinted and
// scale linearly with the size, so a text measures the same headless and on any screen; glyph
// images are rasterised at the screen's pixel size (with FreeType's stroker for outlines) into
// one shared single-channel atlas, which starts small and doubles as the texts need. Glyphs unused
// for a while (the in-between sizes of a text that grew on screen) make room before it doubles;
// full at its largest, it keeps the glyphs used most recently and drops the rest.
#include "engine/math/Rect.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;

struct AtlasGlyph {
    Rect uv;           // in the atlas, 0..1 (row 0 at the bottom)
    float left = 0;    // bitmap offset from the pen, pixels (x right)
    float top = 0;     // bitmap top above the baseline, pixels
    float width = 0, height = 0;  // pixels
    bool empty = true;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The game's font chain from assets/fonts.json; a missing file is logged and skipped.
    static std::shared_ptr<Font> Default();
    // A chain of font files (a .ttc takes its first face).
    static std::shared_ptr<Font> Load(const std::vector<std::string>& files, std::string name);

    const std::string& name() const { return name_; }
    int faceCount() const { return static_cast<int>(faces_.size()); }
    // Whether some face has a glyph for the code point.
    bool HasGlyph(char32_t c);
    // Pen advance at `size` (units of the caller's choice: one em is `size`).
    float Advance(char32_t c, float size);
    float Kerning(char32_t left, char32_t right, float size);
    float Ascender(float size) const { return ascender_ * size; }
    float Descender(float size) const { return descender_ * size; }  // negative
    float LineHeight(float size) const { return lineHeight_ * size; }

    // The pixel size to make glyphs at for text shown at `pixels`: that size, rounded, up to 63;
    // above, a step of about 3 % (4, 8, then 16 pixels), so a text that grows or shrinks on screen
    // (a countdown's pop) stretches a few images instead of filling the atlas with every size.
    static int RasterSize(float pixels);
    // The glyph's image at a pixel size, with an outline of `outlinePixels` (0: none).
    const AtlasGlyph& Glyph(char32_t c, int pixelSize, int outlinePixels);
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    // Grows when the atlas doubles (keeping its glyphs) or, full at its largest, drops the glyphs
    // used least recently (moving the others); cached text geometry must then be rebuilt.
    int atlasGeneration() const { return generation_; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }
    static constexpr int kFirstAtlasSize = 512;
    static constexpr int kMaxAtlasSize = 2048;
    // Frames without use after which a glyph may give way to new ones.
    static constexpr long long kStaleFrames = 120;

private:
    Font();
    struct Face;
    struct Slot {
        AtlasGlyph glyph;
        int x = 0, y = 0;  // pixels, bottom left
        std::uint64_t lastUse = 0;
        long long lastFrame = 0;
    };
    using GlyphKey = std::tuple<char32_t, int, int>;
    Face* FaceFor(char32_t c, unsigned& glyphIndex);
    bool Pack(int w, int h, int& x, int& y);
    void ResetShelves();
    void Place(Slot& slot, int x, int y);
    void Grow();
    bool DropStale();
    void KeepRecent(std::size_t budget, long long usedSince);

    std::string name_;
    std::vector<std::unique_ptr<Face>> faces_;
    float ascender_ = 0.93f, descender_ = -0.24f, lineHeight_ = 1.17f;
    std::unordered_map<char32_t, float> advances_;
    std::map<GlyphKey, Slot> glyphs_;
    std::uint64_t useClock_ = 0;
    std::shared_ptr<Texture> atlas_;
    int atlasSize_ = kFirstAtlasSize;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    int generation_ = 0;
};

// UTF-8 to code points; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine
