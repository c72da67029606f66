#pragma once
// Textures as RGBA8 pixel arrays (row 0 at the bottom, as the renderer samples them), or Alpha8:
// one byte a pixel, read and sampled as white with that alpha (the glyph atlas). A render texture
// is drawn into by a camera (the minimap) and can then be shown by a material.
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };
enum class TextureFormat { RGBA32, Alpha8 };

class Texture : public Object {
public:
    Texture() = default;
    Texture(int width, int height, std::string name = "Texture");
    Texture(int width, int height, TextureFormat format, std::string name);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    void Resize(int width, int height);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    // Call after changing pixels so the renderer uploads them again.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }

    virtual bool isRenderTexture() const { return false; }

    // PNG, JPEG, TGA or BMP through stb_image; null (and a log line) when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Decodes an image file held in memory.
    static std::shared_ptr<Texture> Decode(const std::vector<std::uint8_t>& bytes, std::string name = "Texture");
    // The pixels as a PNG or JPEG file (quality 1..100, clamped); empty for an empty texture.
    std::vector<std::uint8_t> EncodeToPNG() const;
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

private:
    // The pixels as RGBA, whatever the format (what the image encoders take): the pixels
    // themselves, or `scratch` filled with them.
    const std::vector<std::uint8_t>& RGBA(std::vector<std::uint8_t>& scratch) const;

    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, std::string name = "RenderTexture") : Texture(width, height, std::move(name)) {}
    bool isRenderTexture() const override { return true; }
};

}  // namespace engine
