#pragma once
// The engine's debug drawing: coloured lines, wire boxes and texts that game-side tools fill every
// frame and the renderer draws over the picture in one extra pass.

#include "platform/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

/// A line segment in world space.
struct DebugLine {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    std::uint32_t rgba = 0;
};

/// A text drawn flat on the screen: at a pixel position, or at the point where a world position
/// shows on the screen.
struct DebugText {
    std::string text;
    Vec3 anchor{0.0f};  // pixels from the top-left corner (z unused), or a world position
    bool inWorld = false;
    float pixelHeight = 14.0f;  // the height of a capital letter
    std::uint32_t rgba = 0;
};

/// A filled rectangle on the screen, in pixels from the top-left corner: the backing of a text.
struct DebugRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    std::uint32_t rgba = 0;
};

/// A CPU list of what to draw this frame. Everything added stays until Clear(); an empty list
/// costs the renderer nothing.
class DebugDraw {
public:
    /// RGBA8 with r in the lowest byte, from 0..1 components.
    static std::uint32_t Pack(const Rgba& color);

    void Line(const Vec3& from, const Vec3& to, const Rgba& color);
    /// The twelve edges of the axis-aligned box of `halfSize` around `center`.
    void WireBox(const Vec3& center, const Vec3& halfSize, const Rgba& color);
    /// A flat cross on the ground plane through `center`, `size` metres across.
    void Cross(const Vec3& center, float size, const Rgba& color);
    void WorldText(const Vec3& position, std::string text, const Rgba& color, float pixelHeight = 14.0f);
    void ScreenText(const Vec2& topLeft, std::string text, const Rgba& color, float pixelHeight = 14.0f);
    void ScreenRect(const Vec2& min, const Vec2& max, const Rgba& color);

    void Clear();
    bool Empty() const { return _lines.empty() && _texts.empty() && _rects.empty(); }

    const std::vector<DebugLine>& Lines() const { return _lines; }
    const std::vector<DebugText>& Texts() const { return _texts; }
    const std::vector<DebugRect>& Rects() const { return _rects; }

private:
    std::vector<DebugLine> _lines;
    std::vector<DebugText> _texts;
    std::vector<DebugRect> _rects;
};

}  // namespace tw
