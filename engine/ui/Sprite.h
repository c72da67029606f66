#pragma once
// A sprite: a rectangle of a texture (often one of many in an atlas) with optional borders for
// nine-slice drawing. Atlases name their sprites.
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class Texture;

class Sprite {
public:
    Sprite() = default;
    // `rect` in texture pixels (row 0 at the bottom); border left, bottom, right, top in pixels.
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vector4 border = {});
    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = "");

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector4 border() const { return border_; }
    // Texture coordinates of a point given as fractions of the sprite's rectangle.
    Vector2 UV(Vector2 fraction) const;

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector4 border_;
};

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::shared_ptr<Texture> texture, std::string name = "Atlas");
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::string& name() const { return name_; }
    std::shared_ptr<Sprite> Add(const std::string& spriteName, Rect rect, Vector4 border = {});
    // Null (and a log line) for a name the atlas does not hold.
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }

private:
    std::shared_ptr<Texture> texture_;
    std::string name_;
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
