#pragma once
// The OpenGL backend: draws built frames with instanced batches into a 4× multisampled target.

#include "platform/gl/ShaderSources.h"
#include "platform/render/RenderBackend.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class DebugDraw;
class GlDebugPass;

/// Draws with the GL context current on this thread (a window's). It is the one place of the game
/// with GL calls: everything it uses exists in GL 3.3 core and in GL ES 3.00 alike.
class GlRenderer final : public RenderBackend {
public:
    /// `drawableSize` says how large the window's framebuffer is now.
    GlRenderer(GlslDialect dialect, std::function<void(int&, int&)> drawableSize);
    ~GlRenderer() override;

    /// Whether every shader compiled and linked; if not, Error() says why.
    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }

    void FramebufferSize(int& width, int& height) const override;
    void Draw(const RenderFrame& frame, const MeshLibrary& meshes, const UiDrawList& screenUi,
              const CoverageAtlas& atlas) override;

    /// The last drawn frame's pixels, RGBA8, top row first.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;
    /// Saves the last drawn frame as a PNG; false with a message on failure.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;
    /// The debug drawing to draw over every frame from now on (null: none).
    void SetDebugDraw(const DebugDraw* draw) { _debugDraw = draw; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::unique_ptr<GlDebugPass> _debugPass;
    const DebugDraw* _debugDraw = nullptr;
    std::function<void(int&, int&)> _drawableSize;
    std::string _error;
};

}  // namespace tw
