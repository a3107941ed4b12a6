#pragma once
// What the screen UI and the world texts hand to the renderer: coloured triangles over one coverage atlas.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>
namespace tw {
class TextLabel3D;
/// One corner of a UI triangle. `rgba` is straight-alpha RGBA8 with r in the lowest byte; the drawn
/// colour is rgba × (1, 1, 1, coverage of the atlas at uv).
struct UiVertex { float x, y; float u, v; std::uint32_t rgba; };
/// Triangles in painter's order: later ones are drawn over earlier ones.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    void Clear() { vertices.clear(); indices.clear(); }
};
/// The one-channel coverage image that every UI triangle samples; row 0 is the top. The texel at
/// (0, 0) is fully covered, so uv (0.5 / width, 0.5 / height) is a plain fill. `version` grows
/// whenever the pixels change.
struct CoverageAtlas { int width = 0; int height = 0; std::vector<std::uint8_t> pixels; std::uint64_t version = 0; };
/// Paints the screen UI and the world texts afresh every frame.
class UiPainter {
public:
    virtual ~UiPainter() = default;
    virtual const CoverageAtlas& Atlas() const = 0;
    /// Every active canvas of the current engine's scenes, in framebuffer pixels from the top-left
    /// corner (y down), for a framebuffer of that size.
    virtual void PaintScreen(UiDrawList& out, int framebufferWidth, int framebufferHeight) = 0;
    /// One world text in its object's local frame: metres, x right, y up, the text readable from +z
    /// looking toward −z... i.e. seen by a camera behind it on the −z side looking along +z.
    virtual void PaintWorldText(UiDrawList& out, const TextLabel3D& label) = 0;
};
/// The painter that draws with the given font file (a TrueType font).
std::unique_ptr<UiPainter> MakeUiPainter(const std::filesystem::path& fontFile);
}  // namespace tw
