#pragma once
// Builds an OpenGL shader program from GLSL sources, for the renderers that draw through OpenGL.
// Needs a current OpenGL context.
#include <string>

namespace engine {

// The linked program of a vertex and a fragment shader, or 0 when it cannot be linked; what the
// compiler and the linker complained of is added to `log` (a shader that failed to compile also
// fails the link).
unsigned int LinkGLProgram(const char* vertexSource, const char* fragmentSource, std::string& log);

}  // namespace engine
