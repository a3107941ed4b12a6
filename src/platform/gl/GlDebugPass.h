#pragma once
// The renderer's debug pass: the debug drawing's lines, boxes and texts over the finished picture.

#include "platform/debug/DebugDrawMesh.h"
#include "platform/gl/ShaderSources.h"
#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace tw {

class DebugDraw;

/// The debug pass's shader: positions already in device coordinates, one colour per corner.
const ShaderProgramSource& DebugShader();

/// Owns the debug pass's program and vertex buffer. Draw() issues one draw call, or none when the
/// list is empty.
class GlDebugPass {
public:
    explicit GlDebugPass(GlslDialect dialect);
    ~GlDebugPass();
    GlDebugPass(const GlDebugPass&) = delete;
    GlDebugPass& operator=(const GlDebugPass&) = delete;

    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }

    /// Draws `draw` into the bound framebuffer, without depth test, blended over what is there.
    void Draw(const DebugDraw& draw, const Mat4& viewProjection, int width, int height);

private:
    unsigned _program = 0;
    unsigned _vao = 0;
    unsigned _buffer = 0;
    std::vector<DebugVertex> _vertices;
    std::string _error;
};

}  // namespace tw
