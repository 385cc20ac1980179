/*
 * Turns a vertex and a fragment source into a linked GL program and owns it until destruction. The
 * constructor compiles both stages through Compile, links them, and throws GlesError with the
 * driver's log if a step fails, so a constructed object holds a usable program. A GL context must
 * be current for each call here that touches a live program.
 */
#include "platform/graphics/gles/GlesProgram.h"

#include <utility>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/graphics/gles/GlesError.h"

namespace engine::gfx {

namespace {

// The caller owns the returned shader; on failure it is deleted here before the throw.
GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // GL's length counts the closing NUL and may be 0 when there is no log; one zeroed byte at
        // least keeps log.data() a valid C string.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw GlesError("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                        ") does not compile: " + log.data());
    }
    return shader;
}

} // namespace

GlesProgram::GlesProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // program_ is not made yet, and a throwing constructor never runs the destructor, so vs
        // would leak.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteProgram(program_);
        program_ = 0;
        throw GlesError("shader '" + name + "' does not link: " + log.data());
    }
}

int GlesProgram::Uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}

GlesProgram::~GlesProgram() {
    if (program_) glDeleteProgram(program_);
}

GlesProgram::GlesProgram(GlesProgram&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

GlesProgram& GlesProgram::operator=(GlesProgram&& other) noexcept {
    // Without this test a self-move would delete the program it is about to keep.
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        program_ = std::exchange(other.program_, 0);
    }
    return *this;
}

} // namespace engine::gfx
