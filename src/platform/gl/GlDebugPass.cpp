#include "platform/gl/GlDebugPass.h"

#include "platform/debug/DebugDraw.h"

#include "platform/gl/GlApi.h"

#include <cstddef>

namespace tw {
namespace {

constexpr std::string_view DEBUG_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

constexpr std::string_view DEBUG_FRAGMENT = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = "the debug shader does not compile: " + std::string(log);
    }
    return shader;
}

}  // namespace

const ShaderProgramSource& DebugShader() {
    static const ShaderProgramSource source{"debug", DEBUG_VERTEX, DEBUG_FRAGMENT};
    return source;
}

GlDebugPass::GlDebugPass(GlslDialect dialect) {
    const ShaderProgramSource& source = DebugShader();
    const GLuint vs =
        Compile(GL_VERTEX_SHADER, WithPreamble(dialect, ShaderStage::Vertex, source.vertex), _error);
    const GLuint fs =
        Compile(GL_FRAGMENT_SHADER, WithPreamble(dialect, ShaderStage::Fragment, source.fragment), _error);
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (!linked && _error.empty()) {
        _error = "the debug shader does not link";
    }
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const GLsizei stride = sizeof(DebugVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DebugVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(DebugVertex, rgba)));
    glBindVertexArray(0);
}

GlDebugPass::~GlDebugPass() {
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
}

void GlDebugPass::Draw(const DebugDraw& draw, const Mat4& viewProjection, int width, int height) {
    if (!Ok() || draw.Empty()) {
        return;
    }
    BuildDebugTriangles(draw, viewProjection, width, height, _vertices);
    if (_vertices.empty()) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(DebugVertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
}

}  // namespace tw
