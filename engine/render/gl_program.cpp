/*
 * Turns GLSL source into a linked program on the driver. Build compiles the two stages through
 * Compile, links them and keeps only the program's handle, while each failure path hands back the
 * driver's log. A GL context must be current for Build and for the destructor.
 */
#include "engine/render/gl_program.hpp"

#include <vector>

namespace engine {

namespace {

// Returns 0 on failure, after copying the driver's log and deleting the shader, so the caller has
// nothing to release.
GLuint Compile(GLenum stage, const char* source, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the closing null and may be 0; at least one zeroed char keeps
        // text.data() a valid empty string.
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
        log = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (vs == 0) {
        error = std::string("shader ") + name + ": vertex stage does not compile: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (fs == 0) {
        // Nothing else owns the vertex stage yet, so it would leak here.
        glDeleteShader(vs);
        error = std::string("shader ") + name + ": fragment stage does not compile: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL only marks attached shaders for deletion; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char text[2048] = {};
        glGetProgramInfoLog(program_, sizeof(text), nullptr, text);
        error = std::string("shader ") + name + ": does not link: " + text;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

}  // namespace engine
