#pragma once
// Image files of textures: the texture's pixels encoded as PNG or JPEG and written to a path,
// replacing any file there (written whole or not at all).
#include <memory>
#include <string>

namespace engine {
class Texture;
}

class TextureTool {
public:
    // True when the file was written; a missing or empty texture, or a write that fails, is logged.
    static bool SavePNGImage(const engine::Texture* texture2D, const std::string& path);
    // quality 1..100 (clamped).
    static bool SaveJPEGImage(const engine::Texture* texture2D, const std::string& path, int quality);

    static bool SavePNGImage(const std::shared_ptr<engine::Texture>& texture2D, const std::string& path) {
        return SavePNGImage(texture2D.get(), path);
    }
    static bool SaveJPEGImage(const std::shared_ptr<engine::Texture>& texture2D, const std::string& path, int quality) {
        return SaveJPEGImage(texture2D.get(), path, quality);
    }
};
