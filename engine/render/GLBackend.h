#pragma once
// The OpenGL 3.3 core backend (through libepoxy). It needs a current context (the Window makes
// one). Frames are drawn into an off-screen image of the screen's size, which Present scales into
// the window and ReadPixels returns for screenshots; an image of the window's own size is drawn
// straight into the window, and can then be read only until the window shows it.
#include "engine/render/RenderSystem.h"

#include <memory>
#include <string>

namespace engine {

class GLRenderBackend : public RenderBackend {
public:
    // Null (with the reason in `error`) when the context lacks OpenGL 3.3.
    static std::unique_ptr<GLRenderBackend> Create(std::string* error = nullptr);
    // Draws the last frame's image into the window's framebuffer, letterboxed.
    virtual void Present(int windowWidth, int windowHeight) = 0;
    // The driver's renderer string ("llvmpipe (LLVM ...)" under Mesa's software renderer).
    virtual std::string rendererName() const = 0;
    // Draw calls the driver was given for the last frame's cameras (batches count once).
    virtual int lastDrawCount() const = 0;
};

}  // namespace engine
