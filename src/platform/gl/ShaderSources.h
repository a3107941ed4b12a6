#pragma once
// The renderer's shaders, written once for both desktop GL 3.3 and GL ES 3.00, and the preamble that
// picks between them when they are loaded.

#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// Which shading language a shader is compiled as.
enum class GlslDialect { Desktop330, Es300 };

enum class ShaderStage { Vertex, Fragment };

/// One program's two stages, without any #version line.
struct ShaderProgramSource {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

/// Every program the renderer uses.
const std::vector<ShaderProgramSource>& AllShaderPrograms();
const ShaderProgramSource& SceneShader();
const ShaderProgramSource& SkyShader();
const ShaderProgramSource& UiShader();

/// The source as the driver receives it: the #version line and precision of the dialect, then the body.
std::string WithPreamble(GlslDialect dialect, ShaderStage stage, std::string_view body);

}  // namespace tw
