#include "platform/render/MeshData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw {
namespace {

// The rounding every drawn colour had: clamped, times 255, rounded half away from zero.
std::uint32_t RoundedByte(float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t PackedRed(float v) {
    return PackRgba(Rgba{v, 0.0f, 0.0f, 0.0f}) & 0xFFu;
}

// Packing rounds as lround did where it can go wrong: at every float within a few hundred steps of
// each byte's half-way point (the one at or just below a half is where adding 0.5 would round up).
TEST(PackRgbaTest, RoundsEveryChannelLikeLroundAroundEachHalfWay) {
    constexpr int STEPS = 300;
    for (int byte = 0; byte < 256; ++byte) {
        const float half = (static_cast<float>(byte) + 0.5f) / 255.0f;
        float below = half;
        float above = half;
        for (int step = 0; step < STEPS; ++step) {
            below = std::nextafter(below, 0.0f);
            above = std::nextafter(above, 2.0f);
            for (const float v : {below, above}) {
                ASSERT_EQ(PackedRed(v), RoundedByte(v)) << byte << " at " << v;
            }
        }
        ASSERT_EQ(PackedRed(half), RoundedByte(half)) << byte;
    }
}

TEST(PackRgbaTest, ClampsOutOfRangeChannelsAndKeepsTheByteOrder) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float v;
        std::uint32_t byte;
    } cases[] = {
        {-inf, 0},
        {-1.0f, 0},
        {-0.0f, 0},
        {0.0f, 0},
        {std::numeric_limits<float>::denorm_min(), 0},
        {0.49999997f / 255.0f, 0},
        {0.5f / 255.0f, 1},
        {1.0f, 255},
        {1.5f, 255},
        {inf, 255},
        {std::nanf(""), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PackedRed(c.v), c.byte) << c.v;
    }
    // Every channel rounds alike, red in the lowest byte.
    EXPECT_EQ(PackRgba(Rgba{1.0f, 0.5f, 0.2f, 0.0f}), 0x003380FFu);
    for (float v = 0.0f; v <= 1.0f; v += 1.0f / 4096.0f) {
        const std::uint32_t b = RoundedByte(v);
        ASSERT_EQ(PackRgba(Rgba{v, v, v, v}), b | b << 8 | b << 16 | b << 24) << v;
    }
}

}  // namespace
}  // namespace tw
