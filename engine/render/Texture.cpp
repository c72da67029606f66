/*
 * Stores pixels in memory, reads and writes them one by one, and converts them from and to image
 * files. Rows run bottom to top here but top to bottom in files, so loading and encoding both turn
 * them over. A change to the pixels counts only once Apply() has raised the version: Resize, Fill
 * and the loaders call it themselves, while SetPixel leaves it to the caller, so many writes can
 * share one Apply().
 */
#include "engine/render/Texture.h"

#include "engine/core/Debug.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>

namespace engine {

Texture::Texture(int width, int height, std::string name) : Object(std::move(name)) { Resize(width, height); }

// format_ has to be set before Resize runs, since the buffer size depends on the bytes per pixel.
Texture::Texture(int width, int height, TextureFormat format, std::string name)
    : Object(std::move(name)), format_(format) {
    Resize(width, height);
}

// Discards the old content: each byte becomes 255, which is opaque white in both formats. Negative
// sizes count as 0 and give an empty buffer.
void Texture::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel()), 255);
    pixels_.shrink_to_fit();
    Apply();
}

namespace {
// Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 gives 127.5 + 0.5 = 128.
// Values outside 0..1 are clamped first.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

Color Texture::GetPixel(int x, int y) const {
    if (width_ == 0 || height_ == 0) return Color::clear();
    // Coordinates outside the texture read the nearest edge pixel, whereas SetPixel ignores them.
    // The empty case has to return earlier, as there is no edge to clamp to.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    if (format_ == TextureFormat::Alpha8) return Color::FromBytes(255, 255, 255, pixels_[at]);
    const std::uint8_t* p = &pixels_[at * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    if (format_ == TextureFormat::Alpha8) {
        pixels_[at] = ToByte(c.a);
        return;
    }
    std::uint8_t* p = &pixels_[at * 4];
    p[0] = ToByte(c.r); p[1] = ToByte(c.g); p[2] = ToByte(c.b); p[3] = ToByte(c.a);
}

void Texture::Fill(Color c) {
    if (format_ == TextureFormat::Alpha8) {
        std::fill(pixels_.begin(), pixels_.end(), ToByte(c.a));
    } else {
        const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        for (size_t i = 0; i + 3 < pixels_.size(); i += 4) std::copy_n(px, 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Apply();
}

// Returns a reference to either pixels_ or scratch, so the caller must keep scratch alive as long
// as it uses the result. An Alpha8 byte of 40 becomes 255, 255, 255, 40.
const std::vector<std::uint8_t>& Texture::RGBA(std::vector<std::uint8_t>& scratch) const {
    if (format_ == TextureFormat::RGBA32) return pixels_;
    scratch.assign(pixels_.size() * 4, 255);
    for (size_t i = 0; i < pixels_.size(); ++i) scratch[i * 4 + 3] = pixels_[i];
    return scratch;
}

namespace {
// Takes over the stb buffer and frees it after copying. The data must hold w * h * 4 bytes, which
// both callers ensure by asking stb for four channels.
std::shared_ptr<Texture> FromStb(unsigned char* data, int w, int h, std::string name) {
    auto tex = std::make_shared<Texture>(w, h, std::move(name));
    // Image files store the top row first; textures keep row 0 at the bottom.
    auto& px = tex->pixels();
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4,
                    px.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * w * 4));
    stbi_image_free(data);
    tex->Apply();
    return tex;
}
}  // namespace

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds; n only receives the file's
    // own channel count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Debug::LogError("Texture: cannot read " + path + " (" + (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")");
        return nullptr;
    }
    return FromStb(data, w, h, path);
}

std::shared_ptr<Texture> Texture::Decode(const std::vector<std::uint8_t>& bytes, std::string name) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        Debug::LogError("Texture: cannot decode " + name);
        return nullptr;
    }
    return FromStb(data, w, h, std::move(name));
}

namespace {
// The stb writers may deliver a file in several pieces, so each call appends to the vector passed
// as context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<std::uint8_t> Texture::EncodeToPNG() const {
    std::vector<std::uint8_t> out;
    if (width_ <= 0 || height_ <= 0) return out;
    std::vector<std::uint8_t> scratch;
    const std::vector<std::uint8_t>& rgba = RGBA(scratch);
    // Files hold the top row first: start at the last row and step backwards.
    const std::uint8_t* top = rgba.data() + static_cast<size_t>(height_ - 1) * width_ * 4;
    // The negative stride walks the rows backwards without a flipped copy. For a 2 x 3 texture the
    // rows start at bytes 16, 8 and 0. A failed write leaves the result empty.
    if (!stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, top, -width_ * 4)) out.clear();
    return out;
}

std::vector<std::uint8_t> Texture::EncodeToJPG(int quality) const {
    std::vector<std::uint8_t> out;
    if (width_ <= 0 || height_ <= 0) return out;
    std::vector<std::uint8_t> scratch;
    const std::vector<std::uint8_t>& rgba = RGBA(scratch);
    // The JPEG writer takes no stride, so the rows have to be turned over in a separate buffer
    // first.
    std::vector<std::uint8_t> flipped(rgba.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height_ - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    if (!stbi_write_jpg_to_func(AppendBytes, &out, width_, height_, 4, flipped.data(), std::clamp(quality, 1, 100)))
        out.clear();
    return out;
}

}  // namespace engine
