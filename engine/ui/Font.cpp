/*
 * Turns code points into text metrics and glyph bitmaps packed in one atlas texture. Load builds
 * the face chain and an empty atlas; Advance and Kerning read unscaled font units, so measuring
 * needs no raster work. Glyph looks up a (code point, pixel size, outline) key and on a miss
 * rasterises, finds room through Pack and writes the pixels. When Pack fails, DropStale, Grow and
 * KeepRecent make room, changing texture coordinates and raising generation_. Geometry built from
 * earlier coordinates is stale once that number changes.
 */
#include "engine/ui/Font.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace engine {
namespace {

// The static local starts FreeType once, on the first call; a failure is remembered as null and
// not retried, and Load then ends up with no faces.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Debug::LogError("Font: FreeType cannot start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// Reads the "file" entry of each item under "fonts"; order matters, since it becomes the order in
// which faces are searched.
std::vector<std::string> DefaultFiles() {
    std::vector<std::string> files;
    std::string path = Application::dataPath() + "/fonts.json";
    std::ifstream in(path);
    if (in) {
        try {
            auto j = nlohmann::json::parse(in);
            for (auto& f : j.at("fonts")) files.push_back(f.at("file").get<std::string>());
        } catch (const std::exception& e) {
            Debug::LogError("Font: " + path + " cannot be read (" + e.what() + "); using the system fonts");
            // An exception may come halfway through the list, so the part already read is dropped
            // and the system fonts replace it whole.
            files.clear();
        }
    } else {
        Debug::LogWarning("Font: no " + path + "; using the system fonts");
    }
    if (files.empty())
        files = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
    return files;
}

}  // namespace

// Owns the FreeType handles of one font file. currentPixels remembers the size last set on the
// face, so Glyph sets it again only when it changes.
struct Font::Face {
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    int currentPixels = 0;
    ~Face() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
    }
};

// The lead byte gives the length and the top bits; each continuation byte adds six more. E4 BD A0
// starts as 4, becomes 0x13D, then 0x4F60.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; len = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; len = 3; }
        else if ((c >> 3) == 30) { cp = c & 0x07; len = 4; }
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only one byte is skipped after a failure, so decoding picks up again at the next valid
        // lead byte. A text cut off after E4 BD yields two U+FFFD, one for each byte.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

Font::Font() = default;

// Defined here, where Face is a complete type, because destroying the unique_ptrs in faces_ needs
// its destructor.
Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = Load(DefaultFiles(), "Default");
    return font;
}

// Faces keep the order of `files`, minus those that fail to open. A Font is returned even when
// none opens; it then keeps the default line metrics from the header.
std::shared_ptr<Font> Font::Load(const std::vector<std::string>& files, std::string name) {
    std::shared_ptr<Font> f(new Font());
    f->name_ = std::move(name);
    FT_Library lib = Library();
    for (auto& file : files) {
        if (!lib) break;
        if (!std::filesystem::exists(file)) {
            Debug::LogError("Font: no font file " + file);
            continue;
        }
        auto face = std::make_unique<Face>();
        if (FT_New_Face(lib, file.c_str(), 0, &face->face) != 0) {
            Debug::LogError("Font: cannot read " + file);
            continue;
        }
        FT_Stroker_New(lib, &face->stroker);
        f->faces_.push_back(std::move(face));
    }
    // The first loaded face alone sets the line metrics, stored as fractions of an em: an ascender
    // of 1900 at 2048 units per em becomes about 0.928. Later faces in the chain don't alter the
    // line height.
    if (!f->faces_.empty()) {
        FT_Face p = f->faces_[0]->face;
        float em = static_cast<float>(std::max<FT_UShort>(1, p->units_per_EM));
        f->ascender_ = static_cast<float>(p->ascender) / em;
        f->descender_ = static_cast<float>(p->descender) / em;
        f->lineHeight_ = static_cast<float>(p->height) / em;
    } else {
        Debug::LogError("Font " + f->name_ + ": no face could be loaded; texts measure by a fixed width and draw nothing");
    }
    f->atlas_ = std::make_shared<Texture>(f->atlasSize_, f->atlasSize_, TextureFormat::Alpha8, "Font atlas " + f->name_);
    // Glyphs are made at the size they are shown and placed on whole pixels: no filtering needed.
    f->atlas_->filterMode = FilterMode::Point;
    f->atlas_->Fill(Color(1, 1, 1, 0));
    return f;
}

// Index 0 is FreeType's missing glyph. When no face knows the character, the first face is
// returned with index 0, so its missing-glyph image is used; null comes back only for an empty
// chain.
Font::Face* Font::FaceFor(char32_t c, unsigned& glyphIndex) {
    for (auto& f : faces_) {
        glyphIndex = FT_Get_Char_Index(f->face, c);
        if (glyphIndex) return f.get();
    }
    glyphIndex = 0;
    return faces_.empty() ? nullptr : faces_[0].get();
}

bool Font::HasGlyph(char32_t c) {
    unsigned gi = 0;
    FaceFor(c, gi);
    return gi != 0;
}

// Cached per code point in ems, so one entry serves any size: 1229 units of 2048 is about 0.6, or
// 12 at size 20. Without a loadable glyph the advance is half an em, which keeps text measurable
// with no fonts.
float Font::Advance(char32_t c, float size) {
    auto it = advances_.find(c);
    if (it == advances_.end()) {
        float adv = 0.5f;
        unsigned gi = 0;
        Face* f = FaceFor(c, gi);
        if (f && FT_Load_Glyph(f->face, gi, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
            adv = static_cast<float>(f->face->glyph->advance.x) / static_cast<float>(std::max<FT_UShort>(1, f->face->units_per_EM));
        it = advances_.emplace(c, adv).first;
    }
    return it->second * size;
}

// Kerning tables relate glyphs of a single face, so a pair drawn from two different faces gets 0.
float Font::Kerning(char32_t l, char32_t r, float size) {
    if (faces_.empty()) return 0;
    unsigned a = 0, b = 0;
    Face* fa = FaceFor(l, a);
    Face* fb = FaceFor(r, b);
    if (fa != fb || !fa || !FT_HAS_KERNING(fa->face)) return 0;
    FT_Vector k;
    if (FT_Get_Kerning(fa->face, a, b, FT_KERNING_UNSCALED, &k) != 0) return 0;
    return static_cast<float>(k.x) / static_cast<float>(std::max<FT_UShort>(1, fa->face->units_per_EM)) * size;
}

// Adding half a step before the integer division rounds to the nearest step: 101 gives 103 / 4 * 4
// = 100, and 102 gives 104.
int Font::RasterSize(float pixels) {
    const int exact = std::max(1, static_cast<int>(std::lround(pixels)));
    if (exact < 64) return exact;
    const int step = exact < 128 ? 4 : exact < 256 ? 8 : 16;
    return (exact + step / 2) / step * step;
}

// Starts at 1 to leave an empty pixel along the atlas edge. The pixels are not cleared here, so
// the caller must clear or move what the shelves held.
void Font::ResetShelves() {
    shelfX_ = 1;
    shelfY_ = 1;
    shelfH_ = 0;
}

// The coordinates are fractions of the current atlasSize_, so each placed glyph needs this again
// after a resize: x = 128 is 0.25 in a 512 atlas but 0.125 in a 1024 one.
void Font::Place(Slot& slot, int x, int y) {
    slot.x = x;
    slot.y = y;
    const float s = static_cast<float>(atlasSize_);
    slot.glyph.uv = Rect(static_cast<float>(x) / s, static_cast<float>(y) / s, slot.glyph.width / s, slot.glyph.height / s);
}

void Font::Grow() {
    const int old = atlasSize_;
    atlasSize_ = old * 2;
    std::vector<std::uint8_t> before = std::move(atlas_->pixels());
    atlas_->Resize(atlasSize_, atlasSize_);
    atlas_->Fill(Color(1, 1, 1, 0));
    auto& px = atlas_->pixels();
    const auto oldRow = static_cast<std::size_t>(old), newRow = static_cast<std::size_t>(atlasSize_);
    // Copied row by row because the row length changes: going from 512 to 1024, row 3 moves from
    // offset 1536 to 3072. The glyphs keep their pixel positions and only their coordinates are
    // recomputed.
    for (std::size_t row = 0; row < oldRow; ++row)
        std::copy_n(before.begin() + static_cast<std::ptrdiff_t>(row * oldRow), oldRow,
                    px.begin() + static_cast<std::ptrdiff_t>(row * newRow));
    atlas_->Apply();
    for (auto& [key, slot] : glyphs_)
        if (!slot.glyph.empty) Place(slot, slot.x, slot.y);
    // The current shelf runs on into the new width; the rows above the old top are free.
    ++generation_;
    Debug::LogDebug("Font " + name_ + ": glyph atlas grows to " + std::to_string(atlasSize_) + " for " +
                    std::to_string(glyphs_.size()) + " glyphs");
}

// Adds up the area of glyphs unused for more than kStaleFrames, each with its one-pixel gap. Under
// a quarter of the atlas (65536 pixels at 512) it changes nothing and returns false; otherwise it
// repacks with the whole atlas as budget, so age alone picks what goes.
bool Font::DropStale() {
    const long long since = Time::frameCount() - kStaleFrames;
    std::size_t stale = 0;
    for (const auto& [key, slot] : glyphs_)
        if (!slot.glyph.empty && slot.lastFrame < since)
            stale += static_cast<std::size_t>(slot.glyph.width + 1) * static_cast<std::size_t>(slot.glyph.height + 1);
    const std::size_t area = static_cast<std::size_t>(atlasSize_) * static_cast<std::size_t>(atlasSize_);
    if (stale < area / 4) return false;
    KeepRecent(area, since);
    return true;
}

void Font::KeepRecent(std::size_t budget, long long usedSince) {
    // The glyphs used since frame `usedSince`, most recent first, up to `budget` pixels.
    std::vector<std::pair<const GlyphKey*, Slot*>> inked;
    // Glyphs without pixels take no atlas room, so they are left out and stay cached.
    for (auto& [key, slot] : glyphs_)
        if (!slot.glyph.empty) inked.emplace_back(&key, &slot);
    std::sort(inked.begin(), inked.end(), [](const auto& a, const auto& b) { return a.second->lastUse > b.second->lastUse; });
    std::size_t used = 0, kept = 0;
    while (kept < inked.size()) {
        const Slot& g = *inked[kept].second;
        const auto area = static_cast<std::size_t>(g.glyph.width + 1) * static_cast<std::size_t>(g.glyph.height + 1);
        // The list runs from newest to oldest, so the first glyph that is too old or over budget
        // ends the search; those behind it go too, even a smaller one that would fit.
        if (g.lastFrame < usedSince || used + area > budget) break;
        used += area;
        ++kept;
    }
    // Holds copies of the keys, because the pointers in `inked` lead into map nodes that the erase
    // below destroys.
    std::vector<GlyphKey> dropped;
    for (std::size_t i = kept; i < inked.size(); ++i) dropped.push_back(*inked[i].first);
    inked.resize(kept);
    // Tall glyphs first fill the shelves best.
    std::sort(inked.begin(), inked.end(), [](const auto& a, const auto& b) { return a.second->glyph.height > b.second->glyph.height; });
    // A full copy is needed: glyphs move within the same atlas, and a new position may overlap one
    // not yet moved.
    const std::vector<std::uint8_t> before = atlas_->pixels();
    atlas_->Fill(Color(1, 1, 1, 0));
    auto& px = atlas_->pixels();
    const auto size = static_cast<std::size_t>(atlasSize_);
    ResetShelves();
    for (auto& [key, slot] : inked) {
        const int w = static_cast<int>(slot->glyph.width), h = static_cast<int>(slot->glyph.height);
        int x = 0, y = 0;
        // The budget counts glyph areas, not the space wasted above short glyphs on a shelf, so a
        // kept glyph can still find no room and is dropped.
        if (!Pack(w, h, x, y)) {
            dropped.push_back(*key);
            continue;
        }
        for (int row = 0; row < h; ++row)
            std::copy_n(before.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(slot->y + row)) * size + static_cast<std::size_t>(slot->x)),
                        w, px.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y + row)) * size + static_cast<std::size_t>(x)));
        Place(*slot, x, y);
    }
    for (const GlyphKey& key : dropped) glyphs_.erase(key);
    atlas_->Apply();
    ++generation_;
    Debug::LogDebug("Font " + name_ + ": glyph atlas kept " + std::to_string(glyphs_.size()) + " glyphs, dropped " +
                    std::to_string(dropped.size()));
}

// Fills shelves from left to right, with one empty pixel between neighbours. In an empty atlas a
// 20x30 glyph lands at (1, 1), the next starts at x = 22, and the following shelf at y = 32. On
// failure x and y are untouched, though the cursor may already have moved to a new shelf.
bool Font::Pack(int w, int h, int& x, int& y) {
    if (w + 2 > atlasSize_ || h + 2 > atlasSize_) return false;
    if (shelfX_ + w + 1 > atlasSize_) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > atlasSize_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

// The reference points into glyphs_. Adding other glyphs leaves it valid, but a later call that
// repacks may erase the entry, so copy what is needed before asking for another glyph.
const AtlasGlyph& Font::Glyph(char32_t c, int pixelSize, int outline) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    outline = std::clamp(outline, 0, 64);
    // Built from the clamped values, so requests for 600 and 512 pixels share one entry.
    const GlyphKey key = std::make_tuple(c, pixelSize, outline);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        it->second.lastUse = ++useClock_;
        it->second.lastFrame = Time::frameCount();
        return it->second.glyph;
    }
    Slot slot;
    // useClock_ orders uses within a frame, for KeepRecent's sorting; lastFrame measures age in
    // frames, for DropStale.
    slot.lastUse = ++useClock_;
    slot.lastFrame = Time::frameCount();
    unsigned gi = 0;
    Face* f = FaceFor(c, gi);
    if (f) {
        if (f->currentPixels != pixelSize) {
            FT_Set_Pixel_Sizes(f->face, 0, static_cast<FT_UInt>(pixelSize));
            f->currentPixels = pixelSize;
        }
        FT_Glyph glyph = nullptr;
        if (FT_Load_Glyph(f->face, gi, FT_LOAD_DEFAULT) == 0 && FT_Get_Glyph(f->face->glyph, &glyph) == 0) {
            if (outline > 0 && f->stroker) {
                // The radius is in 1/64 pixel: an outline of 2 passes 128. The call below keeps
                // only the outside border, which renders as a filled, thickened glyph, and
                // replaces the glyph it is given.
                FT_Stroker_Set(f->stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
                FT_Glyph_StrokeBorder(&glyph, f->stroker, 0, 1);
            }
            if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
                auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
                const FT_Bitmap& bm = bg->bitmap;
                int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
                int x = 0, y = 0;
                bool packed = false;
                // A bitmap that could not fit even an empty atlas of the largest size is turned
                // away first; otherwise it would evict the other glyphs for nothing.
                if (w > 0 && h > 0 && w + 2 <= kMaxAtlasSize && h + 2 <= kMaxAtlasSize) {
                    packed = Pack(w, h, x, y);
                    // Full: room from the glyphs unused for a while, or twice the size, keeping
                    // every glyph made so far.
                    while (!packed && atlasSize_ < kMaxAtlasSize) {
                        // What DropStale leaves is recent, so if there is still no room the next
                        // turn grows the atlas, and the loop ends at kMaxAtlasSize.
                        if (!DropStale()) Grow();
                        packed = Pack(w, h, x, y);
                    }
                    if (!packed && DropStale()) packed = Pack(w, h, x, y);
                    // Full at the largest size: the glyphs used most recently stay (up to half the
                    // atlas), or, for a glyph that still finds no room, none.
                    const std::size_t area = static_cast<std::size_t>(atlasSize_) * static_cast<std::size_t>(atlasSize_);
                    for (std::size_t budget : {area / 2, std::size_t{0}}) {
                        if (packed) break;
                        Debug::Log("Font " + name_ + ": glyph atlas full at its largest, keeping the glyphs used most recently");
                        // The smallest frame number switches the age test off, leaving the budget
                        // as the only limit; a budget of 0 clears out the glyphs that have pixels.
                        KeepRecent(budget, std::numeric_limits<long long>::min());
                        packed = Pack(w, h, x, y);
                    }
                }
                if (packed) {  // else empty, or larger than the whole atlas: drawn as nothing
                    auto& px = atlas_->pixels();
                    // Read after packing, because Grow may have doubled the row length.
                    const auto size = static_cast<std::size_t>(atlasSize_);
                    for (int row = 0; row < h; ++row)
                        for (int col = 0; col < w; ++col) {
                            // Bitmap rows run top down; the texture's row 0 is at the bottom.
                            const auto tx = static_cast<std::size_t>(x + col), ty = static_cast<std::size_t>(y + (h - 1 - row));
                            // Rows are stepped by pitch, not width, since FreeType may pad them.
                            px[ty * size + tx] = bm.buffer[row * bm.pitch + col];
                        }
                    atlas_->Apply();
                    slot.glyph.left = static_cast<float>(bg->left);
                    slot.glyph.top = static_cast<float>(bg->top);
                    slot.glyph.width = static_cast<float>(w);
                    slot.glyph.height = static_cast<float>(h);
                    slot.glyph.empty = false;
                    Place(slot, x, y);
                }
            }
            // A successful conversion has already freed the outline and put the bitmap in its
            // place; a failed one leaves the outline. Either way one glyph is left to release.
            FT_Done_Glyph(glyph);
        }
    }
    // Empty results are stored too, so a space or a failed glyph is not rasterised again.
    // Inserting only now keeps the new slot out of any repacking done above.
    return glyphs_.emplace(key, slot).first->second.glyph;
}

}  // namespace engine
