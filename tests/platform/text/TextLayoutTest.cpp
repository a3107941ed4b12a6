/*
 * Lays out short strings with the default font and compares the placed glyphs, line ends and block
 * sizes with expected values. The layout tests parse the text into coloured characters, lay these
 * out with one face and read the resulting block, most of them through the fixture's helpers.
 * Expected widths are measured with the same face, so the tests hold the layout's rules and not
 * the font's exact metrics. The last test needs no font and checks the UTF-8 decoding by itself.
 */
#include "platform/text/DefaultFont.h"
#include "platform/text/TextLayout.h"

#include "platform/text/TrueTypeFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tw {
namespace {

const Rgba WHITE{1.0f, 1.0f, 1.0f, 1.0f};

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = TrueTypeFont::Open(DEFAULT_FONT_FILE, error);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // null face.
        ASSERT_NE(font, nullptr) << error;
        face = font->Face(40);
        ASSERT_NE(face, nullptr);
    }

    // A width of zero sets no limit: the text then breaks only at its own line breaks, which is
    // how Width measures a string.
    TextBlock Lay(const std::string& text, float width = 0.0f,
                  TextAlignment alignment = TextAlignment::Left) {
        return LayoutText(ParseColorTags(text, WHITE), *face, TextLayoutOptions{width, alignment});
    }

    // The characters of each line, as laid out.
    std::vector<std::u32string> Lines(const TextBlock& block) {
        // Each entry of lineGlyphEnds is the index one past a line's last glyph, and glyph runs on
        // from line to line. "LEVEL 1\n\nTap" gives the ends 7, 7 and 10: the repeated 7 makes the
        // empty line in the middle.
        std::vector<std::u32string> lines;
        std::size_t glyph = 0;
        for (const std::size_t end : block.lineGlyphEnds) {
            std::u32string line;
            for (; glyph < end; ++glyph) {
                line += block.glyphs[glyph].character;
            }
            lines.push_back(line);
        }
        return lines;
    }

    float Width(const std::string& text) { return Lay(text).width; }

    std::unique_ptr<TrueTypeFont> font;
    FontFace* face = nullptr;
};

TEST_F(TextLayoutTest, LinesBreakAtLineBreaksAndBeforeTheWordThatWouldCrossTheWidth) {
    // The limits of the wrapping cases come from measured words plus a little slack, so rounding
    // can't push out a word that should fit. Half a unit over "xx xx" has room for two words but
    // not a third, so five words make lines of two, two and one.
    const float pair = Width("xx xx");
    struct Case {
        const char* what;
        std::string text;
        float width;
        std::vector<std::u32string> lines;
        bool brokeWords;
    };
    const Case cases[] = {
        {"one line", "Tap the button", 0.0f, {U"Tap the button"}, false},
        {"line breaks, an empty line kept", "LEVEL 1\n\nTap", 0.0f, {U"LEVEL 1", U"", U"Tap"}, false},
        {"words fill a line up to the width",
         "xx xx xx xx xx",
         pair + 0.5f,
         {U"xx xx", U"xx xx", U"xx"},
         false},
        {"a wrap drops the spaces at the break",
         "xx   xx xx",
         Width("xx") + 1.0f,
         {U"xx", U"xx", U"xx"},
         false},
        {"a word wider than the box is split",
         "WWWWWWWW",
         Width("WWW") + 1.0f,
         {U"WWW", U"WWW", U"WW"},
         true},
        {"tabs are spaces, returns go", "a\tb\r\nc", 0.0f, {U"a b", U"c"}, false},
        {"a trailing line break makes an empty last line", "a\n", 0.0f, {U"a", U""}, false},
    };
    for (const Case& test : cases) {
        const TextBlock block = Lay(test.text, test.width);
        EXPECT_EQ(Lines(block), test.lines) << test.what;
        EXPECT_EQ(block.brokeWords, test.brokeWords) << test.what;
        // A zero width means no limit, so there is nothing to hold the block's width against.
        if (test.width > 0.0f) {
            EXPECT_LE(block.width, test.width) << test.what;
        }
        // The first line counts as ascent plus descent, and each further one adds a line skip.
        // Empty lines count too: "a\n" is two lines, so one skip is added.
        const auto lines = static_cast<float>(test.lines.size());
        EXPECT_FLOAT_EQ(block.height, (lines - 1.0f) * static_cast<float>(face->LineSkip()) +
                                          static_cast<float>(face->Ascent() + face->Descent()))
            << test.what;
    }
}

TEST_F(TextLayoutTest, LinesAlignInTheirBoxAndBaselinesStepByTheLineSkip) {
    const float box = 600.0f;
    const std::string text = "OOPS!\nTry again!";
    const float first = Width("OOPS!");
    const float second = Width("Try again!");
    const struct {
        TextAlignment alignment;
        float firstStart;
        float secondStart;
    } cases[] = {
        {TextAlignment::Left, 0.0f, 0.0f},
        {TextAlignment::Center, (box - first) * 0.5f, (box - second) * 0.5f},
        {TextAlignment::Right, box - first, box - second},
    };
    for (const auto& test : cases) {
        const TextBlock block = Lay(text, box, test.alignment);
        ASSERT_EQ(block.lineGlyphEnds.size(), 2u);
        EXPECT_FLOAT_EQ(block.glyphs.front().penX, test.firstStart);
        // One line's end is the next line's first glyph. The line break itself leaves no glyph, so
        // for "OOPS!" this is index 5, the T.
        EXPECT_FLOAT_EQ(block.glyphs[block.lineGlyphEnds[0]].penX, test.secondStart);
        EXPECT_FLOAT_EQ(block.glyphs.front().baselineY, static_cast<float>(face->Ascent()));
        EXPECT_FLOAT_EQ(block.glyphs.back().baselineY, static_cast<float>(face->Ascent() + face->LineSkip()));
    }
}

TEST_F(TextLayoutTest, KerningPullsPairsTogetherAndMissingCharactersShowAsQuestionMarks) {
    // The font must kern this pair at all, or the narrower width tested next would prove nothing.
    EXPECT_LT(face->Kerning(U'A', U'V'), 0);
    EXPECT_LT(Width("AV"), static_cast<float>(face->Advance(U'A') + face->Advance(U'V')));
    // The literal is split because a hex escape takes every hex digit after it, and b is one. The
    // four bytes are a single character, hence three glyphs in all.
    const TextBlock block =
        Lay("a\xF0\x9F\x8E\xAE"
            "b");  // a game controller emoji, which the font lacks
    ASSERT_EQ(block.glyphs.size(), 3u);
    EXPECT_EQ(block.glyphs[1].character, U'?');
}

TEST_F(TextLayoutTest, TagColoursFollowTheirCharactersAcrossLines) {
    const TextBlock block =
        LayoutText(ParseColorTags("GET <#F400FF>5 GEMS</color>\nand go", WHITE), *face, {});
    // Colours are compared exactly, so the channel is computed as 244 / 255 in float. Six hex
    // digits carry no alpha, and it stays at 1.
    const Rgba magenta{0xF4 / 255.0f, 0.0f, 1.0f, 1.0f};
    std::u32string coloured;
    for (const PlacedGlyph& glyph : block.glyphs) {
        if (glyph.color == magenta) {
            coloured += glyph.character;
        }
    }
    EXPECT_EQ(coloured, U"5 GEMS");
}

TEST(Utf8Test, MalformedBytesReadAsReplacementCharacters) {
    // A bad byte costs one replacement character and decoding goes on at the next byte, so the b
    // after \xFF survives. The surrogate's three bytes are each replaced on their own.
    const struct {
        const char* bytes;
        std::u32string text;
    } cases[] = {
        {"Caf\xC3\xA9", U"Caf\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"a\xFF"
         "b",
         U"a\uFFFD"
         "b"},
        {"\xC3", U"\uFFFD"},                      // cut short
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a lone surrogate
    };
    for (const auto& test : cases) {
        EXPECT_EQ(DecodeUtf8(test.bytes), test.text) << test.bytes;
    }
}

}  // namespace
}  // namespace tw
