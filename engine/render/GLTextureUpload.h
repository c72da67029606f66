#pragma once
// Sends a texture's pixels to the OpenGL texture bound to GL_TEXTURE_2D, for the renderers that
// draw through OpenGL. An Alpha8 texture goes up as one red channel, swizzled so that every shader
// samples it as white with that alpha, as it would an RGBA copy at a quarter of the memory.
// Needs a current OpenGL context.

namespace engine {

class Texture;

void UploadTexturePixels(const Texture& texture);

}  // namespace engine
