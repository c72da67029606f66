#pragma once
// Draws the UI's draw list with OpenGL 3.3 over the scene: one draw per batch (texture and clip),
// blended, clip regions as scissor rectangles. Installed as the renderer's overlay pass when the
// UI is first hooked; its GL objects are made in the first frame of each context.
namespace engine {

class UIGLRenderer {
public:
    static void Install();
    // Draws the current draw list (built now) into the bound framebuffer of this size.
    static void Draw(int width, int height);
    // Waits until the GPU has done everything asked of it (for timing).
    static void Finish();
};

}  // namespace engine
