/*
 * Collects lines, texts and rectangles in three lists, with colours packed to 32 bits as they are
 * added. Boxes and crosses are broken down into plain lines at once, so a reader of the lists
 * meets only three kinds of entry. Entries pile up until Clear.
 */
#include "platform/debug/DebugDraw.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

std::uint32_t Channel(float value, int shift) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(std::lround(clamped * 255.0f)) << shift;
}

}  // namespace

std::uint32_t DebugDraw::Pack(const Rgba& color) {
    return Channel(color.r, 0) | Channel(color.g, 8) | Channel(color.b, 16) | Channel(color.a, 24);
}

void DebugDraw::Line(const Vec3& from, const Vec3& to, const Rgba& color) {
    _lines.push_back(DebugLine{from, to, Pack(color)});
}

void DebugDraw::WireBox(const Vec3& center, const Vec3& halfSize, const Rgba& color) {
    const std::uint32_t rgba = Pack(color);
    // Bits 0, 1 and 2 of the index pick the positive side in x, y and z: corner 5 is +x, -y, +z.
    auto corner = [&](int i) {
        return center + Vec3((i & 1) ? halfSize.x : -halfSize.x, (i & 2) ? halfSize.y : -halfSize.y,
                             (i & 4) ? halfSize.z : -halfSize.z);
    };
    // Corners i and j share an edge when their indices differ in exactly one bit.
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Starting only from the end whose bit is clear adds each edge once: 12 instead of 24.
            if ((i & bit) == 0) {
                _lines.push_back(DebugLine{corner(i), corner(i | bit), rgba});
            }
        }
    }
}

void DebugDraw::Cross(const Vec3& center, float size, const Rgba& color) {
    const float h = size * 0.5f;
    Line(center + Vec3(-h, 0.0f, 0.0f), center + Vec3(h, 0.0f, 0.0f), color);
    Line(center + Vec3(0.0f, 0.0f, -h), center + Vec3(0.0f, 0.0f, h), color);
}

void DebugDraw::WorldText(const Vec3& position, std::string text, const Rgba& color, float pixelHeight) {
    _texts.push_back(DebugText{std::move(text), position, true, pixelHeight, Pack(color)});
}

void DebugDraw::ScreenText(const Vec2& topLeft, std::string text, const Rgba& color, float pixelHeight) {
    _texts.push_back(DebugText{std::move(text), Vec3(topLeft, 0.0f), false, pixelHeight, Pack(color)});
}

void DebugDraw::ScreenRect(const Vec2& min, const Vec2& max, const Rgba& color) {
    _rects.push_back(DebugRect{min, max, Pack(color)});
}

void DebugDraw::Clear() {
    // Clearing a vector keeps its capacity, so refilling the lists need not allocate again.
    _lines.clear();
    _texts.clear();
    _rects.clear();
}

}  // namespace tw
