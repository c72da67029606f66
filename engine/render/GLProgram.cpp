/*
 * Compiles both shader stages, links them, and gathers the failure messages of every step into one
 * log. Reached() does the status check for shaders and programs alike, taking the matching GL
 * query functions as arguments.
 */
#include "engine/render/GLProgram.h"

#include <epoxy/gl.h>

namespace engine {
namespace {

// Whether a shader or program reached `status`; when not, its info log is added to `log`.
template <class GetIv, class GetLog>
bool Reached(GLuint object, GLenum status, GetIv getIv, GetLog getLog, std::string& log) {
    GLint ok = 0;
    getIv(object, status, &ok);
    if (ok) return true;
    char buf[2048];
    getLog(object, sizeof buf, nullptr, buf);
    log += buf;
    return false;
}

GLuint CompileShader(GLenum type, const char* source, std::string& log) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    // The result is dropped: the handle goes back even after a failed compile, so LinkGLProgram
    // can still attach and delete it.
    Reached(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, log);
    return s;
}

}  // namespace

unsigned int LinkGLProgram(const char* vertexSource, const char* fragmentSource, std::string& log) {
    GLuint v = CompileShader(GL_VERTEX_SHADER, vertexSource, log);
    GLuint f = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, log);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only flagged here; GL frees them once the program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    if (!Reached(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, log)) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine
