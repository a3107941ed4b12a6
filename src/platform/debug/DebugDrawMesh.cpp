#include "platform/debug/DebugDrawMesh.h"

#include "platform/debug/DebugDraw.h"
#include "platform/debug/StrokeFont.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tw {
namespace {

constexpr float NEAR_W = 1e-3f;  // clip-space w below which a point counts as behind the camera
constexpr std::uint32_t OUTLINE_RGBA = 0xC0000000u;

/// Emits triangles in pixels (y down) as device coordinates.
class PixelTriangles {
public:
    PixelTriangles(int width, int height, std::vector<DebugVertex>& out)
        : _w(static_cast<float>(width)), _h(static_cast<float>(height)), _out(out) {}

    void Quad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, std::uint32_t rgba) {
        Corner(a, rgba);
        Corner(b, rgba);
        Corner(c, rgba);
        Corner(a, rgba);
        Corner(c, rgba);
        Corner(d, rgba);
    }

    void Rect(const Vec2& min, const Vec2& max, std::uint32_t rgba) {
        Quad(min, Vec2(max.x, min.y), max, Vec2(min.x, max.y), rgba);
    }

    /// A segment as a quad `thickness` pixels wide, its ends extended by half that so joints close.
    void Segment(const Vec2& from, const Vec2& to, float thickness, std::uint32_t rgba) {
        Vec2 along = to - from;
        const float length = std::sqrt(along.x * along.x + along.y * along.y);
        along = length > 1e-6f ? along / length : Vec2(1.0f, 0.0f);
        const Vec2 half = along * (thickness * 0.5f);
        const Vec2 side(-half.y, half.x);
        const Vec2 a = from - half;
        const Vec2 b = to + half;
        Quad(a + side, b + side, b - side, a - side, rgba);
    }

    /// A clip-space point on the picture, in pixels.
    Vec2 ToPixels(const Vec4& clip) const {
        const float x = clip.x / clip.w;
        const float y = clip.y / clip.w;
        return Vec2((x * 0.5f + 0.5f) * _w, (0.5f - y * 0.5f) * _h);
    }

private:
    void Corner(const Vec2& p, std::uint32_t rgba) {
        _out.push_back(DebugVertex{p.x / _w * 2.0f - 1.0f, 1.0f - p.y / _h * 2.0f, rgba});
    }

    float _w;
    float _h;
    std::vector<DebugVertex>& _out;
};

/// The part of a clip-space segment in front of the camera, or nothing.
std::optional<std::pair<Vec4, Vec4>> InFront(Vec4 a, Vec4 b) {
    if (a.w < NEAR_W && b.w < NEAR_W) {
        return std::nullopt;
    }
    if (a.w < NEAR_W || b.w < NEAR_W) {
        const float t = (NEAR_W - a.w) / (b.w - a.w);
        const Vec4 cut = a + (b - a) * t;
        (a.w < NEAR_W ? a : b) = cut;
    }
    return std::make_pair(a, b);
}

void AddText(PixelTriangles& triangles, const DebugText& text, const Vec2& topLeft) {
    const float thickness = std::max(1.3f, text.pixelHeight / 9.0f);
    const StrokeFont& font = StrokeFont::Get();
    // The dark outline first, then the letters over it: readable on the road and on the sky alike.
    font.Strokes(text.text, topLeft, text.pixelHeight, [&](const Vec2& a, const Vec2& b) {
        triangles.Segment(a, b, thickness + 2.0f, OUTLINE_RGBA);
    });
    font.Strokes(text.text, topLeft, text.pixelHeight,
                 [&](const Vec2& a, const Vec2& b) { triangles.Segment(a, b, thickness, text.rgba); });
}

}  // namespace

void BuildDebugTriangles(const DebugDraw& draw, const Mat4& viewProjection, int width, int height,
                         std::vector<DebugVertex>& out, DebugLineWidths widths) {
    out.clear();
    if (draw.Empty() || width <= 0 || height <= 0) {
        return;
    }
    PixelTriangles triangles(width, height, out);
    for (const DebugRect& rect : draw.Rects()) {
        triangles.Rect(rect.min, rect.max, rect.rgba);
    }
    for (const DebugLine& line : draw.Lines()) {
        const auto visible =
            InFront(viewProjection * Vec4(line.from, 1.0f), viewProjection * Vec4(line.to, 1.0f));
        if (visible) {
            triangles.Segment(triangles.ToPixels(visible->first), triangles.ToPixels(visible->second),
                              widths.world, line.rgba);
        }
    }
    for (const DebugText& text : draw.Texts()) {
        Vec2 topLeft(text.anchor.x, text.anchor.y);
        if (text.inWorld) {
            const Vec4 clip = viewProjection * Vec4(text.anchor, 1.0f);
            if (clip.w < NEAR_W) {
                continue;
            }
            // A world text is centred on its point.
            const Vec2 size = StrokeFont::Get().Measure(text.text, text.pixelHeight);
            topLeft = triangles.ToPixels(clip) - Vec2(size.x * 0.5f, text.pixelHeight * 0.5f);
        }
        AddText(triangles, text, topLeft);
    }
}

}  // namespace tw
