/*
 * Describes pieces of a texture by pixel rectangle, converts points within them to texture
 * coordinates, and keeps an atlas's sprites by name. Sprites share ownership of the texture, so it
 * lives as long as one of them does.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Debug.h"
#include "engine/render/Texture.h"

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vector4 border)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), border_(border) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    // The size is read before the texture is moved away below; a null texture gives a default
    // rectangle.
    Rect r = texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())) : Rect();
    return std::make_shared<Sprite>(std::move(name), std::move(texture), r);
}

Vector2 Sprite::UV(Vector2 f) const {
    if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return f;
    // A rectangle at x 64, 32 wide, in a 256 wide texture maps fraction 0.5 to 80 / 256 = 0.3125.
    return {(rect_.x + rect_.width * f.x) / static_cast<float>(texture_->width()),
            (rect_.y + rect_.height * f.y) / static_cast<float>(texture_->height())};
}

SpriteAtlas::SpriteAtlas(std::shared_ptr<Texture> texture, std::string name) : texture_(std::move(texture)), name_(std::move(name)) {}

std::shared_ptr<Sprite> SpriteAtlas::Add(const std::string& spriteName, Rect rect, Vector4 border) {
    auto s = std::make_shared<Sprite>(spriteName, texture_, rect, border);
    // Adding a name again replaces the entry, while holders of the earlier sprite keep it.
    sprites_[spriteName] = s;
    return s;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& spriteName) const {
    auto it = sprites_.find(spriteName);
    if (it != sprites_.end()) return it->second;
    Debug::LogWarning("SpriteAtlas " + name_ + ": no sprite named " + spriteName);
    return nullptr;
}

}  // namespace engine
