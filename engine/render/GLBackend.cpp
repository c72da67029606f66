/*
 * Turns a frame record into OpenGL 3.3 draws and holds the finished image for showing or reading
 * back. Render picks the window's framebuffer or an off-screen one, runs the camera passes in
 * order and puts the overlay on top. A pass plans its batches, walks its draw list with the sky
 * slotted in, and ends with lens flares. GPU copies of meshes, textures and camera targets are
 * cached by instance ID and swept once their owner is gone. The scratch arrays and the cached GL
 * state are shared by all these steps, so the order of filling, uploading and binding matters.
 */
#include "engine/render/GLBackend.h"

#include "engine/core/Debug.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLTextureUpload.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

// One source for every kind of draw, compiled per combination of the features a draw uses (see
// ProgramFor): a draw runs no texture fetch without a texture, no lighting when unlit, and no
// discard unless it is a cutout, which keeps early depth testing on for everything else. Light is
// worked out per vertex (for both sides), fog per fragment.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uTexST;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
out vec2 vUV;
out vec3 vLightFront;
out vec3 vLightBack;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vColor = aColor;
#if LIT
    // Lit per vertex for both sides; the fragment picks the side it shows.
    vec3 n = normalize(uNormalMat * aNormal);
    float d = dot(n, -uLightDir);
    vLightFront = uAmbient + uLightColor * max(d, 0.0);
    vLightBack = uAmbient + uLightColor * max(-d, 0.0);
#else
    vLightFront = vec3(1.0);
    vLightBack = vec3(1.0);
#endif
#if TEXTURE
    vUV = aUV * uTexST.xy + uTexST.zw;
#else
    vUV = vec2(0.0);
#endif
    vWorld = w.xyz;
    gl_Position = uViewProj * w;
}
)";

// The cutout test reads alpha before light and fog touch the colour, and emission is added after
// the light, so it shows on dark sides too. uFogParams holds density, start and end. With linear
// fog from 10 to 50, a point 20 away keeps (50 - 20) / 40 = 0.75 of its own colour; the 1e-4 floor
// avoids a division by zero when start equals end.
const char* kFragment = R"(
in vec4 vColor;
in vec2 vUV;
in vec3 vLightFront;
in vec3 vLightBack;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
uniform vec3 uCamPos;
uniform float uCutoff;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor;
#if TEXTURE
    c *= texture(uTex, vUV);
#endif
#if CUTOUT
    if (c.a < uCutoff) discard;
#endif
#if LIT
    c.rgb *= gl_FrontFacing ? vLightFront : vLightBack;
#endif
    c.rgb += uEmission;
#if FOG_MODE > 0
    // Fog per fragment: a large triangle (a ground plane) spans every distance.
    float dist = length(vWorld - uCamPos);
#if FOG_MODE == 1
    float keep = (uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4);
#elif FOG_MODE == 2
    float keep = exp(-uFogParams.x * dist);
#else
    float k = uFogParams.x * dist;
    float keep = exp(-k * k);
#endif
    keep = clamp(keep, 0.0, 1.0);
#if ADDITIVE
    // Additive effects fade out rather than turn fog-coloured.
    c.rgb = mix(vec3(0.0), c.rgb, keep);
#else
    c.rgb = mix(uFogColor, c.rgb, keep);
#endif
#endif
    fragColor = c;
}
)";

// The sky is shaded per vertex of a screen-filling grid behind everything: the fragments only
// pass the colour on.
const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec3 vColor;
void main() {
    vec4 p = uInvViewProj * vec4(aNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCamPos);
    vColor = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.5)) : mix(uHorizon, uGround, pow(-dir.y, 0.35));
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Rows and columns of the sky grid; rows are dense, the gradient changes fastest near the horizon.
constexpr int kSkyColumns = 16, kSkyRows = 64;

// Twelve floats, 48 bytes, copied to the GPU as raw memory. SetAttributes takes its offsets from
// this struct and its locations 0 to 3 match the inputs of kVertex, so a change of layout has to
// be made in all of them and where vertices are built.
struct Vertex {
    float pos[3], normal[3], color[4], uv[2];
};

// The GPU copy of one mesh, kept in meshes_ under the mesh's instance ID. The weak life token lets
// Sweep notice that the mesh is gone without keeping it alive.
struct GpuMesh {
    std::weak_ptr<detail::Life> life;
    // The mesh version these buffers hold; Upload returns early while it equals the mesh's own.
    std::uint64_t version = 0;
    // The vertex count the buffer was sized for. A partial update is allowed only while the mesh
    // still has this many, since glBufferSubData cannot grow a buffer.
    size_t vertexCount = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<size_t, GLsizei>> ranges;  // offset (indices), count per submesh
    bool used = false;
};

// The GPU copy of an ordinary texture. Render textures are not kept here: their image is the
// colour attachment of a Target.
struct GpuTexture {
    std::weak_ptr<detail::Life> life;
    std::uint64_t version = 0;
    GLuint tex = 0;
    bool used = false;
};

// A framebuffer with a colour texture, which other draws can sample through TextureFor, and a
// depth-stencil renderbuffer, which they cannot. It serves both for the off-screen screen image
// and for cameras that render into a texture.
struct Target {
    std::weak_ptr<detail::Life> life;
    int w = 0, h = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    bool used = false;
};

// Makes the target exactly w by h, and does nothing when it already is. The storage is rebuilt
// from scratch on a change of size, so earlier contents are lost and the texture name may differ
// afterwards. It leaves its framebuffer and texture bound when it rebuilds, so callers bind what
// they need afterwards.
void SetupTarget(Target& t, int w, int h) {
    if (t.fbo && t.w == w && t.h == h) return;
    if (t.fbo) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    t.w = w;
    t.h = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // No pixels are passed: this only reserves storage, and the contents are undefined until
    // something is cleared or drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps, and with only level 0 here the texture would
    // count as incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // An incomplete framebuffer is reported but kept, so the size check above stops the message
    // from coming back for every frame at the same size.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("Renderer: incomplete framebuffer " + std::to_string(w) + "x" + std::to_string(h));
}

// Zeroing fbo is enough to mark the target empty, as both this function and SetupTarget test only
// that name before touching the others.
void FreeTarget(Target& t) {
    if (!t.fbo) return;
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
    t.fbo = 0;
}

// Every method that reaches GL, the destructor included, needs the context that was current during
// Init to be current again.
class GLBackend final : public GLRenderBackend {
public:
    // Builds what does not depend on a scene: the sky program and grid, the two streaming vertex
    // arrays and the soft dot. Returns false with a reason in error when a shader does not build;
    // the destructor can still run after that, since unset names are 0 and GL ignores deleting 0.
    bool Init(std::string& error) {
        std::string log;
        sky_ = LinkGLProgram(kSkyVertex, kSkyFragment, log);
        // The plainest variant is built now, so a context that cannot build it is refused at once.
        if (!sky_ || !ProgramFor(0, &log)) {
            error = "shader build failed: " + log;
            return false;
        }
        auto sky = [&](const char* n) { return glGetUniformLocation(sky_, n); };
        skyInvViewProj_ = sky("uInvViewProj");
        skyCamPos_ = sky("uCamPos");
        skyTop_ = sky("uTop");
        skyHorizon_ = sky("uHorizon");
        skyGround_ = sky("uGround");
        BuildSkyGrid();
        MakeStreamBuffers(particleVao_, particleVbo_, particleEbo_);
        MakeStreamBuffers(batchVao_, batchVbo_, batchEbo_);
        // Particles without a texture of their own are soft round dots rather than squares.
        std::vector<std::uint8_t> dot(64 * 64 * 4);
        // Alpha falls off with the square of the distance left to the rim. The texel at (32, 32)
        // lies about 0.022 from the middle, so a is about 0.978 and the alpha 243; corner texels
        // lie beyond distance 1 and are clamped to 0. The half-texel offset keeps the dot
        // symmetric.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1, dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1;
                float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                std::uint8_t* p = &dot[static_cast<size_t>(y * 64 + x) * 4];
                // White throughout, so that the particle's or flare's own colour comes through the
                // multiplication unchanged and only alpha shapes the dot.
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(a * a * 255.0f);
            }
        glGenTextures(1, &softDot_);
        glBindTexture(GL_TEXTURE_2D, softDot_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, dot.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // glGetString can return null, which a std::string must not be built from.
        renderer_ = r ? r : "?";
        // The window's own framebuffer can take the image only with a depth buffer and one sample.
        GLint depthBits = 0, samples = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
        glGetIntegerv(GL_SAMPLES, &samples);
        // Draining the whole queue also keeps an old error from being blamed on later calls. Any
        // error found here counts as no depth buffer.
        while (glGetError() != GL_NO_ERROR) {
            depthBits = 0;  // a context that cannot tell keeps the off-screen image
        }
        // A multisampled window is left out because its pixels cannot be scaled by a blit or read
        // directly with glReadPixels, which the presenting and reading code relies on.
        windowTakesImage_ = depthBits >= 16 && samples == 0;
        return true;
    }

    // Frees the cached objects directly, without looking at the life tokens, since the GPU copies
    // belong to this backend whether or not their meshes and textures still exist.
    ~GLBackend() override {
        for (auto& [id, m] : meshes_) FreeMesh(m);
        for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
        for (auto& [id, t] : targets_) FreeTarget(t);
        FreeTarget(screen_);
        glDeleteTextures(1, &softDot_);
        for (Program& pr : programs_)
            if (pr.id) glDeleteProgram(pr.id);
        glDeleteProgram(sky_);
        glDeleteVertexArrays(1, &skyVao_);
        glDeleteBuffers(1, &skyVbo_);
        glDeleteBuffers(1, &skyEbo_);
        glDeleteVertexArrays(1, &particleVao_);
        glDeleteBuffers(1, &particleVbo_);
        glDeleteBuffers(1, &particleEbo_);
        glDeleteVertexArrays(1, &batchVao_);
        glDeleteBuffers(1, &batchVbo_);
        glDeleteBuffers(1, &batchEbo_);
    }

    const char* name() const override { return "opengl"; }
    // The GL name of a render texture's colour image, or 0 as long as no camera pass has drawn
    // into it. The name changes when the target is rebuilt at another size, so it should be asked
    // for again rather than stored.
    unsigned NativeTexture(const Texture& target) const override {
        auto it = targets_.find(target.GetInstanceID());
        return it != targets_.end() ? it->second.color : 0;
    }
    std::string rendererName() const override { return renderer_; }
    int lastDrawCount() const override { return drawCount_; }

    // Order matters here: direct_ has to be settled before anything asks ScreenFbo, and the
    // overlay has to follow the passes because it is drawn over them. The record is only borrowed
    // through frame_ for the length of this call.
    void Render(const FrameRecord& f) override {
        // At least one pixel each way, as a zero-sized target would be incomplete.
        const int w = std::max(1, f.width), h = std::max(1, f.height);
        // An image the window shows unscaled is drawn straight into the window's back buffer: the
        // copy that presenting it would take is a whole-screen pass on a software rasteriser.
        direct_ = windowTakesImage_ && w == Screen::windowWidth() && h == Screen::windowHeight();
        // The off-screen image is given back while the window takes the frame directly;
        // SetupTarget builds it again as soon as the sizes differ.
        if (direct_) FreeTarget(screen_);
        else SetupTarget(screen_, w, h);
        imageW_ = w;
        imageH_ = h;
        presented_ = false;
        drawCount_ = 0;
        frame_ = &f;
        for (auto& [id, m] : meshes_) m.used = false;
        for (auto& [id, t] : textures_) t.used = false;
        for (auto& [id, t] : targets_) t.used = false;
        // The whole image starts black, so areas that no camera's rectangle covers stay black
        // instead of showing an older frame. The scissor goes off first because glClear obeys it
        // and a pass leaves it on.
        glBindFramebuffer(GL_FRAMEBUFFER, ScreenFbo());
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const CameraPass& p : f.passes) DrawPass(p);
        glBindFramebuffer(GL_FRAMEBUFFER, ScreenFbo());  // the UI, over the scene
        RunOverlayPass(w, h);
        // Unbinding the vertex array keeps later element buffer binds elsewhere from being
        // recorded into one of ours.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
        Sweep();
        hasImage_ = true;
        frame_ = nullptr;
    }

    // Gives the last image as tightly packed RGBA rows. Rows come in GL's order, the bottom one
    // first. Returns false, leaving the outputs alone, when there is no image to read.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) override {
        if (!ImageReadable()) return false;
        w = imageW_;
        h = imageH_;
        rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, ScreenFbo());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // The image is opaque whatever the alpha the blending left behind.
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return true;
    }

    // In the direct case nothing is copied, but presented_ still has to be set: from then on the
    // back buffer no longer counts as holding the image, and reads are refused until the next
    // Render.
    void Present(int ww, int wh) override {
        PresentInto(0, ww, wh);
        presented_ = true;
    }

    // Gives what the window would show, bars included, where ReadPixels gives the bare image. It
    // draws into a temporary framebuffer, so it also works when the window itself is the source of
    // the image. Returns false for an empty size, a missing image or an incomplete framebuffer.
    bool ReadWindowPixels(std::vector<std::uint8_t>& rgba, int ww, int wh) override {
        if (!ImageReadable() || ww <= 0 || wh <= 0) return false;
        // The same present as the window's, into an image of the window's size.
        GLuint fbo = 0, colour = 0;
        glGenFramebuffers(1, &fbo);
        // A renderbuffer will do, since the result is only read back and not sampled by a shader.
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, ww, wh);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete) {
            // With a framebuffer other than 0 the early return for a direct image does not apply,
            // so the copy does take place.
            PresentInto(fbo, ww, wh);
            rgba.resize(static_cast<size_t>(ww) * static_cast<size_t>(wh) * 4);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, ww, wh, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            // Every fourth byte, from index 3 on, is an alpha; it is forced to opaque as in
            // ReadPixels.
            for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &colour);
        glDeleteFramebuffers(1, &fbo);
        return complete;
    }

private:
    // The framebuffer the screen's image is drawn in this frame.
    GLuint ScreenFbo() const { return direct_ ? 0 : screen_.fbo; }

    // An image drawn in the window is gone once the window has shown it (the back buffer is the
    // driver's after a swap); an off-screen one stays until the next frame.
    bool ImageReadable() const {
        // True from the first finished Render on, so this turns away reads before any frame was
        // drawn.
        if (!hasImage_) return false;
        if (direct_ && presented_) {
            Debug::LogWarning("Renderer: the last image went to the window when it was shown; read it before the present");
            return false;
        }
        return true;
    }

    // Draws the last image into a framebuffer of the window's size, letterboxed as PresentRect says.
    void PresentInto(GLuint drawFbo, int ww, int wh) {
        // Only the window itself already holds a direct image. Copying is still needed when
        // drawFbo is another framebuffer.
        if (direct_ && drawFbo == 0) return;  // already there
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
        glViewport(0, 0, ww, wh);
        // Both glClear and glBlitFramebuffer obey the scissor, and a rectangle left over from a
        // camera pass would cut the picture.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // With no frame drawn yet, the window is simply black.
        if (!hasImage_) return;
        Rect r = Screen::PresentRect();
        // The present rectangle counts y from the top; GL counts from the bottom.
        GLint x0 = static_cast<GLint>(r.x), x1 = static_cast<GLint>(r.x + r.width);
        // In a window 600 high, a rectangle at y 0 with height 500 gives y0 = 600 - 500 = 100 and
        // y1 = 600, which is the upper part of the window in GL's count.
        GLint y0 = static_cast<GLint>(static_cast<float>(wh) - (r.y + r.height)), y1 = static_cast<GLint>(static_cast<float>(wh) - r.y);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, ScreenFbo());
        // Scales the whole image into the rectangle with linear filtering; what lies outside keeps
        // the black of the clear and forms the bars.
        glBlitFramebuffer(0, 0, imageW_, imageH_, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    }

    // A vertex array with its own buffers for vertices rewritten every frame.
    static void MakeStreamBuffers(GLuint& vao, GLuint& vbo, GLuint& ebo) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        // The vertex array has to be bound first: it records the element buffer binding and the
        // attribute pointers. It does not record the array buffer binding itself, which is why
        // later uploads bind the vertex buffer again but not the index buffer.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        SetAttributes();
        glBindVertexArray(0);
    }

    // Describes the Vertex layout to the bound vertex array, reading from the bound array buffer,
    // so both must be bound before the call.
    static void SetAttributes() {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    }

    // Deletes the buffers and clears their names, so a second call finds nothing to delete.
    static void FreeMesh(GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
        m.vao = m.vbo = m.ebo = 0;
    }

    // The mesh's vertices first .. last - 1 in the backend's layout, into scratch_.
    void FillVertices(const Mesh& mesh, size_t first, size_t last) {
        // scratch_ holds only the requested range, so vertex i lands at i - first and the caller
        // must upload it at the matching offset.
        scratch_.resize(last - first);
        for (size_t i = first; i < last; ++i) {
            Vector3 p = mesh.vertices[i];
            // Meshes may carry fewer normals, colours or texture coordinates than vertices. The
            // missing ones become up, white and zero, the same defaults PlanBatches uses, so a
            // mesh looks the same drawn alone or in a batch.
            Vector3 nm = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
            Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
            Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2::zero();
            scratch_[i - first] = Vertex{{p.x, p.y, p.z}, {nm.x, nm.y, nm.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
        }
    }

    // Returns the mesh's GPU copy, bringing it up to date in the cheapest way that works: nothing
    // when the version matches, only the changed range when the mesh can name it, and otherwise
    // everything. It overwrites scratch_, and indices_ too on a full upload, and may change the
    // bound vertex array, so callers bind g.vao afterwards.
    GpuMesh& Upload(Mesh& mesh) {
        GpuMesh& g = meshes_[mesh.GetInstanceID()];
        g.used = true;
        if (g.vao && g.version == mesh.version()) return g;
        // Vertices rewritten in place since the last upload: only their range goes up.
        int from = 0, to = 0;
        if (g.vao && g.vertexCount == mesh.vertices.size() && mesh.ChangedVerticesSince(g.version, from, to)) {
            // An empty range means there are no vertices to send; the version is still taken over
            // below so the question is not asked again.
            if (to > from) {
                FillVertices(mesh, static_cast<size_t>(from), static_cast<size_t>(to));
                glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
                // For a range of 10 to 20, ten vertices go up at byte 10 * 48 = 480. The index
                // buffer is left as it is.
                glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(static_cast<size_t>(from) * sizeof(Vertex)),
                                static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex)), scratch_.data());
            }
            g.version = mesh.version();
            return g;
        }
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            SetAttributes();
        } else {
            // Binding the vertex array brings its element buffer back with it, which the index
            // upload further down writes to. The array buffer needs its own bind.
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        }
        g.life = mesh.life();
        g.version = mesh.version();
        size_t n = mesh.vertices.size();
        g.vertexCount = n;
        FillVertices(mesh, 0, n);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex)), scratch_.data(),
                     mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        indices_.clear();
        g.ranges.clear();
        for (auto& sub : mesh.submeshes) {
            size_t start = indices_.size();
            // An index past the last vertex is turned to 0, so the GPU does not fetch beyond the
            // buffer; the triangle comes out misshapen instead.
            for (std::uint32_t idx : sub) indices_.push_back(idx < n ? idx : 0);
            // Only whole triangles are drawn: 8 indices give a count of 6. The two left over stay
            // in the buffer, and the next submesh starts after them because its start is taken
            // from the buffer's real size.
            g.ranges.emplace_back(start, static_cast<GLsizei>(sub.size() / 3 * 3));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                     indices_.data(), mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        return g;
    }

    // Returns the GL name to sample for a texture, uploading it when its version has moved, or 0
    // when there is nothing to sample. The caller then builds the draw without a texture, so 0 is
    // an ordinary answer.
    GLuint TextureFor(Texture* t) {
        if (!t) return 0;
        if (t->isRenderTexture()) {
            auto it = targets_.find(t->GetInstanceID());
            // A render texture has an image only once some pass has drawn into it. Until then
            // draws that use it are untextured.
            return it != targets_.end() ? it->second.color : 0;
        }
        if (t->width() <= 0 || t->height() <= 0) return 0;
        GpuTexture& g = textures_[t->GetInstanceID()];
        g.used = true;
        if (g.tex && g.version == t->version()) return g.tex;
        if (!g.tex) glGenTextures(1, &g.tex);
        g.life = t->life();
        g.version = t->version();
        glBindTexture(GL_TEXTURE_2D, g.tex);
        // This bind bypasses BindTexture, so the cached state is set by hand; otherwise a later
        // BindTexture could skip a bind that is needed.
        state_.texture = g.tex;
        UploadTexturePixels(*t);
        // Only trilinear textures get a mip chain, and only they may use a mipmapping minify
        // filter, since a texture without its levels would be incomplete. Filter and wrap modes
        // are read on this path alone, when the pixels are uploaded.
        bool mips = t->filterMode == FilterMode::Trilinear;
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        GLint mag = t->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        GLint wrap = t->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return g.tex;
    }

    void Sweep() {
        // Resources of meshes and textures that are gone, or unused for a long while, are freed.
        if (++sweepCounter_ % 120 != 0) return;
        // Runs on every 120th call, and Render makes one call a frame. An entry goes when its
        // token has expired or says the object is no longer alive. erase hands back the next
        // iterator, so the loop steps forward only when it keeps an entry.
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            auto life = it->second.life.lock();
            if (!life || !life->alive) {
                FreeMesh(it->second);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures_.begin(); it != textures_.end();) {
            auto life = it->second.life.lock();
            if (!life || !life->alive) {
                glDeleteTextures(1, &it->second.tex);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = targets_.begin(); it != targets_.end();) {
            auto life = it->second.life.lock();
            if (!life || !life->alive) {
                FreeTarget(it->second);
                it = targets_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Lays a grid of 17 by 65 points over normalised device coordinates from -1 to 1, with two
    // triangles per cell: 16 * 64 * 6 = 6144 indices. It has its own vertex array because a vertex
    // here is two floats, not a Vertex.
    void BuildSkyGrid() {
        std::vector<float> corners;
        for (int r = 0; r <= kSkyRows; ++r)
            for (int c = 0; c <= kSkyColumns; ++c) {
                corners.push_back(-1.0f + 2.0f * static_cast<float>(c) / kSkyColumns);
                corners.push_back(-1.0f + 2.0f * static_cast<float>(r) / kSkyRows);
            }
        std::vector<std::uint32_t> tris;
        for (int r = 0; r < kSkyRows; ++r)
            for (int c = 0; c < kSkyColumns; ++c) {
                // a is the cell's lower left corner and b the point above it, one row of 17
                // further on: cell (1, 2) has a = 19 and b = 36.
                auto a = static_cast<std::uint32_t>(r * (kSkyColumns + 1) + c), b = a + kSkyColumns + 1;
                tris.insert(tris.end(), {a, b, b + 1, a, b + 1, a + 1});
            }
        skyIndexCount_ = static_cast<GLsizei>(tris.size());
        glGenVertexArrays(1, &skyVao_);
        glGenBuffers(1, &skyVbo_);
        glGenBuffers(1, &skyEbo_);
        glBindVertexArray(skyVao_);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyEbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(std::uint32_t)), tris.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }

    // At the far plane, under a depth test: drawn after the opaque draws it fills only what they
    // left empty.
    void DrawSky(const CameraPass& p, const Matrix4x4& viewProj) {
        // The shader takes each grid point back to the world through this inverse and measures its
        // direction from the camera, so the gradient follows the view's tilt.
        Matrix4x4 inv = viewProj.inverse();
        UseProgram(sky_);
        glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, inv.data());
        glUniform3f(skyCamPos_, p.position.x, p.position.y, p.position.z);
        const FrameRecord& f = *frame_;
        glUniform3f(skyTop_, f.skyTop.r, f.skyTop.g, f.skyTop.b);
        glUniform3f(skyHorizon_, f.skyHorizon.r, f.skyHorizon.g, f.skyHorizon.b);
        glUniform3f(skyGround_, f.skyGround.r, f.skyGround.g, f.skyGround.b);
        glEnable(GL_DEPTH_TEST);
        // The sky lies at depth 1, the same value a cleared depth buffer holds, so a plain
        // less-than test would reject all of it.
        glDepthFunc(GL_LEQUAL);
        // These go through the cached setters, so the draw that follows knows what the sky changed
        // and sets its own state back.
        SetDepthWrite(false);
        SetBlend(BlendMode::Opaque);
        SetCull(CullMode::Off);
        glBindVertexArray(skyVao_);
        glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_INT, nullptr);
    }

    // ---- programs and state

    struct Program {
        GLuint id = 0;
        // Remembers a failed build, so a broken variant is compiled and logged once, not for every
        // draw that asks for it.
        bool failed = false;
        unsigned passStamp = 0;  // the pass whose camera, light and fog it was last given
        // GL gives -1 for a uniform the variant does not use, and glUniform calls ignore location
        // -1. Shared values can therefore be set without asking which variant this is.
        GLint uModel = -1, uViewProj = -1, uNormalMat = -1, uTexST = -1, uColor = -1, uEmission = -1, uTex = -1,
              uLightDir = -1, uLightColor = -1, uAmbient = -1, uFogParams = -1, uFogColor = -1, uCamPos = -1,
              uCutoff = -1;
    };

    // What a draw needs of the shader program: bits for lighting, a texture, cutout and additive
    // blending, and the fog mode above them.
    enum : unsigned { kLit = 1u, kTextured = 2u, kCutout = 4u, kAdditive = 8u, kFogShift = 4u };
    // Four feature bits with the fog mode above them: the largest key is (3 << 4) | 15 = 63. The
    // key indexes programs_ directly, so a fog mode above 3 or a fifth feature bit needs a larger
    // table.
    static constexpr unsigned kVariants = 64;

    // Builds a variant the first time it is asked for and returns the stored one afterwards, or
    // null if it does not build. The pointer leads into programs_, a fixed array, so it stays good
    // as long as the backend lives.
    Program* ProgramFor(unsigned key, std::string* failure = nullptr) {
        Program& pr = programs_[key];
        if (pr.id) return &pr;
        if (pr.failed) return nullptr;
        // The version line has to come first in GLSL source, which is why the shared sources have
        // none and the defines are put in front of them. The fog mode is what remains of the key
        // after shifting out the feature bits.
        std::string defines = "#version 330 core\n#define LIT " + std::to_string(key & kLit ? 1 : 0) +
                              "\n#define TEXTURE " + std::to_string(key & kTextured ? 1 : 0) + "\n#define CUTOUT " +
                              std::to_string(key & kCutout ? 1 : 0) + "\n#define ADDITIVE " +
                              std::to_string(key & kAdditive ? 1 : 0) + "\n#define FOG_MODE " +
                              std::to_string(key >> kFogShift) + "\n";
        std::string vs = defines + kVertex, fs = defines + kFragment, log;
        pr.id = LinkGLProgram(vs.c_str(), fs.c_str(), log);
        if (!pr.id) {
            pr.failed = true;
            Debug::LogError("Renderer: shader variant " + std::to_string(key) + " failed: " + log);
            if (failure) *failure += log;
            return nullptr;
        }
        auto loc = [&](const char* n) { return glGetUniformLocation(pr.id, n); };
        pr.uModel = loc("uModel");
        pr.uViewProj = loc("uViewProj");
        pr.uNormalMat = loc("uNormalMat");
        pr.uTexST = loc("uTexST");
        pr.uColor = loc("uColor");
        pr.uEmission = loc("uEmission");
        pr.uTex = loc("uTex");
        pr.uLightDir = loc("uLightDir");
        pr.uLightColor = loc("uLightColor");
        pr.uAmbient = loc("uAmbient");
        pr.uFogParams = loc("uFogParams");
        pr.uFogColor = loc("uFogColor");
        pr.uCamPos = loc("uCamPos");
        pr.uCutoff = loc("uCutoff");
        return &pr;
    }

    // The program for `key`, in use and holding this pass's shared values.
    Program* UsePass(unsigned key, const CameraPass& p, const Matrix4x4& viewProj) {
        // A null program is passed on to the caller, which skips the draw.
        Program* pr = ProgramFor(key);
        if (!pr) return nullptr;
        UseProgram(pr->id);
        // Uniform values stay with a program, so each one needs the pass's values only once.
        // passStamp_ is raised before a pass draws, so a new program, whose stamp is 0, is filled
        // on first use.
        if (pr->passStamp != passStamp_) {
            const FrameRecord& f = *frame_;
            pr->passStamp = passStamp_;
            glUniformMatrix4fv(pr->uViewProj, 1, GL_FALSE, viewProj.data());
            glUniform3f(pr->uCamPos, p.position.x, p.position.y, p.position.z);
            glUniform3f(pr->uLightDir, f.sunDirection.x, f.sunDirection.y, f.sunDirection.z);
            glUniform3f(pr->uLightColor, f.sunColor.r, f.sunColor.g, f.sunColor.b);
            glUniform3f(pr->uAmbient, f.ambient.r, f.ambient.g, f.ambient.b);
            glUniform3f(pr->uFogParams, f.fogDensity, f.fogStart, f.fogEnd);
            glUniform3f(pr->uFogColor, f.fogColor.r, f.fogColor.g, f.fogColor.b);
            // Texture unit 0, the one DrawPass makes active.
            glUniform1i(pr->uTex, 0);
        }
        return pr;
    }

    // GL state is set only when it changes between draws (forgotten at every pass).
    struct State {
        GLuint program = 0;
        // -1 stands for unknown and matches no real value, so the first setting of a pass does
        // reach GL, whatever other code such as the overlay left behind.
        int blend = -1, depthWrite = -1, cull = -1;
        GLuint texture = 0;
    };

    void UseProgram(GLuint id) {
        if (state_.program == id) return;
        glUseProgram(id);
        state_.program = id;
    }

    void SetBlend(BlendMode b) {
        // Opaque and cutout draw alike as far as blending goes.
        int key = b == BlendMode::Cutout ? static_cast<int>(BlendMode::Opaque) : static_cast<int>(b);
        // Compared by the folded key, so going from opaque to cutout and back costs no GL call.
        if (state_.blend == key) return;
        state_.blend = key;
        switch (b) {
            case BlendMode::Opaque:
            case BlendMode::Cutout: glDisable(GL_BLEND); break;
            case BlendMode::AlphaBlend:
                glEnable(GL_BLEND);
                // Alpha is blended on its own so that coverage adds up: 0.5 over 0.5 gives 0.5 +
                // 0.5 * 0.5 = 0.75. With the colour's factors it would be 0.5 * 0.5 + 0.5 * 0.5 =
                // 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                break;
        }
    }

    void SetDepthWrite(bool on) {
        if (state_.depthWrite == static_cast<int>(on)) return;
        state_.depthWrite = on;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }

    void SetCull(CullMode c) {
        if (state_.cull == static_cast<int>(c)) return;
        state_.cull = static_cast<int>(c);
        if (c == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // Which side counts as front is set by glFrontFace in DrawPass.
            glCullFace(c == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }

    void BindTexture(GLuint tex) {
        if (state_.texture == tex) return;
        state_.texture = tex;
        glBindTexture(GL_TEXTURE_2D, tex);
    }

    // The normal matrix (the inverse transpose of the model's 3x3) up to a positive factor, which
    // the shader's normalize takes out: the columns' cross products, turned for a mirroring model.
    static void NormalMatrix(const Matrix4x4& model, float out[9]) {
        // The matrix is indexed by column first, so these are the images of the three axes.
        Vector3 c0(model.m[0][0], model.m[0][1], model.m[0][2]);
        Vector3 c1(model.m[1][0], model.m[1][1], model.m[1][2]);
        Vector3 c2(model.m[2][0], model.m[2][1], model.m[2][2]);
        // For a model that doubles x, the columns become (1,0,0), (0,2,0) and (0,0,2), which is
        // the true inverse transpose, 0.5, 1, 1, times the determinant 2. Nothing is divided by
        // the determinant, so a model flattened along an axis gives no infinities.
        Vector3 n0 = Vector3::Cross(c1, c2), n1 = Vector3::Cross(c2, c0), n2 = Vector3::Cross(c0, c1);
        // The dot product is the determinant. It is negative for a mirroring model, and without
        // the change of sign its normals would point inward.
        float sign = Vector3::Dot(c0, n0) < 0 ? -1.0f : 1.0f;
        const Vector3 cols[3] = {n0 * sign, n1 * sign, n2 * sign};
        for (int c = 0; c < 3; ++c) {
            out[c * 3] = cols[c].x;
            out[c * 3 + 1] = cols[c].y;
            out[c * 3 + 2] = cols[c].z;
        }
    }

    // Draws one camera's view: binds its target, clears as asked, plans the batches, then goes
    // through the draws in list order with the sky at its place, and the flares last. It relies on
    // frame_, which Render sets.
    void DrawPass(const CameraPass& p) {
        const FrameRecord& f = *frame_;
        if (p.target) {
            Target& t = targets_[p.target->GetInstanceID()];
            t.life = p.target->life();
            t.used = true;
            // May bind a texture and framebuffer of its own, so it has to run before the bind
            // below and before state_ is forgotten.
            SetupTarget(t, std::max(1, p.target->width()), std::max(1, p.target->height()));
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, ScreenFbo());
        }
        GLint x = static_cast<GLint>(p.pixelRect.x), y = static_cast<GLint>(p.pixelRect.y);
        GLsizei w = static_cast<GLsizei>(p.pixelRect.width), h = static_cast<GLsizei>(p.pixelRect.height);
        // An empty rectangle ends the pass here, before any clear.
        if (w <= 0 || h <= 0) return;
        ++passStamp_;
        // Code outside the setters may have changed GL since the last pass, so nothing remembered
        // can be relied on.
        state_ = State{};
        glViewport(x, y, w, h);
        // The viewport does not limit glClear, so the scissor is what keeps a camera's clear
        // inside its own rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        // glClear writes depth only while the depth mask is on, so this has to come before the
        // clears below.
        SetDepthWrite(true);
        // The sky goes after the opaque draws (queues up to 2500), so that it is shaded only where
        // they left the screen empty, unless one of them does not write depth.
        size_t skyAt = p.draws.size() + 1;  // none
        switch (p.clearFlags) {
            case CameraClearFlags::Skybox: {
                // Colour is not cleared: the sky fills each pixel that the opaque draws leave
                // open.
                glClear(GL_DEPTH_BUFFER_BIT);
                skyAt = 0;
                bool opaqueWriteDepth = true;
                // Stops at the first draw past queue 2500, which counts on the list being ordered
                // by queue. With queues 2000, 2450 and 3000 the sky goes in at index 2, before the
                // transparent draw.
                while (skyAt < p.draws.size() && p.draws[skyAt].queue <= 2500) {
                    const Material* m = p.draws[skyAt].material;
                    // Such a draw leaves the depth at the far plane, and a sky drawn later would
                    // cover it.
                    if (m && !m->shader()->zWrite) opaqueWriteDepth = false;
                    ++skyAt;
                }
                if (!opaqueWriteDepth) skyAt = 0;
                break;
            }
            case CameraClearFlags::SolidColor:
                glClearColor(p.background.r, p.background.g, p.background.b, p.background.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }

        Matrix4x4 vp = p.projection * p.view;
        // Has to come before the loop: it fills scratch_ and indices_ and uploads them, and the
        // loop's uploads and particles then use the same arrays again.
        PlanBatches(p);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);  // clockwise front faces, as the engine's meshes are wound

        static const Material::Resolved kPlain;
        // Runs one step past the last draw, so that a sky whose place is after all of them, or in
        // a pass without draws, is still drawn.
        for (size_t i = 0; i <= p.draws.size(); ++i) {
            if (i == skyAt) DrawSky(p, vp);
            if (i == p.draws.size()) break;
            const DrawCall& d = p.draws[i];
            const int batch = batchOf_[i];
            if (batch >= 0 && batches_[static_cast<size_t>(batch)].members.front() != i) continue;  // drawn with its batch
            Material* m = d.material;
            const Shader& sh = m ? *m->shader() : *Shader::Default();
            const Material::Resolved& r = m ? m->resolved() : kPlain;
            Color c = r.color;
            // The tint counts double, so 0.5 in a channel leaves the colour as it is and 1 doubles
            // it. It applies only to unlit blended shaders, and a tint with zero alpha is passed
            // over.
            if (r.hasTint && r.tint.a > 0 && (sh.blend == BlendMode::Additive || sh.blend == BlendMode::AlphaBlend) &&
                !sh.lit)
                c = c * (r.tint * 2.0f);
            c.a *= r.alpha;
            // Asked for before the program is chosen, because whether there is a texture is part
            // of the key.
            GLuint tex = m ? TextureFor(r.mainTexture) : 0;
            if (!tex && d.particles) tex = softDot_;
            // Additive effects always fade with the fog (toward black), or they would glow through it.
            bool fogged = f.fog && (sh.fog || sh.blend == BlendMode::Additive);
            // A lit, textured, opaque draw under fog mode 2 gets 1 + 2 + (2 << 4) = 35. Unfogged
            // draws use mode 0, so their variant holds no fog code.
            unsigned key = (sh.lit ? kLit : 0u) | (tex ? kTextured : 0u) | (sh.blend == BlendMode::Cutout ? kCutout : 0u) |
                           (sh.blend == BlendMode::Additive ? kAdditive : 0u) |
                           ((fogged ? static_cast<unsigned>(f.fogMode) : 0u) << kFogShift);
            if (!d.particles && !d.mesh) continue;
            Program* pr = UsePass(key, p, vp);
            if (!pr) continue;
            glUniform4f(pr->uColor, c.r, c.g, c.b, c.a);
            glUniform3f(pr->uEmission, r.emission.r, r.emission.g, r.emission.b);
            // Uniforms belong to the program, which other materials share, so material values are
            // set again for each draw.
            if (key & kCutout) glUniform1f(pr->uCutoff, r.cutoff);
            if (tex) {
                BindTexture(tex);
                Vector2 ts = m ? r.textureScale : Vector2::one(), to = m ? r.textureOffset : Vector2::zero();
                glUniform4f(pr->uTexST, ts.x, ts.y, to.x, to.y);
            }
            SetBlend(sh.blend);
            SetDepthWrite(sh.zWrite);
            SetCull(sh.cull);
            if (d.particles) {
                DrawParticles(p, *d.particles, *pr);
                continue;
            }
            if (batch >= 0) {
                // The vertices are already in world space and their normals already turned, so the
                // model and normal matrices are identity. The first member's material settings
                // stand for the whole batch, because batches are formed per material.
                const Batch& b = batches_[static_cast<size_t>(batch)];
                static const Matrix4x4 kIdentity = Matrix4x4::identity();
                static const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
                glUniformMatrix4fv(pr->uModel, 1, GL_FALSE, kIdentity.data());
                if (key & kLit) glUniformMatrix3fv(pr->uNormalMat, 1, GL_FALSE, kIdentity3);
                glBindVertexArray(batchVao_);
                ++drawCount_;
                glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(b.first * sizeof(std::uint32_t)));
                continue;
            }
            GpuMesh& g = Upload(*d.mesh);
            // A submesh number past the mesh's last one draws nothing.
            if (d.submesh >= static_cast<int>(g.ranges.size())) continue;
            auto [offset, count] = g.ranges[static_cast<size_t>(d.submesh)];
            if (count <= 0) continue;
            glUniformMatrix4fv(pr->uModel, 1, GL_FALSE, d.model.data());
            if (key & kLit) {
                float n3[9];
                NormalMatrix(d.model, n3);
                glUniformMatrix3fv(pr->uNormalMat, 1, GL_FALSE, n3);
            }
            // Bound here and not earlier, as Upload may have bound another vertex array or none at
            // all.
            glBindVertexArray(g.vao);
            ++drawCount_;
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset * sizeof(std::uint32_t)));
        }
        if (!p.flares.empty()) DrawFlares(p);
        // Leaves depth writes on for what follows, since a later depth clear would otherwise have
        // no effect.
        SetDepthWrite(true);
        SetBlend(BlendMode::Opaque);
    }

    // Small opaque meshes that share a material (a bike's and a rider's parts) are drawn as one:
    // their vertices go up in world space once per pass, each batch as one draw where its first
    // member stands in the list. The driver's cost per draw is what a software rasteriser's frame
    // is made of; opaque draws under the depth test come out the same in any order.
    struct Batch {
        // Indices into the pass's draw list, in rising order, so the front one marks where the
        // batch is drawn.
        std::vector<size_t> members;
        size_t first = 0;  // in indices
        GLsizei count = 0;
    };
    // Meshes above this size are drawn from their own buffers: a batched mesh has its vertices
    // transformed on the CPU and uploaded again in every pass, which costs more the larger it is.
    static constexpr size_t kBatchVertices = 256;

    // Only opaque draws that write depth qualify, because batching changes the order of drawing
    // and blended draws depend on it. Dynamic meshes and queues past 2500 are left out too.
    static bool Batchable(const DrawCall& d) {
        if (!d.mesh || d.particles || d.mesh->dynamic || d.queue > 2500) return false;
        if (d.mesh->vertexCount() > static_cast<int>(kBatchVertices)) return false;
        const Shader& sh = d.material ? *d.material->shader() : *Shader::Default();
        return sh.blend == BlendMode::Opaque && sh.zWrite;
    }

    // Groups the pass's draws by material, then writes the members of each group of two or more
    // into one shared vertex and index array and uploads that once. batchOf_ tells DrawPass which
    // draws are covered.
    void PlanBatches(const CameraPass& p) {
        batchOf_.assign(p.draws.size(), -1);
        batches_.clear();
        batchKeys_.clear();
        for (size_t i = 0; i < p.draws.size(); ++i) {
            const DrawCall& d = p.draws[i];
            if (!Batchable(d)) continue;
            // The value offered is the index the next batch would get; try_emplace keeps the
            // existing one when the material is known. Draws without a material share the null key
            // and so form a batch of their own.
            auto [at, fresh] = batchKeys_.try_emplace(d.material, static_cast<int>(batches_.size()));
            if (fresh) batches_.emplace_back();
            batches_[static_cast<size_t>(at->second)].members.push_back(i);
            batchOf_[i] = at->second;
        }
        scratch_.clear();
        indices_.clear();
        for (size_t b = 0; b < batches_.size(); ++b) {
            Batch& batch = batches_[b];
            if (batch.members.size() < 2) {
                // The batch stays in the list, empty, so the indices of those after it still hold.
                batchOf_[batch.members.front()] = -1;  // alone: drawn from its own buffers
                continue;
            }
            batch.first = indices_.size();
            for (size_t i : batch.members) {
                const DrawCall& d = p.draws[i];
                const Mesh& mesh = *d.mesh;
                float n3[9];
                NormalMatrix(d.model, n3);
                // Indices are local to their mesh, so they are raised by the vertices already
                // gathered: index 2 of a mesh added after 100 vertices becomes 102.
                const auto base = static_cast<std::uint32_t>(scratch_.size());
                const size_t n = mesh.vertices.size();
                for (size_t v = 0; v < n; ++v) {
                    const Vector3 w = d.model.MultiplyPoint3x4(mesh.vertices[v]);
                    const Vector3 nm = v < mesh.normals.size() ? mesh.normals[v] : Vector3::up();
                    // Multiplies by the column-wise normal matrix, as the shader does for single
                    // draws. The result need not have length 1, since the vertex shader normalises
                    // it.
                    const Vector3 wn(n3[0] * nm.x + n3[3] * nm.y + n3[6] * nm.z, n3[1] * nm.x + n3[4] * nm.y + n3[7] * nm.z,
                                     n3[2] * nm.x + n3[5] * nm.y + n3[8] * nm.z);
                    const Color c = v < mesh.colors.size() ? mesh.colors[v] : Color::white();
                    const Vector2 uv = v < mesh.uv.size() ? mesh.uv[v] : Vector2::zero();
                    scratch_.push_back(Vertex{{w.x, w.y, w.z}, {wn.x, wn.y, wn.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}});
                }
                const auto& sub = mesh.submeshes[static_cast<size_t>(d.submesh)];
                const size_t whole = sub.size() / 3 * 3;
                // The same handling of stray indices and incomplete triangles as in Upload, so
                // batching does not change what a mesh looks like.
                for (size_t k = 0; k < whole; ++k) indices_.push_back(base + (sub[k] < n ? sub[k] : 0));
            }
            batch.count = static_cast<GLsizei>(indices_.size() - batch.first);
        }
        // Nothing was batched, so the buffers are left alone.
        if (indices_.empty()) return;
        // Binding the vertex array also selects its element buffer, the one the index upload below
        // goes to.
        glBindVertexArray(batchVao_);
        glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex)), scratch_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                     indices_.data(), GL_STREAM_DRAW);
    }

    // The quads gathered in scratch_ and indices_, streamed through the particle buffers.
    void DrawScratch() {
        ++drawCount_;
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        // glBufferData gives the buffer new storage each time, so a draw still using the last
        // contents need not be waited for.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex)), scratch_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                     indices_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    }

    // Lens flares over the finished scene: soft additive sprites in screen space, the glow at the
    // flare and ghosts along the line through the middle of the view.
    void DrawFlares(const CameraPass& p) {
        struct Element {
            float along;  // 0 at the flare, 1 at the centre, 2 mirrored across it
            float size;   // half height, in parts of the view's height
            Color tint;
        };
        static const Element kElements[] = {
            {0.0f, 0.32f, Color(1.0f, 0.95f, 0.85f, 0.55f)}, {0.0f, 0.08f, Color(1.0f, 1.0f, 1.0f, 0.9f)},
            {0.45f, 0.05f, Color(1.0f, 0.75f, 0.4f, 0.25f)}, {0.8f, 0.09f, Color(0.5f, 0.8f, 1.0f, 0.16f)},
            {1.25f, 0.035f, Color(0.7f, 1.0f, 0.6f, 0.22f)}, {1.6f, 0.14f, Color(1.0f, 0.6f, 0.8f, 0.12f)},
            {2.0f, 0.06f, Color(0.6f, 0.7f, 1.0f, 0.18f)},
        };
        const float aspect = p.pixelRect.height > 0 ? p.pixelRect.width / p.pixelRect.height : 1.0f;
        scratch_.clear();
        indices_.clear();
        for (const FlareDraw& f : p.flares) {
            // Viewport coordinates run from 0 to 1: (0.75, 0.5) becomes (0.5, 0) here, and an
            // element with along 2 then lands at (-0.5, 0), mirrored across the middle.
            const Vector2 at(f.viewport.x * 2 - 1, f.viewport.y * 2 - 1);  // normalised device coordinates
            // Ghosts grow fainter as the flare nears the edge of the view.
            const float edge = std::clamp(1.25f - std::max(std::fabs(at.x), std::fabs(at.y)), 0.0f, 1.0f);
            for (const Element& e : kElements) {
                const Vector2 c = at * (1 - e.along);
                // Device coordinates span 2 across the view, hence the doubling. Dividing by the
                // aspect keeps the sprite round: size 0.32 gives hy 0.64 and, at 16:9, hx 0.36.
                const float hy = e.size * 2, hx = hy / aspect;
                const float fade = f.visibility * (e.along == 0 ? 1.0f : edge);
                const Color col(e.tint.r * f.color.r, e.tint.g * f.color.g, e.tint.b * f.color.b, e.tint.a * f.color.a * fade);
                auto base = static_cast<std::uint32_t>(scratch_.size());
                const Vector2 corners[4] = {{c.x - hx, c.y - hy}, {c.x - hx, c.y + hy}, {c.x + hx, c.y + hy}, {c.x + hx, c.y - hy}};
                const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                for (int i = 0; i < 4; ++i)
                    scratch_.push_back(Vertex{{corners[i].x, corners[i].y, 0}, {0, 0, 1}, {col.r, col.g, col.b, col.a},
                                              {uvs[i].x, uvs[i].y}});
                for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
            }
        }
        // This variant has neither light nor fog, so the flares are only texture times vertex
        // colour.
        Program* pr = UsePass(kTextured | kAdditive, p, Matrix4x4::identity());
        if (!pr) return;
        // The pass's view is set again by the next draw that needs it.
        pr->passStamp = 0;
        const Matrix4x4 id = Matrix4x4::identity();
        glUniformMatrix4fv(pr->uViewProj, 1, GL_FALSE, id.data());
        glUniformMatrix4fv(pr->uModel, 1, GL_FALSE, id.data());
        glUniform4f(pr->uColor, 1, 1, 1, 1);
        glUniform3f(pr->uEmission, 0, 0, 0);
        glUniform4f(pr->uTexST, 1, 1, 0, 0);
        BindTexture(softDot_);
        SetBlend(BlendMode::Additive);
        SetDepthWrite(false);
        SetCull(CullMode::Off);
        // Flares lie over the scene whatever its depth. The test goes back on afterwards because
        // the cached state does not track it.
        glDisable(GL_DEPTH_TEST);
        DrawScratch();
        glEnable(GL_DEPTH_TEST);
    }

    // Builds one camera-facing square per particle and draws the system in a single call. DrawPass
    // has already set the program, colour, texture and blending; this adds the matrices and the
    // geometry.
    void DrawParticles(const CameraPass& p, const ParticleSystem& ps, const Program& pr) {
        auto& parts = ps.particles();
        if (parts.empty()) return;
        scratch_.clear();
        indices_.clear();
        // All corners get a normal pointing back at the camera, so a lit particle is shaded as one
        // flat face.
        Vector3 n = -p.forward;
        for (auto& q : parts) {
            Vector3 c = ps.WorldPosition(q);
            float s = ps.ParticleSize(q) * 0.5f;
            Color col = ps.ParticleColor(q);
            // Half the particle's size along the camera's right and up axes, so a size of 2 gives
            // a square two units wide.
            Vector3 r = p.right * s, u = p.up * s;
            auto base = static_cast<std::uint32_t>(scratch_.size());
            const Vector3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
            const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int i = 0; i < 4; ++i)
                scratch_.push_back(Vertex{{corners[i].x, corners[i].y, corners[i].z}, {n.x, n.y, n.z},
                                          {col.r, col.g, col.b, col.a}, {uvs[i].x, uvs[i].y}});
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
        }
        Matrix4x4 id = Matrix4x4::identity();
        // The corners are in world space already.
        glUniformMatrix4fv(pr.uModel, 1, GL_FALSE, id.data());
        float n3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        glUniformMatrix3fv(pr.uNormalMat, 1, GL_FALSE, n3);
        // Overrides the shader's own culling set just before, so the squares show whichever way
        // they are wound.
        SetCull(CullMode::Off);
        DrawScratch();
    }

    GLuint sky_ = 0, softDot_ = 0, particleVao_ = 0, particleVbo_ = 0, particleEbo_ = 0;
    GLuint skyVao_ = 0, skyVbo_ = 0, skyEbo_ = 0;
    GLuint batchVao_ = 0, batchVbo_ = 0, batchEbo_ = 0;
    std::vector<Batch> batches_;
    std::vector<int> batchOf_;  // per draw of the pass: its batch, or -1
    std::unordered_map<const Material*, int> batchKeys_;
    GLsizei skyIndexCount_ = 0;
    GLint skyInvViewProj_ = -1, skyCamPos_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyGround_ = -1;
    Program programs_[kVariants];
    State state_;
    // Raised once per pass that draws; 0 is left to mean that a program holds no pass's values.
    unsigned passStamp_ = 0;
    Target screen_;
    bool windowTakesImage_ = false;
    bool direct_ = false;     // this frame's image is in the window's back buffer, not in screen_
    bool presented_ = false;  // the window has shown this frame's image
    int imageW_ = 0, imageH_ = 0;
    int drawCount_ = 0;
    std::unordered_map<int, GpuMesh> meshes_;
    std::unordered_map<int, GpuTexture> textures_;
    std::unordered_map<int, Target> targets_;
    // Shared by Upload, PlanBatches, the particles and the flares, together with indices_. The
    // contents last only until the next of them runs, so they have to be uploaded before that. The
    // arrays keep their capacity between uses, which saves allocations.
    std::vector<Vertex> scratch_;
    std::vector<std::uint32_t> indices_;
    const FrameRecord* frame_ = nullptr;
    bool hasImage_ = false;
    unsigned sweepCounter_ = 0;
    std::string renderer_;
};

}  // namespace

// Returns a ready backend, or null after logging the reason and copying it to error when the
// caller gave one. A GL context has to be current already, as both the version query and Init use
// it.
std::unique_ptr<GLRenderBackend> GLRenderBackend::Create(std::string* error) {
    std::string err;
    // epoxy gives the version as ten times the major number plus the minor, so 33 is 3.3, which
    // the version line of the shaders asks for.
    if (epoxy_gl_version() < 33) {
        err = "OpenGL 3.3 is not available (version " + std::to_string(epoxy_gl_version()) + ")";
    } else {
        auto b = std::make_unique<GLBackend>();
        if (b->Init(err)) return b;
    }
    Debug::LogError("Renderer: " + err);
    if (error) *error = err;
    return nullptr;
}

}  // namespace engine
