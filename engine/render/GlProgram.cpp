/*
 * Compiles the two stages, links them and logs a failure under the caller's name, so that the
 * caller gets a linked program or 0 and has no shader objects to delete.
 */
#include "engine/render/GlProgram.h"

#include <spdlog/spdlog.h>

#include <array>

namespace engine {

namespace {

// The caller must delete the shader it gets; on failure the object is already deleted and 0 comes
// back.
GLuint CompileStage(GLenum stage, const char* source, const char* name)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    // Zero-filled, so the text is terminated even if GL writes nothing; a message over 2047
    // characters is cut.
    std::array<char, 2048> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    spdlog::error("Render: the {} shader does not compile: {}", name, log.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* name)
{
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, name);
    // Compiled even when the vertex stage failed, so one run logs the errors of both.
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, name);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            std::array<char, 2048> log{};
            glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
            spdlog::error("Render: the {} shader does not link: {}", name, log.data());
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A shader still attached to the linked program is only marked here and goes when that program
    // is deleted; otherwise it goes at once.
    if (vertex != 0) {
        glDeleteShader(vertex);
    }
    if (fragment != 0) {
        glDeleteShader(fragment);
    }
    return program;
}

}  // namespace engine
