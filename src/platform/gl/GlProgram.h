#pragma once
// Shader programs: both stages compiled with the dialect's preamble and linked.

#include "platform/gl/GlApi.h"
#include "platform/gl/ShaderSources.h"

#include <string>

namespace tw {

/// The linked program, or 0 with `error` saying which shader failed and why.
GLuint LinkProgram(GlslDialect dialect, const ShaderProgramSource& source, std::string& error);

}  // namespace tw
