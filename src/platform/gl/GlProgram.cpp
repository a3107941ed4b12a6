/*
 * Compiles a vertex and a fragment stage and links them into a program, reporting failure as 0
 * plus a message. LinkProgram() adds the dialect's preamble to each stage and hands it to
 * CompileStage(), whose log it wraps with the shader's name. On success `error` is left untouched,
 * so a caller may test it for emptiness after several links.
 */
#include "platform/gl/GlProgram.h"

namespace tw {
namespace {

GLuint CompileStage(GLenum type, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log is cut to 2047 characters plus the terminating zero.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint LinkProgram(GlslDialect dialect, const ShaderProgramSource& source, std::string& error) {
    std::string stageError;
    const GLuint vs =
        CompileStage(GL_VERTEX_SHADER, WithPreamble(dialect, ShaderStage::Vertex, source.vertex), stageError);
    // The fragment stage is tried only once the vertex stage has compiled, so stageError holds the
    // log of the first failure.
    const GLuint fs =
        vs ? CompileStage(GL_FRAGMENT_SHADER, WithPreamble(dialect, ShaderStage::Fragment, source.fragment),
                          stageError)
           : 0;
    if (!vs || !fs) {
        error = "the " + std::string(source.name) + " shader does not compile: " + stageError;
        if (vs) {
            glDeleteShader(vs);
        }
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion here; GL frees it when the
    // program goes, so no path below has to release it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        error = "the " + std::string(source.name) + " shader does not link: " + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace tw
