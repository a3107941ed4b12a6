/*
 * Turns the debug draw list into coloured triangles and draws them in one call over whatever
 * framebuffer is bound. The constructor links the program and records the vertex layout in a
 * vertex array; Draw() then only refills the buffer and issues the call. A failed link leaves its
 * text in _error, which makes Draw() return at once. Construction, drawing and destruction all
 * need the GL context to be current.
 */
#include "platform/gl/GlDebugPass.h"

#include "platform/debug/DebugDraw.h"

#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"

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

}  // namespace

const ShaderProgramSource& DebugShader() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const ShaderProgramSource source{"debug", DEBUG_VERTEX, DEBUG_FRAGMENT};
    return source;
}

GlDebugPass::GlDebugPass(GlslDialect dialect) {
    _program = LinkProgram(dialect, DebugShader(), _error);
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const GLsizei stride = sizeof(DebugVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DebugVertex, x)));
    glEnableVertexAttribArray(1);
    // GL_TRUE normalises the four colour bytes for the shader's vec4: 255 arrives as 1.0 and 0 as
    // 0.0.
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
    // The matrix is applied here on the CPU, which is why the shader has no uniforms; _vertices is
    // a member so its memory serves again next frame.
    BuildDebugTriangles(draw, viewProjection, width, height, _vertices);
    if (_vertices.empty()) {
        return;
    }
    // These states are not put back afterwards: the caller gets depth testing and depth writes off
    // and blending on.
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
