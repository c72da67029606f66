/*
 * Encodes a texture as an image and writes the bytes to a path. Both public calls pass their own
 * encoder to one shared routine, which checks the texture, encodes it and then writes, stopping
 * with a logged error and false at the first step that fails.
 */
#include "foundation/TextureTool.h"

#include "engine/core/Debug.h"
#include "engine/render/Texture.h"
#include "platform/prefs/AtomicFile.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// The encoder is a plain function pointer, so the lambdas passed in cannot capture; quality
// therefore travels as an argument, and the PNG one ignores it.
bool Save(const engine::Texture* texture, const std::string& path, const char* format,
          std::vector<std::uint8_t> (*encode)(const engine::Texture&, int), int quality) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        engine::Debug::LogError(std::string("[TextureTool] no image to save as ") + format + " to " + path);
        return false;
    }
    std::vector<std::uint8_t> bytes = encode(*texture, quality);
    // Stopping here keeps a failed encoding from replacing the file at path.
    if (bytes.empty()) {
        engine::Debug::LogError(std::string("[TextureTool] the image cannot be encoded as ") + format);
        return false;
    }
    std::string error;
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!platform::AtomicFile::Write(path, view, &error)) {
        engine::Debug::LogError("[TextureTool] cannot write " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace

bool TextureTool::SavePNGImage(const engine::Texture* texture2D, const std::string& path) {
    return Save(texture2D, path, "PNG", [](const engine::Texture& t, int) { return t.EncodeToPNG(); }, 0);
}

bool TextureTool::SaveJPEGImage(const engine::Texture* texture2D, const std::string& path, int quality) {
    return Save(texture2D, path, "JPEG", [](const engine::Texture& t, int q) { return t.EncodeToJPG(q); }, quality);
}
