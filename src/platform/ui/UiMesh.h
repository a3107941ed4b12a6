#pragma once
// Writing quads into a UI draw list: plain and textured rectangles, circles and round-cornered cards,
// optionally turned about their centre.

#include "platform/math/Math.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/UiDrawList.h"

#include <cstdint>

namespace tw {

/// Straight-alpha RGBA8, r in the lowest byte.
std::uint32_t PackColor(const Rgba& color);

/// Appends quads to a draw list, with texture coordinates from the atlas. Positions are in the list's
/// own units. A turn set with SetTurn (radians, counter-clockwise as a viewer of a y-down screen sees
/// it) swings every later corner about its pivot.
class UiMesh {
public:
    UiMesh(UiDrawList& out, const GlyphAtlas& atlas) : _out(out), _atlas(atlas) {}

    void SetTurn(float radians, const Vec2& pivot);
    void ClearTurn() { _turned = false; }

    /// An axis-aligned quad from (x0, y0) to (x1, y1) showing the atlas region's texels.
    void Quad(float x0, float y0, float x1, float y1, const AtlasRegion& region, std::uint32_t rgba);
    /// A plain fill.
    void Fill(float x0, float y0, float x1, float y1, std::uint32_t rgba);
    /// A rectangle with round corners of `radius` (clamped to half the shorter side), nine quads over
    /// a circle mask: its corners from the mask's quarters, its sides from the mask's middle lines.
    void RoundedRect(float x0, float y0, float x1, float y1, float radius, std::uint32_t rgba);
    /// The ellipse inscribed in the rectangle.
    void Ellipse(float x0, float y0, float x1, float y1, std::uint32_t rgba);

private:
    std::uint32_t Vertex(float x, float y, float texelX, float texelY, std::uint32_t rgba);

    UiDrawList& _out;
    const GlyphAtlas& _atlas;
    bool _turned = false;
    float _cos = 1.0f;
    float _sin = 0.0f;
    Vec2 _pivot{0.0f, 0.0f};
};

}  // namespace tw
