#include "engine/render/GLBackend.h"

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <unordered_map>

namespace engine {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    vUV = aUV * uTexST.xy + uTexST.zw;
    gl_Position = uViewProj * w;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform int uUseTex;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
uniform vec3 uCamPos;
uniform int uCutout;
uniform float uCutoff;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor;
    if (uUseTex == 1) c *= texture(uTex, vUV);
    if (uCutout == 1 && c.a < uCutoff) discard;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float d = max(dot(n, -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    c.rgb += uEmission;
    if (uFogMode > 0) {
        float dist = length(vWorld - uCamPos);
        float keep;
        if (uFogMode == 1) keep = (uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4);
        else if (uFogMode == 2) keep = exp(-uFogParams.x * dist);
        else { float k = uFogParams.x * dist; keep = exp(-k * k); }
        keep = clamp(keep, 0.0, 1.0);
        // Additive effects fade out rather than turn fog-coloured.
        vec3 fogColor = uAdditive == 1 ? vec3(0.0) : uFogColor;
        c.rgb = mix(fogColor, c.rgb, keep);
    }
    fragColor = c;
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCamPos);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.5)) : mix(uHorizon, uGround, pow(-dir.y, 0.35));
    fragColor = vec4(c, 1.0);
}
)";

GLuint Compile(GLenum type, const char* src, std::string& log) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log += buf;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& log) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, log), f = Compile(GL_FRAGMENT_SHADER, fs, log);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        log += buf;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

struct Vertex {
    float pos[3], normal[3], color[4], uv[2];
};

struct GpuMesh {
    std::weak_ptr<detail::Life> life;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<size_t, GLsizei>> ranges;  // offset (indices), count per submesh
    bool used = false;
};

struct GpuTexture {
    std::weak_ptr<detail::Life> life;
    std::uint64_t version = 0;
    GLuint tex = 0;
    bool used = false;
};

struct Target {
    std::weak_ptr<detail::Life> life;
    int w = 0, h = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    bool used = false;
};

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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("Renderer: incomplete framebuffer " + std::to_string(w) + "x" + std::to_string(h));
}

void FreeTarget(Target& t) {
    if (!t.fbo) return;
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
    t.fbo = 0;
}

class GLBackend final : public GLRenderBackend {
public:
    bool Init(std::string& error) {
        std::string log;
        program_ = Link(kVertex, kFragment, log);
        sky_ = Link(kSkyVertex, kSkyFragment, log);
        if (!program_ || !sky_) {
            error = "shader build failed: " + log;
            return false;
        }
        auto loc = [&](const char* n) { return glGetUniformLocation(program_, n); };
        uModel_ = loc("uModel");
        uViewProj_ = loc("uViewProj");
        uNormalMat_ = loc("uNormalMat");
        uTexST_ = loc("uTexST");
        uColor_ = loc("uColor");
        uEmission_ = loc("uEmission");
        uTex_ = loc("uTex");
        uUseTex_ = loc("uUseTex");
        uLit_ = loc("uLit");
        uLightDir_ = loc("uLightDir");
        uLightColor_ = loc("uLightColor");
        uAmbient_ = loc("uAmbient");
        uFogMode_ = loc("uFogMode");
        uFogParams_ = loc("uFogParams");
        uFogColor_ = loc("uFogColor");
        uCamPos_ = loc("uCamPos");
        uCutout_ = loc("uCutout");
        uCutoff_ = loc("uCutoff");
        uAdditive_ = loc("uAdditive");
        glGenVertexArrays(1, &emptyVao_);
        glGenVertexArrays(1, &particleVao_);
        glGenBuffers(1, &particleVbo_);
        glGenBuffers(1, &particleEbo_);
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleEbo_);
        SetAttributes();
        glBindVertexArray(0);
        // Particles without a texture of their own are soft round dots rather than squares.
        std::vector<std::uint8_t> dot(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1, dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1;
                float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                std::uint8_t* p = &dot[static_cast<size_t>(y * 64 + x) * 4];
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
        renderer_ = r ? r : "?";
        return true;
    }

    ~GLBackend() override {
        for (auto& [id, m] : meshes_) FreeMesh(m);
        for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
        for (auto& [id, t] : targets_) FreeTarget(t);
        FreeTarget(screen_);
        glDeleteTextures(1, &softDot_);
        glDeleteProgram(program_);
        glDeleteProgram(sky_);
        glDeleteVertexArrays(1, &emptyVao_);
        glDeleteVertexArrays(1, &particleVao_);
        glDeleteBuffers(1, &particleVbo_);
        glDeleteBuffers(1, &particleEbo_);
    }

    const char* name() const override { return "opengl"; }
    std::string rendererName() const override { return renderer_; }

    void Render(const FrameRecord& f) override {
        SetupTarget(screen_, std::max(1, f.width), std::max(1, f.height));
        frame_ = &f;
        for (auto& [id, m] : meshes_) m.used = false;
        for (auto& [id, t] : textures_) t.used = false;
        for (auto& [id, t] : targets_) t.used = false;
        glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
        glViewport(0, 0, screen_.w, screen_.h);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const CameraPass& p : f.passes) DrawPass(p);
        RunOverlayPass(screen_.w, screen_.h);  // the UI, over the scene
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
        Sweep();
        hasImage_ = true;
        frame_ = nullptr;
    }

    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) override {
        if (!hasImage_) return false;
        w = screen_.w;
        h = screen_.h;
        rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // The image is opaque whatever the alpha the blending left behind.
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return true;
    }

    void Present(int ww, int wh) override {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, ww, wh);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!hasImage_) return;
        Rect r = Screen::PresentRect();
        // The present rectangle counts y from the top; GL counts from the bottom.
        GLint x0 = static_cast<GLint>(r.x), x1 = static_cast<GLint>(r.x + r.width);
        GLint y0 = static_cast<GLint>(static_cast<float>(wh) - (r.y + r.height)), y1 = static_cast<GLint>(static_cast<float>(wh) - r.y);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
        glBlitFramebuffer(0, 0, screen_.w, screen_.h, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }

private:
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

    static void FreeMesh(GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
        m.vao = m.vbo = m.ebo = 0;
    }

    GpuMesh& Upload(Mesh& mesh) {
        GpuMesh& g = meshes_[mesh.GetInstanceID()];
        g.used = true;
        if (g.vao && g.version == mesh.version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            SetAttributes();
        } else {
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        }
        g.life = mesh.life();
        g.version = mesh.version();
        size_t n = mesh.vertices.size();
        scratch_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            Vertex& v = scratch_[i];
            Vector3 p = mesh.vertices[i];
            Vector3 nm = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
            Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
            Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2::zero();
            v = Vertex{{p.x, p.y, p.z}, {nm.x, nm.y, nm.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex)), scratch_.data(),
                     mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        indices_.clear();
        g.ranges.clear();
        for (auto& sub : mesh.submeshes) {
            size_t start = indices_.size();
            for (std::uint32_t idx : sub) indices_.push_back(idx < n ? idx : 0);
            g.ranges.emplace_back(start, static_cast<GLsizei>(sub.size() / 3 * 3));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                     indices_.data(), mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        return g;
    }

    GLuint TextureFor(Texture* t) {
        if (!t) return 0;
        if (t->isRenderTexture()) {
            auto it = targets_.find(t->GetInstanceID());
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
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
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

    void DrawSky(const CameraPass& p) {
        Matrix4x4 inv = (p.projection * p.view).inverse();
        glUseProgram(sky_);
        glUniformMatrix4fv(glGetUniformLocation(sky_, "uInvViewProj"), 1, GL_FALSE, inv.data());
        glUniform3f(glGetUniformLocation(sky_, "uCamPos"), p.position.x, p.position.y, p.position.z);
        const FrameRecord& f = *frame_;
        glUniform3f(glGetUniformLocation(sky_, "uTop"), f.skyTop.r, f.skyTop.g, f.skyTop.b);
        glUniform3f(glGetUniformLocation(sky_, "uHorizon"), f.skyHorizon.r, f.skyHorizon.g, f.skyHorizon.b);
        glUniform3f(glGetUniformLocation(sky_, "uGround"), f.skyGround.r, f.skyGround.g, f.skyGround.b);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    void DrawPass(const CameraPass& p) {
        const FrameRecord& f = *frame_;
        if (p.target) {
            Target& t = targets_[p.target->GetInstanceID()];
            t.life = p.target->life();
            t.used = true;
            SetupTarget(t, std::max(1, p.target->width()), std::max(1, p.target->height()));
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
        }
        GLint x = static_cast<GLint>(p.pixelRect.x), y = static_cast<GLint>(p.pixelRect.y);
        GLsizei w = static_cast<GLsizei>(p.pixelRect.width), h = static_cast<GLsizei>(p.pixelRect.height);
        if (w <= 0 || h <= 0) return;
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        switch (p.clearFlags) {
            case CameraClearFlags::Skybox:
                glClear(GL_DEPTH_BUFFER_BIT);
                DrawSky(p);
                break;
            case CameraClearFlags::SolidColor:
                glClearColor(p.background.r, p.background.g, p.background.b, p.background.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }

        glUseProgram(program_);
        Matrix4x4 vp = p.projection * p.view;
        glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, vp.data());
        glUniform3f(uCamPos_, p.position.x, p.position.y, p.position.z);
        glUniform3f(uLightDir_, f.sunDirection.x, f.sunDirection.y, f.sunDirection.z);
        glUniform3f(uLightColor_, f.sunColor.r, f.sunColor.g, f.sunColor.b);
        glUniform3f(uAmbient_, f.ambient.r, f.ambient.g, f.ambient.b);
        glUniform3f(uFogParams_, f.fogDensity, f.fogStart, f.fogEnd);
        glUniform3f(uFogColor_, f.fogColor.r, f.fogColor.g, f.fogColor.b);
        glUniform1i(uTex_, 0);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);  // clockwise front faces, as the engine's meshes are wound

        for (const DrawCall& d : p.draws) {
            Material* m = d.material;
            const Shader& sh = m ? *m->shader() : *Shader::Default();
            Color c = m ? m->GetColor("_Color") : Color::white();
            if (m && m->HasProperty("_TintColor") && m->GetColor("_TintColor").a > 0 &&
                (sh.blend == BlendMode::Additive || sh.blend == BlendMode::AlphaBlend) && !sh.lit)
                c = c * (m->GetColor("_TintColor") * 2.0f);
            if (m) c.a *= m->GetFloat("_Alpha");
            Color e = m ? m->GetColor("_EmissionColor") : Color::black();
            glUniform4f(uColor_, c.r, c.g, c.b, c.a);
            glUniform3f(uEmission_, e.r, e.g, e.b);
            glUniform1i(uLit_, sh.lit ? 1 : 0);
            // Additive effects always fade with the fog (toward black), or they would glow through it.
            bool fogged = f.fog && (sh.fog || sh.blend == BlendMode::Additive);
            glUniform1i(uFogMode_, fogged ? static_cast<int>(f.fogMode) : 0);
            glUniform1i(uAdditive_, sh.blend == BlendMode::Additive ? 1 : 0);
            glUniform1i(uCutout_, sh.blend == BlendMode::Cutout ? 1 : 0);
            glUniform1f(uCutoff_, m ? m->GetFloat("_Cutoff") : 0.5f);
            GLuint tex = m ? TextureFor(m->mainTexture().get()) : 0;
            if (!tex && d.particles) tex = softDot_;
            glUniform1i(uUseTex_, tex ? 1 : 0);
            if (tex) glBindTexture(GL_TEXTURE_2D, tex);
            Vector2 ts = m ? m->mainTextureScale() : Vector2::one(), to = m ? m->mainTextureOffset() : Vector2::zero();
            glUniform4f(uTexST_, ts.x, ts.y, to.x, to.y);
            switch (sh.blend) {
                case BlendMode::Opaque:
                case BlendMode::Cutout: glDisable(GL_BLEND); break;
                case BlendMode::AlphaBlend:
                    glEnable(GL_BLEND);
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    break;
                case BlendMode::Additive:
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                    break;
            }
            glDepthMask(sh.zWrite ? GL_TRUE : GL_FALSE);
            if (sh.cull == CullMode::Off) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(sh.cull == CullMode::Back ? GL_BACK : GL_FRONT);
            }
            if (d.particles) {
                DrawParticles(p, *d.particles);
                continue;
            }
            if (!d.mesh) continue;
            GpuMesh& g = Upload(*d.mesh);
            if (d.submesh >= static_cast<int>(g.ranges.size())) continue;
            auto [offset, count] = g.ranges[static_cast<size_t>(d.submesh)];
            if (count <= 0) continue;
            glUniformMatrix4fv(uModel_, 1, GL_FALSE, d.model.data());
            Matrix4x4 nm = d.model.inverse().transpose();
            float n3[9] = {nm.m[0][0], nm.m[0][1], nm.m[0][2], nm.m[1][0], nm.m[1][1], nm.m[1][2],
                           nm.m[2][0], nm.m[2][1], nm.m[2][2]};
            glUniformMatrix3fv(uNormalMat_, 1, GL_FALSE, n3);
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset * sizeof(std::uint32_t)));
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void DrawParticles(const CameraPass& p, const ParticleSystem& ps) {
        auto& parts = ps.particles();
        if (parts.empty()) return;
        scratch_.clear();
        indices_.clear();
        Vector3 n = -p.forward;
        for (auto& q : parts) {
            Vector3 c = ps.WorldPosition(q);
            float s = ps.ParticleSize(q) * 0.5f;
            Color col = ps.ParticleColor(q);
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
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, id.data());
        float n3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        glUniformMatrix3fv(uNormalMat_, 1, GL_FALSE, n3);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex)), scratch_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                     indices_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    }

    GLuint program_ = 0, sky_ = 0, softDot_ = 0, emptyVao_ = 0, particleVao_ = 0, particleVbo_ = 0, particleEbo_ = 0;
    GLint uModel_ = -1, uViewProj_ = -1, uNormalMat_ = -1, uTexST_ = -1, uColor_ = -1, uEmission_ = -1, uTex_ = -1,
          uUseTex_ = -1, uLit_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uFogMode_ = -1,
          uFogParams_ = -1, uFogColor_ = -1, uCamPos_ = -1, uCutout_ = -1, uCutoff_ = -1, uAdditive_ = -1;
    Target screen_;
    std::unordered_map<int, GpuMesh> meshes_;
    std::unordered_map<int, GpuTexture> textures_;
    std::unordered_map<int, Target> targets_;
    std::vector<Vertex> scratch_;
    std::vector<std::uint32_t> indices_;
    const FrameRecord* frame_ = nullptr;
    bool hasImage_ = false;
    unsigned sweepCounter_ = 0;
    std::string renderer_;
};

}  // namespace

std::unique_ptr<GLRenderBackend> GLRenderBackend::Create(std::string* error) {
    std::string err;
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
