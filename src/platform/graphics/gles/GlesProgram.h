#pragma once
// A linked GLSL ES 3.00 program with its uniform locations looked up once.
// GL's names stay in the sources: ids are GLuint (unsigned int), locations GLint (int).
#include <string>

namespace engine::gfx {

class GlesProgram {
public:
    GlesProgram() = default;
    // Compiles and links; a failure throws GlesError naming the program and the driver's log.
    GlesProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlesProgram();
    GlesProgram(GlesProgram&& other) noexcept;
    GlesProgram& operator=(GlesProgram&& other) noexcept;
    GlesProgram(const GlesProgram&) = delete;
    GlesProgram& operator=(const GlesProgram&) = delete;

    unsigned int Id() const { return program_; }
    // -1 when the program has no such active uniform.
    int Uniform(const char* name) const;

private:
    unsigned int program_ = 0;
};

} // namespace engine::gfx
