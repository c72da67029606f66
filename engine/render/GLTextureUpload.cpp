/*
 * Uploads mip level 0 of the bound texture, choosing storage and swizzle by pixel format.
 */
#include "engine/render/GLTextureUpload.h"

#include "engine/render/Texture.h"

#include <epoxy/gl.h>

namespace engine {

void UploadTexturePixels(const Texture& t) {
    // Rows are tightly packed: with GL's default alignment of 4, an Alpha8 row 5 pixels wide would
    // be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.format() == TextureFormat::Alpha8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width(), t.height(), 0, GL_RED, GL_UNSIGNED_BYTE, t.pixels().data());
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
        // Swizzle stays with the texture object, so one that held Alpha8 before must be set back.
        const GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
}

}  // namespace engine
