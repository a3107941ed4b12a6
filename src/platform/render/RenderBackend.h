#pragma once
// What draws a built frame: the GL renderer in a window, nothing at all in tests and benchmarks.

namespace tw {

class MeshLibrary;
struct CoverageAtlas;
struct RenderFrame;
struct UiDrawList;

/// Receives each built frame once; the screen UI comes with it, in framebuffer pixels.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// The size of the picture to build the next frame for, in pixels.
    virtual void FramebufferSize(int& width, int& height) const = 0;
    virtual void Draw(const RenderFrame& frame, const MeshLibrary& meshes, const UiDrawList& screenUi,
                      const CoverageAtlas& atlas) = 0;
};

/// A backend that draws nothing, for runs and tests without a GPU: it counts what it was given.
class NullRenderBackend final : public RenderBackend {
public:
    NullRenderBackend(int width = 540, int height = 960) : _width(width), _height(height) {}
    void FramebufferSize(int& width, int& height) const override {
        width = _width;
        height = _height;
    }
    void Draw(const RenderFrame& /*frame*/, const MeshLibrary& /*meshes*/, const UiDrawList& /*screenUi*/,
              const CoverageAtlas& /*atlas*/) override {
        ++_framesDrawn;
    }
    int FramesDrawn() const { return _framesDrawn; }

private:
    int _width;
    int _height;
    int _framesDrawn = 0;
};

}  // namespace tw
