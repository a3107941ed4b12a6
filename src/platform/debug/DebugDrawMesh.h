#pragma once
// Turns the debug drawing's list into screen triangles: every line becomes a quad a few pixels wide,
// so lines and texts look the same on every GL implementation (wide GL lines are not portable).

#include "platform/math/Math.h"

#include <cstdint>
#include <vector>

namespace tw {

class DebugDraw;

/// One corner of a debug triangle, in normalised device coordinates.
struct DebugVertex {
    float x, y;
    std::uint32_t rgba;
};

/// How wide the drawn lines are, in pixels.
struct DebugLineWidths {
    float world = 2.0f;
};

/// Fills `out` with the triangles of `draw` for a `width` × `height` pixel picture seen through
/// `viewProjection`: rectangles first, then world lines, then texts (each over a dark outline).
/// Parts of lines behind the camera are cut off; world texts behind it are left out.
void BuildDebugTriangles(const DebugDraw& draw, const Mat4& viewProjection, int width, int height,
                         std::vector<DebugVertex>& out, DebugLineWidths widths = {});

}  // namespace tw
