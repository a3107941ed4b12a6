/*
 * Checks how glyphs and circle masks share one coverage image, how an outline thickens a glyph,
 * and what happens when the image runs out of room. The tests read texels straight from the image
 * and follow the packing from outside, through the image's width and version, the glyph count and
 * the generation. Each test builds its own atlas, so the order of requests inside a test decides
 * what is packed where. A region handed out earlier can be trusted only while the generation stays
 * the same.
 */
#include "platform/text/DefaultFont.h"
#include "platform/text/GlyphAtlas.h"

#include "platform/text/TrueTypeFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tw {
namespace {

// The image is one byte per texel, row after row. Nothing checks the range, so x and y must lie
// inside the atlas.
std::uint8_t Texel(const CoverageAtlas& atlas, int x, int y) {
    return atlas.pixels[static_cast<std::size_t>(y * atlas.width + x)];
}

// Every texel of the region, and every texel of a one-texel ring round it, as a test sees them.
struct RegionCoverage {
    int covered = 0;
    int ringCovered = 0;
};

// Scans one texel beyond the region on all sides: a region at x = 3 with width 4 is read from x =
// 2 to 7, where 2 and 7 belong to the ring. The region must therefore not touch the atlas border,
// or the ring would be read from outside the row.
RegionCoverage Inspect(const CoverageAtlas& atlas, const AtlasRegion& region) {
    RegionCoverage out;
    for (int y = region.y - 1; y <= region.y + region.height; ++y) {
        for (int x = region.x - 1; x <= region.x + region.width; ++x) {
            const bool inside =
                x >= region.x && x < region.x + region.width && y >= region.y && y < region.y + region.height;
            const bool lit = Texel(atlas, x, y) != 0;
            (inside ? out.covered : out.ringCovered) += lit ? 1 : 0;
        }
    }
    return out;
}

class GlyphAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = TrueTypeFont::Open(DEFAULT_FONT_FILE, error);
        // A fatal failure here keeps the test body from running, so the tests use the font without
        // checking it again.
        ASSERT_NE(font, nullptr) << error;
    }
    std::unique_ptr<TrueTypeFont> font;
};

TEST_F(GlyphAtlasTest, TheCornerTexelIsSolidAndTheCircleMasksAreRound) {
    GlyphAtlas atlas;
    const CoverageAtlas& image = atlas.Image();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(Texel(image, x, y), 255) << "a plain fill samples full coverage around (0, 0)";
        }
    }
    for (const int radius : GlyphAtlas::CIRCLE_RADII) {
        const AtlasRegion circle = atlas.Circle(static_cast<float>(radius));
        // A mask is twice its radius wide, which puts the centre at offset radius: for radius 6
        // the texels run from 0 to 11 and texel 6 is read as the centre.
        ASSERT_EQ(circle.width, 2 * radius);
        EXPECT_EQ(Texel(image, circle.x + radius, circle.y + radius), 255) << "the centre";
        EXPECT_EQ(Texel(image, circle.x, circle.y), 0) << "a corner outside the circle";
        EXPECT_GT(Texel(image, circle.x + radius, circle.y), 127) << "the top of the circle touches the edge";
        EXPECT_EQ(Inspect(image, circle).ringCovered, 0) << "padding round the mask";
    }
    // Proportion, not difference, decides: 40 is 1.33 times 30, while a radius of 20 would be 1.5
    // times too small although it is just as far away. Radii beyond either end take the smallest
    // or the largest mask.
    EXPECT_EQ(atlas.Circle(30.0f).width, 2 * 40) << "the mask nearest in proportion";
    EXPECT_EQ(atlas.Circle(1.0f).width, 2 * 6);
    EXPECT_EQ(atlas.Circle(1000.0f).width, 2 * 100);
}

TEST_F(GlyphAtlasTest, GlyphsArePackedOnceWithEmptyPaddingAndTheirOutlinesAreLarger) {
    GlyphAtlas atlas;
    const FontFace& face = *font->Face(42);
    const std::uint64_t version = atlas.Image().version;
    for (const char32_t c : std::u32string(U"0123456789+-LEVELGEMSOOPS!")) {
        const AtlasGlyph glyph = atlas.Glyph(face, c, 0);
        ASSERT_TRUE(glyph.visible) << static_cast<char>(c);
        const RegionCoverage coverage = Inspect(atlas.Image(), glyph.region);
        // More lit texels than one full row of the region holds, so a stray line or a few specks
        // do not pass as a glyph.
        EXPECT_GT(coverage.covered, glyph.region.width) << static_cast<char>(c) << " has ink";
        EXPECT_EQ(coverage.ringCovered, 0) << static_cast<char>(c) << " does not bleed into its neighbours";
        // Glyph offsets grow downwards from the baseline, so a negative top is above it.
        EXPECT_LT(glyph.top, 0) << "its top stands above the baseline";
    }
    EXPECT_GT(atlas.Image().version, version);
    const std::size_t count = atlas.GlyphCount();
    // Taken after all the characters are packed, so that the repeated '7' can be shown to add no
    // glyph and change no texel.
    const std::uint64_t filled = atlas.Image().version;
    const AtlasGlyph again = atlas.Glyph(face, U'7', 0);
    EXPECT_EQ(atlas.GlyphCount(), count) << "a glyph asked for twice is rasterised once";
    EXPECT_EQ(atlas.Image().version, filled);

    EXPECT_FALSE(atlas.Glyph(face, U' ', 0).visible) << "a space has nothing to draw";
    const AtlasGlyph outlined = atlas.Glyph(face, U'7', 3);
    // An outline of 3 adds 4 texels on each side, the fourth for its soft edge. The region grows
    // by 8 and its left and top move out by 4, which keeps the outline centred on the plain glyph.
    EXPECT_EQ(outlined.region.width, again.region.width + 2 * 4);
    EXPECT_EQ(outlined.left, again.left - 4);
    EXPECT_EQ(outlined.top, again.top - 4);
}

TEST(DilateTest, AnOutlineIsARingOfTheGivenWidthRoundTheGlyphWithASoftEdge) {
    // A 3 × 3 dot, thickened by 4 pixels: full up to 4 pixels past its edge, nothing past 5.
    GlyphImage dot;
    dot.width = 3;
    dot.height = 3;
    dot.left = 2;
    dot.top = -10;
    dot.coverage.assign(9, 255);
    const GlyphImage ring = Dilate(dot, 4);
    ASSERT_EQ(ring.width, 3 + 2 * 5);
    EXPECT_EQ(ring.left, 2 - 5);
    EXPECT_EQ(ring.top, -10 - 5);
    auto at = [&](int x, int y) { return ring.coverage[static_cast<std::size_t>(y * ring.width + x)]; };
    // The margin of 5 plus the dot's own middle at 1. The ring is 13 pixels wide, so offsets up to
    // 6 either way stay inside it.
    const int centre = 6;  // the dot's middle pixel
    // Offsets from the centre with the coverage allowed there. Distance counts from the nearest
    // dot pixel: (4, 4) is 3 across and 3 down from the dot's corner at (1, 1), about 4.24 away,
    // where a straight fade from 4 to 5 gives roughly 193. (5, 5) is about 5.66 away and must be
    // empty.
    const struct {
        int dx;
        int dy;
        int low;
        int high;
    } cases[] = {
        {0, 0, 255, 255}, {4, 0, 255, 255}, {0, -5, 255, 255},  // within the ring: 4 px past the edge pixel
        {6, 0, 0, 0},     {0, 6, 0, 0},                         // beyond it
        {4, 4, 150, 230}, {5, 5, 0, 0},     {3, 3, 255, 255},   // the corners round off
    };
    for (const auto& c : cases) {
        const int value = at(centre + c.dx, centre + c.dy);
        EXPECT_GE(value, c.low) << c.dx << ", " << c.dy;
        EXPECT_LE(value, c.high) << c.dx << ", " << c.dy;
        EXPECT_EQ(value, at(centre - c.dx, centre - c.dy)) << "symmetric";
        EXPECT_EQ(value, at(centre + c.dy, centre + c.dx)) << "round";
    }
}

// The game draws a few characters at many sizes (the world texts' sizes, with and without their
// outline): they must share the atlas densely, without overlapping, before it has to grow.
TEST_F(GlyphAtlasTest, GlyphsOfManySizesFillMostOfTheAtlasBeforeItGrowsAndNeverOverlap) {
    GlyphAtlas atlas(512);
    std::vector<AtlasRegion> placed;
    long long area = 0;
    const std::u32string characters = U"+-0123456789x";
    // The cap on rounds ends the loop even if the atlas never grows, and the assertion after it
    // then reports that.
    for (int round = 0; atlas.Image().width == 512 && round < 40; ++round) {
        for (const int size : {16, 23, 32, 45, 64, 90, 128}) {
            const char32_t c = characters[static_cast<std::size_t>(round) % characters.size()];
            // No request repeats an earlier one, since a cached glyph would return the same region
            // and look like an overlap. The 13 characters come round again after 13 rounds, and by
            // then each size is one larger: '+' is asked for at 16 in round 0 and at 17 in round
            // 13. Odd rounds add an outline, from 2 at size 16 to 10 at size 128.
            const AtlasGlyph glyph =
                atlas.Glyph(*font->Face(size + round / 13), c, round % 2 == 0 ? 0 : size / 14 + 1);
            // The glyph that made the atlas grow is left out, because it was placed in the larger
            // image and would spoil the measure of how full the small one was.
            if (atlas.Image().width != 512) {
                break;
            }
            placed.push_back(glyph.region);
            // Counts a one-texel border on each side as used space.
            area += static_cast<long long>(glyph.region.width + 2) * (glyph.region.height + 2);
        }
    }
    ASSERT_GT(atlas.Image().width, 512) << "the test never filled the atlas";
    EXPECT_GT(static_cast<double>(area), 0.6 * 512 * 512) << "the atlas grew while mostly empty";
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const AtlasRegion& a = placed[i];
            const AtlasRegion& b = placed[j];
            // The strict comparison demands the gap: a region at x = 10 with width 5 ends at texel
            // 14, so its neighbour may start at 16 but not at 15.
            const bool apart = a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y ||
                               b.y + b.height < a.y;  // a texel of padding between them at least
            ASSERT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
        }
    }
}

TEST_F(GlyphAtlasTest, AFullAtlasGrowsKeepingItsTexelsThenStartsAgainAtItsLargest) {
    GlyphAtlas atlas(256);
    const FontFace& face = *font->Face(60);
    const AtlasGlyph first = atlas.Glyph(face, U'A', 0);
    // A copy of the glyph's texels, because the image itself changes as the atlas grows.
    std::vector<std::uint8_t> before;
    for (int y = 0; y < first.region.height; ++y) {
        for (int x = 0; x < first.region.width; ++x) {
            before.push_back(Texel(atlas.Image(), first.region.x + x, first.region.y + y));
        }
    }
    const std::uint64_t generation = atlas.Generation();
    for (char32_t c = U'B'; c <= U'Z'; ++c) {
        atlas.Glyph(*font->Face(120), c, 0);
    }
    ASSERT_GT(atlas.Image().width, 256) << "it grew";
    EXPECT_GT(atlas.Generation(), generation) << "a painter learns that earlier coordinates are stale";
    std::size_t i = 0;
    for (int y = 0; y < first.region.height; ++y) {
        for (int x = 0; x < first.region.width; ++x) {
            // Read at the same x and y as before, so growth must keep the glyph's place in texels
            // even though the wider image moves every row to a new index.
            ASSERT_EQ(Texel(atlas.Image(), first.region.x + x, first.region.y + y), before[i++]);
        }
    }
    // At its largest it drops its glyphs and takes new ones: the solid texel stays.
    for (int size = 100; size < 512 && atlas.Image().width < GlyphAtlas::MAX_SIZE; size += 7) {
        for (char32_t c = U'A'; c <= U'Z'; ++c) {
            atlas.Glyph(*font->Face(size), c, 2);
        }
    }
    ASSERT_EQ(atlas.Image().width, GlyphAtlas::MAX_SIZE);
    // Read only once the atlas can grow no further, so the next rise can only mean that it started
    // again.
    const std::uint64_t full = atlas.Generation();
    for (int size = 200; atlas.Generation() == full && size < 512; size += 3) {
        for (char32_t c = U'A'; c <= U'Z'; ++c) {
            // The outline of 4 makes these glyphs differ from those packed above with 2, so every
            // request needs new room.
            atlas.Glyph(*font->Face(size), c, 4);
        }
    }
    EXPECT_GT(atlas.Generation(), full) << "it started again";
    EXPECT_EQ(atlas.Image().width, GlyphAtlas::MAX_SIZE);
    EXPECT_EQ(Texel(atlas.Image(), 0, 0), 255);
    EXPECT_TRUE(atlas.Glyph(face, U'A', 0).visible);
}

}  // namespace
}  // namespace tw
