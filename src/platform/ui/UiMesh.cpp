/*
 * Turns rectangles, rounded cards and ellipses into vertices and triangle indices appended to a
 * UiDrawList. The shapes place their corners through Vertex, which applies the current turn,
 * converts atlas texels to uv and returns the index the triangles use. Call order is painting
 * order, and a turn holds until ClearTurn or the next SetTurn.
 */
#include "platform/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

std::uint32_t Channel(float value) {
    // Clamping first keeps the result within 8 bits, so a value over 1 cannot spill into the
    // neighbouring channel; 0.5 gives 127.5, which lround makes 128.
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Opaque red (1, 0, 0, 1) packs to 0xFF0000FF.
std::uint32_t PackColor(const Rgba& color) {
    return Channel(color.r) | (Channel(color.g) << 8) | (Channel(color.b) << 16) | (Channel(color.a) << 24);
}

void UiMesh::SetTurn(float radians, const Vec2& pivot) {
    _turned = true;
    _cos = std::cos(radians);
    _sin = std::sin(radians);
    _pivot = pivot;
}

std::uint32_t UiMesh::Vertex(float x, float y, float texelX, float texelY, std::uint32_t rgba) {
    if (_turned) {
        // Counter-clockwise on a screen whose y runs down.
        const float dx = x - _pivot.x;
        const float dy = y - _pivot.y;
        // With a quarter turn (cos 0, sin 1) a corner 10 to the right of the pivot lands 10 above
        // it, at a smaller y.
        x = _pivot.x + dx * _cos + dy * _sin;
        y = _pivot.y - dx * _sin + dy * _cos;
    }
    _out.vertices.push_back(UiVertex{x, y, _atlas.U(texelX), _atlas.V(texelY), rgba});
    // The index counts from the start of the whole list, so a shape can follow whatever the list
    // already holds.
    return static_cast<std::uint32_t>(_out.vertices.size() - 1);
}

void UiMesh::Quad(float x0, float y0, float x1, float y1, const AtlasRegion& region, std::uint32_t rgba) {
    const auto tx0 = static_cast<float>(region.x);
    const auto ty0 = static_cast<float>(region.y);
    const auto tx1 = static_cast<float>(region.x + region.width);
    const auto ty1 = static_cast<float>(region.y + region.height);
    const std::uint32_t a = Vertex(x0, y0, tx0, ty0, rgba);
    const std::uint32_t b = Vertex(x1, y0, tx1, ty0, rgba);
    const std::uint32_t c = Vertex(x1, y1, tx1, ty1, rgba);
    const std::uint32_t d = Vertex(x0, y1, tx0, ty1, rgba);
    _out.indices.insert(_out.indices.end(), {a, b, c, a, c, d});
}

void UiMesh::Fill(float x0, float y0, float x1, float y1, std::uint32_t rgba) {
    // Every corner samples the solid block's middle, so filtering sees full coverage only.
    const AtlasRegion solid = _atlas.Solid();
    const float cx = static_cast<float>(solid.x) + 0.5f;
    const float cy = static_cast<float>(solid.y) + 0.5f;
    const std::uint32_t a = Vertex(x0, y0, cx, cy, rgba);
    const std::uint32_t b = Vertex(x1, y0, cx, cy, rgba);
    const std::uint32_t c = Vertex(x1, y1, cx, cy, rgba);
    const std::uint32_t d = Vertex(x0, y1, cx, cy, rgba);
    _out.indices.insert(_out.indices.end(), {a, b, c, a, c, d});
}

void UiMesh::RoundedRect(float x0, float y0, float x1, float y1, float radius, std::uint32_t rgba) {
    // A 100 × 40 card asking for radius 30 gets 20: the corners meet without overlapping and the
    // middle row has no height.
    radius = std::clamp(radius, 0.0f, std::min(x1 - x0, y1 - y0) * 0.5f);
    if (radius < 0.5f) {
        Fill(x0, y0, x1, y1, rgba);
        return;
    }
    const AtlasRegion mask = _atlas.Circle(radius);
    const float half = static_cast<float>(mask.width) * 0.5f;
    const float xs[4] = {x0, x0 + radius, x1 - radius, x1};
    const float ys[4] = {y0, y0 + radius, y1 - radius, y1};
    // The two middle entries are equal, so the quads between the corners sample a single column of
    // the mask, however long the card is.
    const float us[4] = {static_cast<float>(mask.x), static_cast<float>(mask.x) + half,
                         static_cast<float>(mask.x) + half, static_cast<float>(mask.x + mask.width)};
    const float vs[4] = {static_cast<float>(mask.y), static_cast<float>(mask.y) + half,
                         static_cast<float>(mask.y) + half, static_cast<float>(mask.y + mask.height)};
    // The nine quads share sixteen vertices, so neighbours meet exactly, turned or not.
    std::uint32_t grid[4][4];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            grid[row][column] = Vertex(xs[column], ys[row], us[column], vs[row], rgba);
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const std::uint32_t a = grid[row][column];
            const std::uint32_t b = grid[row][column + 1];
            const std::uint32_t c = grid[row + 1][column + 1];
            const std::uint32_t d = grid[row + 1][column];
            _out.indices.insert(_out.indices.end(), {a, b, c, a, c, d});
        }
    }
}

// The mask is made for the shorter side and stretched along the longer: 80 × 40 takes a circle of
// radius 20, drawn twice as wide as high.
void UiMesh::Ellipse(float x0, float y0, float x1, float y1, std::uint32_t rgba) {
    Quad(x0, y0, x1, y1, _atlas.Circle(std::min(x1 - x0, y1 - y0) * 0.5f), rgba);
}

}  // namespace tw
