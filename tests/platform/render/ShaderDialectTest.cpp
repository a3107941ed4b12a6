/*
 * Checks that each shader program can serve two GLSL dialects from a single body. The first test
 * looks only at text: bodies carry no version line, and the preamble puts the right one in front.
 * The second writes each dialect and stage to a temporary file and runs an external compiler on
 * it, skipping itself when that tool is absent.
 */
#include "platform/gl/ShaderSources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

namespace tw {
namespace {

TEST(ShaderDialects, ThePreambleNamesTheDialectAndNoBodyNamesOne) {
    for (const ShaderProgramSource& program : AllShaderPrograms()) {
        // GLSL wants the version directive ahead of everything else, so a body with its own would
        // clash with the preamble.
        for (std::string_view body : {program.vertex, program.fragment}) {
            EXPECT_EQ(body.find("#version"), std::string_view::npos) << program.name;
        }
        const std::string es = WithPreamble(GlslDialect::Es300, ShaderStage::Fragment, program.fragment);
        // Searching backwards from position 0 can match only at the very start, making this a
        // prefix test. ES fragment shaders have no default float precision, hence the second line.
        EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;", 0), 0u) << program.name;
        EXPECT_EQ(WithPreamble(GlslDialect::Desktop330, ShaderStage::Vertex, program.vertex)
                      .rfind("#version 330 core\n", 0),
                  0u);
    }
}

// Every shader must compile as desktop GLSL 3.30 and as GLSL ES 3.00, checked by the reference compiler.
TEST(ShaderDialects, EveryShaderCompilesAsDesktopAndAsEs) {
    if (std::system("command -v glslangValidator > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "glslangValidator is not installed (tools/setup.sh installs it)";
    }
    // The process id keeps test processes running at the same time out of each other's files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("throngway_shaders-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const ShaderProgramSource& program : AllShaderPrograms()) {
        for (const GlslDialect dialect : {GlslDialect::Desktop330, GlslDialect::Es300}) {
            for (const ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Fragment}) {
                const bool vertex = stage == ShaderStage::Vertex;
                // The compiler picks the stage from the extension, .vert or .frag; the _es or _gl
                // suffix keeps the dialects apart.
                const std::filesystem::path file =
                    dir / (std::string(program.name) + (dialect == GlslDialect::Es300 ? "_es" : "_gl") +
                           (vertex ? ".vert" : ".frag"));
                // The temporary stream closes at the end of this statement, so the file is
                // complete before the compiler reads it.
                std::ofstream(file) << WithPreamble(dialect, stage,
                                                    vertex ? program.vertex : program.fragment);
                const std::string command =
                    "glslangValidator " + file.string() + " > " + file.string() + ".log 2>&1";
                EXPECT_EQ(std::system(command.c_str()), 0) << file << ":\n"
                                                           << std::ifstream(file.string() + ".log").rdbuf();
            }
        }
    }
}

}  // namespace
}  // namespace tw
