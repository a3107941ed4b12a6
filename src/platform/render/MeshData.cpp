#include "platform/render/MeshData.h"

#include <algorithm>

namespace tw {

std::uint32_t MeshData::Add(const MeshVertex& vertex) {
    vertices.push_back(vertex);
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void MeshData::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

namespace {

// A channel clamped into [0, 1] (NaN as 0), times 255 and rounded half away from zero, as lround
// does, without its call: every frame packs a colour per drawn part. The remainder below the whole
// part of a float in [0, 255] is exact, so it decides the rounding exactly.
std::uint32_t ChannelByte(float v) {
    const float scaled = (v > 0.0f ? std::min(v, 1.0f) : 0.0f) * 255.0f;
    const auto whole = static_cast<std::uint32_t>(scaled);
    return whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1u : 0u);
}

}  // namespace

std::uint32_t PackRgba(const Rgba& color) {
    return ChannelByte(color.r) | (ChannelByte(color.g) << 8) | (ChannelByte(color.b) << 16) |
           (ChannelByte(color.a) << 24);
}

}  // namespace tw
