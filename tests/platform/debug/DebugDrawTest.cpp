/*
 * Checks how recorded debug shapes become screen triangles. Each test fills a DebugDraw, then
 * either reads its line list directly or passes it through Build, which projects it with one fixed
 * camera and returns the vertices. Positions come back in clip space, from -1 to +1 with +y up, so
 * the tests convert between that and pixels on a 200 by 100 screen.
 */
#include "platform/debug/DebugDraw.h"
#include "platform/debug/DebugDrawMesh.h"
#include "platform/debug/StrokeFont.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace tw {
namespace {

constexpr int W = 200;
constexpr int H = 100;
constexpr Rgba RED{1.0f, 0.0f, 0.0f, 1.0f};

/// A camera at the origin looking along +z.
Mat4 LookingAlongZ() {
    // The aspect ratio 2.0 is W / H, so a change to either size has to be matched here.
    return glm::perspective(glm::radians(60.0f), 2.0f, 0.1f, 100.0f) *
           glm::lookAt(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f, 1.0f, 0.0f));
}

std::vector<DebugVertex> Build(const DebugDraw& draw) {
    std::vector<DebugVertex> out{{9.0f, 9.0f, 0}};  // left-overs of an earlier frame are dropped
    BuildDebugTriangles(draw, LookingAlongZ(), W, H, out);
    return out;
}

TEST(DebugDrawTest, AWireBoxHasTwelveEdgesOfTheBoxAndPacksItsColour) {
    DebugDraw draw;
    draw.WireBox(Vec3(1.0f, 2.0f, 3.0f), Vec3(0.5f, 1.0f, 2.0f), Rgba{1.0f, 0.5f, 0.0f, 1.0f});
    ASSERT_EQ(draw.Lines().size(), 12u);
    for (const DebugLine& line : draw.Lines()) {
        // Packed with alpha in the top byte and red in the lowest: FF, 00, 80, FF. Green 0.5 gives
        // 127.5, which rounds up to 0x80.
        EXPECT_EQ(line.rgba, 0xFF0080FFu);
        const Vec3 d = glm::abs(line.to - line.from);
        // Each edge runs along exactly one axis, the box's full size on it.
        const int axes = (d.x > 0.0f) + (d.y > 0.0f) + (d.z > 0.0f);
        EXPECT_EQ(axes, 1);
        // The second argument of WireBox is a half size, so 0.5, 1 and 2 give edges of 1, 2 and 4.
        // These numbers are exact in floating point, which allows comparing with ==.
        EXPECT_TRUE(d.x == 1.0f || d.y == 2.0f || d.z == 4.0f);
    }
    draw.Clear();
    EXPECT_TRUE(draw.Empty());
}

TEST(DebugDrawTest, TrianglesCoverWhatIsInFrontOfTheCameraAndNothingBehindIt) {
    const struct {
        const char* name;
        Vec3 from;
        Vec3 to;
        bool drawn;
    } cases[] = {
        {"in front", Vec3(-1.0f, 0.0f, 5.0f), Vec3(1.0f, 0.0f, 5.0f), true},
        {"behind", Vec3(-1.0f, 0.0f, -5.0f), Vec3(1.0f, 0.0f, -5.0f), false},
        {"through the camera's plane", Vec3(0.5f, 0.0f, -5.0f), Vec3(0.5f, 0.0f, 5.0f), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DebugDraw draw;
        draw.Line(c.from, c.to, RED);
        const std::vector<DebugVertex> out = Build(draw);
        // A line that is drawn becomes a quad of two triangles, hence six vertices. The third case
        // must be cut at the camera before the perspective divide, or its far end would be
        // mirrored or not finite.
        EXPECT_EQ(out.size(), c.drawn ? 6u : 0u);
        for (const DebugVertex& v : out) {
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
            EXPECT_EQ(v.rgba, DebugDraw::Pack(RED));
        }
    }
}

TEST(DebugDrawTest, ScreenShapesArePlacedInPixelsFromTheTopLeftCorner) {
    DebugDraw draw;
    draw.ScreenRect(Vec2(0.0f), Vec2(W / 2.0f, H / 2.0f), RED);
    const std::vector<DebugVertex> rect = Build(draw);
    ASSERT_EQ(rect.size(), 6u);
    for (const DebugVertex& v : rect) {
        EXPECT_TRUE(v.x == -1.0f || v.x == 0.0f);
        EXPECT_TRUE(v.y == 1.0f || v.y == 0.0f) << "the top of the screen is +1";
    }

    // Placed after the rectangle checks so that those still run without the font; the world text
    // check below is skipped as well.
    if (!StrokeFont::Get().Ok()) {
        GTEST_SKIP() << "the stroke font is not installed";
    }
    DebugDraw text;
    text.ScreenText(Vec2(10.0f, 10.0f), "F5", RED, 20.0f);
    const std::vector<DebugVertex> strokes = Build(text);
    ASSERT_FALSE(strokes.empty());
    for (const DebugVertex& v : strokes) {
        const float px = (v.x + 1.0f) * 0.5f * W;
        const float py = (1.0f - v.y) * 0.5f * H;
        // Within the text's box, give or take the outline's width.
        EXPECT_GT(px, 6.0f);
        EXPECT_LT(px, 10.0f + StrokeFont::Get().Measure("F5", 20.0f).x + 4.0f);
        EXPECT_GT(py, 6.0f);
        // 34 is the top at 10, plus the text size of 20, plus the same margin of 4 as on the
        // right.
        EXPECT_LT(py, 34.0f);
    }

    DebugDraw behind;
    behind.WorldText(Vec3(0.0f, 0.0f, -3.0f), "hidden", RED);
    EXPECT_TRUE(Build(behind).empty()) << "a world text behind the camera is left out";
}

}  // namespace
}  // namespace tw
