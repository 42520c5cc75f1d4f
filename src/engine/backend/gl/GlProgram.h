// GlProgram.h -- one linked GLSL program: compile, link, uniform locations, with readable errors.
#pragma once

#include <string>

namespace Engine {

/// Owns a GL program object; needs a current context for its whole life. Shader bodies are written in
/// the common subset of GLSL 3.30 and GLSL ES 3.00; Build prefixes the version line.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// False with the compiler's or linker's log in `error`; `name` labels the message.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error);
    unsigned Id() const { return _program; }
    /// -1 when the program has no such active uniform (the driver may drop unused ones).
    int Uniform(const char* name) const;

private:
    unsigned _program = 0;
};

}  // namespace Engine
