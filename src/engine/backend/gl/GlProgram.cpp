// GlProgram.cpp -- shader compilation and linking.
#include "engine/backend/gl/GlProgram.h"

#include "engine/backend/gl/GlApi.h"
#include <vector>

namespace Engine {

namespace {

// Compiles a vertex and a fragment body and links them into one program, turning a failure into a
// message that names the program and the stage. Build runs the steps in order and stops at the
// first that fails, returning false with the driver's log in the error string. Id and Uniform are
// of use once Build has returned true.
constexpr const char* VersionLine = GlShaderVersionLine;

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the closing zero, and is 0 when there is no log. At least one
    // zeroed char is kept, so the result is then an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const char* body, const char* name, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the strings in order. The version line has to come first, since GLSL allows nothing
    // but blanks and comments before it.
    const char* sources[] = {VersionLine, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader does not compile: " + ShaderLog(shader);
        glDeleteShader(shader);
        // GL does not use 0 as a shader name, so it can stand for failure.
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexBody, name, error);
    if (!vertex) return false;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentBody, name, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // An attached shader is merely marked here; GL frees it when the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(_program, static_cast<GLsizei>(text.size()), nullptr, text.data());
        error = std::string(name) + " program does not link: " + text.data();
        glDeleteProgram(_program);
        // Keeps the destructor from deleting the same name again.
        _program = 0;
        return false;
    }
    return true;
}

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

}  // namespace Engine
