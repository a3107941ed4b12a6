#pragma once
// A small software rasteriser for UI draw lists, so tests can look at what the painter made (and a
// developer can dump it to a PNG and see it): colour = vertex rgba × atlas coverage, alpha-blended in
// order, as the renderer draws it.

#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::test {

struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<float> rgb;  // 3 floats a pixel, 0..1, row 0 at the top

    std::array<float, 3> At(int x, int y) const {
        const std::size_t i = 3 * static_cast<std::size_t>(y * width + x);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    /// The pixel as 0xRRGGBB.
    std::uint32_t Hex(int x, int y) const {
        const auto c = At(x, y);
        auto byte = [](float v) {
            return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
    }
};

inline float SampleAtlas(const CoverageAtlas& atlas, float u, float v) {
    // Bilinear, clamped at the edges, as a linear-filtered texture samples.
    const float x = u * static_cast<float>(atlas.width) - 0.5f;
    const float y = v * static_cast<float>(atlas.height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    auto texel = [&](int tx, int ty) {
        tx = std::clamp(tx, 0, atlas.width - 1);
        ty = std::clamp(ty, 0, atlas.height - 1);
        return static_cast<float>(atlas.pixels[static_cast<std::size_t>(ty * atlas.width + tx)]) / 255.0f;
    };
    const float top = texel(x0, y0) * (1.0f - fx) + texel(x0 + 1, y0) * fx;
    const float bottom = texel(x0, y0 + 1) * (1.0f - fx) + texel(x0 + 1, y0 + 1) * fx;
    return top * (1.0f - fy) + bottom * fy;
}

/// Draws the list over a plain background of `background` (0xRRGGBB).
inline RasterImage Rasterise(const UiDrawList& list, const CoverageAtlas& atlas, int width, int height,
                             std::uint32_t background) {
    RasterImage image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<std::size_t>(width * height * 3));
    for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
        image.rgb[i] = static_cast<float>((background >> 16) & 0xFF) / 255.0f;
        image.rgb[i + 1] = static_cast<float>((background >> 8) & 0xFF) / 255.0f;
        image.rgb[i + 2] = static_cast<float>(background & 0xFF) / 255.0f;
    }
    auto channel = [](std::uint32_t rgba, int shift) {
        return static_cast<float>((rgba >> shift) & 0xFF) / 255.0f;
    };
    for (std::size_t t = 0; t + 2 < list.indices.size(); t += 3) {
        const UiVertex& a = list.vertices[list.indices[t]];
        const UiVertex& b = list.vertices[list.indices[t + 1]];
        const UiVertex& c = list.vertices[list.indices[t + 2]];
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-12f) {
            continue;
        }
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // A hair off the pixel's centre, so that no centre lies exactly on an edge that two
                // triangles share and none is drawn twice.
                const float px = static_cast<float>(x) + 0.50013f;
                const float py = static_cast<float>(y) + 0.50071f;
                const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float wc = 1.0f - wa - wb;
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) {
                    continue;
                }
                const float u = wa * a.u + wb * b.u + wc * c.u;
                const float v = wa * a.v + wb * b.v + wc * c.v;
                const float alpha = channel(a.rgba, 24) * SampleAtlas(atlas, u, v);
                float* out = &image.rgb[3 * static_cast<std::size_t>(y * width + x)];
                for (int k = 0; k < 3; ++k) {
                    out[k] = out[k] * (1.0f - alpha) + channel(a.rgba, 8 * k) * alpha;
                }
            }
        }
    }
    return image;
}

/// Writes the image as a PNG; false when it cannot.
bool WritePng(const RasterImage& image, const std::string& path);

}  // namespace tw::test
