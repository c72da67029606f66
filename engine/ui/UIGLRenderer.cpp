/*
 * Sends the UI draw list to OpenGL as a layer over the scene. Draw() builds the list, Prepare()
 * makes the shaders, buffers and white texture when the current context is new, and a batch
 * becomes one indexed draw. TextureFor() finds or uploads the GL copy of a texture, and Sweep()
 * deletes copies whose texture is gone. The GL objects live in one static GLState, so the same
 * context must stay current throughout a call.
 */
#include "engine/ui/UIGLRenderer.h"

#include "engine/core/Debug.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLTextureUpload.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/UISystem.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace engine {
namespace {

// Maps pixels to clip space without a flip, as y points up in both: x = 960 on a screen 1920 wide
// gives 0.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

// Plain colour: the software rasteriser's cost is per pixel, so skipping the sample counts.
const char* kPlainFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Holds the texture weakly, so caching does not keep it alive, and records the version last
// uploaded.
struct CachedTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::weak_ptr<Texture> source;
};

struct GLState {
    void* context = nullptr;
    Uint32 windowId = 0;  // SDL never reuses a window id, so a new window is never taken for an old one
    GLuint program = 0, plain = 0, vao = 0, vbo = 0, ebo = 0, white = 0;
    GLint screenLoc = -1, texLoc = -1, plainScreenLoc = -1;
    std::unordered_map<const Texture*, CachedTexture> textures;
    bool broken = false;
};

GLState& gl() {
    static GLState s;
    return s;
}

// Any output in the log is reported, while success is judged by the returned id.
GLuint Link(const char* fragment) {
    std::string log;
    GLuint p = LinkGLProgram(kVertex, fragment, log);
    if (!log.empty()) Debug::LogError("UI shader: " + log);
    return p;
}

bool Prepare() {
    GLState& s = gl();
    void* ctx = SDL_GL_GetCurrentContext();
    SDL_Window* win = SDL_GL_GetCurrentWindow();
    Uint32 id = win ? SDL_GetWindowID(win) : 0;
    // A failed link counts as settled too, so it is tried and logged once per context, not every
    // frame.
    if (s.context == ctx && s.windowId == id && (s.program || s.broken)) return !s.broken;
    // A new context: the old one's objects went with it.
    s = GLState();
    // The old names are forgotten, not deleted: in the new context the same numbers could belong
    // to other objects.
    s.context = ctx;
    s.windowId = id;
    s.program = Link(kFragment);
    s.plain = Link(kPlainFragment);
    if (!s.program || !s.plain) {
        Debug::LogError("UI shader: the program does not link; the UI will not draw");
        s.broken = true;
        return false;
    }
    s.screenLoc = glGetUniformLocation(s.program, "uScreen");
    s.texLoc = glGetUniformLocation(s.program, "uTex");
    s.plainScreenLoc = glGetUniformLocation(s.plain, "uScreen");
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ebo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    // The index buffer binding is stored in the vertex array, so it is made while that is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalized: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, r)));
    glBindVertexArray(0);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this the one-level texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

GLuint TextureFor(const std::shared_ptr<Texture>& t) {
    GLState& s = gl();
    // What a camera drew lives on the GPU only: the scene renderer's own image of it.
    if (t && t->isRenderTexture()) {
        // Not cached here: the name is asked for at each use, and 0 falls back to white.
        const GLuint drawn = RenderSystem::instance().backend().NativeTexture(*t);
        return drawn ? drawn : s.white;
    }
    if (!t || t->width() <= 0 || t->height() <= 0 || t->pixels().empty()) return s.white;
    CachedTexture& c = s.textures[t.get()];
    // The key is a bare address; the weak pointer tells a reused one apart.
    if (c.source.lock() != t && c.id) {
        // Another texture now lives at this address.
        glDeleteTextures(1, &c.id);
        c = CachedTexture();
    }
    if (!c.id) {
        glGenTextures(1, &c.id);
        glBindTexture(GL_TEXTURE_2D, c.id);
        // Keeps linear filtering from mixing in texels from the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        GLint filter = t->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        c.source = t;
        c.version = 0;
    }
    // Bound before the upload, which is given no texture name.
    glBindTexture(GL_TEXTURE_2D, c.id);
    if (c.version != t->version()) {
        UploadTexturePixels(*t);
        c.version = t->version();
    }
    return c.id;
}

void Sweep() {
    GLState& s = gl();
    for (auto it = s.textures.begin(); it != s.textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = s.textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

void UIGLRenderer::Finish() {
    if (SDL_GL_GetCurrentContext()) glFinish();
}

void UIGLRenderer::Install() { SetOverlayPass([](int w, int h) { UIGLRenderer::Draw(w, h); }); }

void UIGLRenderer::Draw(int width, int height) {
    // Building the list also refreshes the layout and the items used for hit tests, so it runs
    // even when nothing gets drawn.
    const UIDrawList& d = UISystem::BuildDrawList();
    if (d.batches.empty() || d.indices.empty()) return;
    if (!Prepare()) return;
    GLState& s = gl();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is blended by source alpha, while the alpha channel accumulates: 0.5 over 0.5 gives
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.program);
    glUniform1i(s.texLoc, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(UIVertex)), d.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)), d.indices.data(), GL_STREAM_DRAW);
    // The draw list may be for another size than the target (a resize this frame): scale to fit.
    float sx = d.width > 0 ? static_cast<float>(width) / static_cast<float>(d.width) : 1;
    float sy = d.height > 0 ? static_cast<float>(height) / static_cast<float>(d.height) : 1;
    // width / sx is the list's own width: a list made for 1920 on a target of 960 has sx 0.5 and
    // passes 1920. Uniforms belong to a program, so both programs get it.
    glUniform2f(s.screenLoc, static_cast<float>(width) / sx, static_cast<float>(height) / sy);
    glUseProgram(s.plain);
    glUniform2f(s.plainScreenLoc, static_cast<float>(width) / sx, static_cast<float>(height) / sy);
    // 0 matches neither program, so the first batch drawn selects its own; blending mirrors the
    // glEnable above.
    GLuint bound = 0;
    bool blending = true;
    for (const UIBatch& b : d.batches) {
        if (b.indexCount <= 0) continue;
        GLuint want = b.texture ? s.program : s.plain;
        if (want != bound) {
            glUseProgram(want);
            bound = want;
        }
        // True when the GL state is the reverse of what the batch needs.
        if (b.opaque == blending) {
            blending = !b.opaque;
            if (blending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        if (b.clipped) {
            if (b.clip.width <= 0 || b.clip.height <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            // Rounded outward so partly covered pixels stay: a clip from 10.4 to 20.2 becomes 10
            // to 21.
            auto x0 = static_cast<GLint>(std::floor(b.clip.x * sx)), y0 = static_cast<GLint>(std::floor(b.clip.y * sy));
            auto x1 = static_cast<GLint>(std::ceil(b.clip.xMax() * sx)), y1 = static_cast<GLint>(std::ceil(b.clip.yMax() * sy));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (b.texture) glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
        // The offset is in bytes: first index 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(std::uint32_t)));
    }
    // Scissor and depth mask also limit glClear, so leaving them set would affect the next clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    Sweep();
}

}  // namespace engine
