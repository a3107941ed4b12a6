/*
 * Checks how a label's text with colour tags is cut into runs that each carry one colour. One
 * table of texts and expected runs feeds two tests: the first compares every run's text and
 * colour, the second joins the runs and compares the words with what the log's tag stripper
 * leaves. A row added to the table is therefore held against both functions. The table is parsed
 * with opaque white as the label's colour, so a third test covers a label that is half
 * transparent.
 */
#include "platform/text/ColorTags.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

const Rgba WHITE{1.0f, 1.0f, 1.0f, 1.0f};
// Each channel is the tag's hex byte over 255: FFF700 gives a green of 247 / 255, about 0.969.
const Rgba YELLOW{1.0f, 0xF7 / 255.0f, 0.0f, 1.0f};
const Rgba MAGENTA{0xF4 / 255.0f, 0.0f, 1.0f, 1.0f};
const Rgba RED{1.0f, 0.0f, 0.0f, 1.0f};
const Rgba GREEN{0.0f, 1.0f, 0.0f, 1.0f};

struct TagCase {
    const char* what;
    const char* text;
    // The runs in reading order. Neighbouring text of one colour is a single run, so a dropped tag
    // must not split it: "OOPS!</color> again" gives one run, "OOPS! again".
    std::vector<ColoredRun> runs;
};

const std::vector<TagCase>& Cases() {
    static const std::vector<TagCase> cases = {
        {"plain text keeps the label's colour", "Try again!", {{"Try again!", WHITE}}},
        {"the level-start message",
         "<#FFF700>LEVEL 1</color>\n\nTap the button to start!",
         {{"LEVEL 1", YELLOW}, {"\n\nTap the button to start!", WHITE}}},
        {"two tagged words",
         "Swipe <#FFF700>LEFT</color> and <#FFF700>RIGHT</color> to move",
         {{"Swipe ", WHITE}, {"LEFT", YELLOW}, {" and ", WHITE}, {"RIGHT", YELLOW}, {" to move", WHITE}}},
        {"nested tags return to the enclosing colour",
         "<#FF0000>a<#00FF00>b</color>c</color>d",
         {{"a", RED}, {"b", GREEN}, {"c", RED}, {"d", WHITE}}},
        {"a colour left open runs to the end", "GET <#F400FF>5 GEMS", {{"GET ", WHITE}, {"5 GEMS", MAGENTA}}},
        {"a closing tag with nothing open is dropped", "OOPS!</color> again", {{"OOPS! again", WHITE}}},
        {"letter case does not matter", "<#f400ff>x</COLOR>y", {{"x", MAGENTA}, {"y", WHITE}}},
        {"short hex and named colours",
         "<#F00>r</color><color=lime>g</color><color=\"#FF0000\">q</color>",
         {{"r", RED}, {"g", GREEN}, {"q", RED}}},
        {"a tag's alpha", "<#FF000080>half</color>", {{"half", Rgba{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}}}},
        {"bad digits are text", "<#GG0000>x</color>", {{"<#GG0000>x", WHITE}}},
        {"a tag never closed by '>' is text", "a <#FF0000 b", {{"a <#FF0000 b", WHITE}}},
        {"other brackets are text", "I <3 <b>you</b>", {{"I <3 <b>you</b>", WHITE}}},
        {"five hex digits are text", "<#12345>x", {{"<#12345>x", WHITE}}},
        {"an empty text has no runs", "", {}},
        {"tags alone leave no empty runs", "<#FF0000></color>", {}},
    };
    return cases;
}

TEST(ColorTagsTest, TextsSplitIntoRunsOfOneColourAsAReaderSeesThem) {
    for (const TagCase& test : Cases()) {
        const std::vector<ColoredRun> runs = ParseColorTags(test.text, WHITE);
        // The count must match before the loop indexes both lists with the same i.
        ASSERT_EQ(runs.size(), test.runs.size()) << test.what;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, test.runs[i].text) << test.what << ", run " << i;
            const Rgba& got = runs[i].color;
            const Rgba& want = test.runs[i].color;
            EXPECT_NEAR(got.r, want.r, 1e-6f) << test.what << ", run " << i;
            EXPECT_NEAR(got.g, want.g, 1e-6f) << test.what << ", run " << i;
            EXPECT_NEAR(got.b, want.b, 1e-6f) << test.what << ", run " << i;
            EXPECT_NEAR(got.a, want.a, 1e-6f) << test.what << ", run " << i;
        }
    }
}

TEST(ColorTagsTest, TheScreenShowsTheSameWordsAsTheConsoleAndThePlainText) {
    for (const TagCase& test : Cases()) {
        std::string shown;
        for (const ColoredRun& run : ParseColorTags(test.text, WHITE)) {
            shown += run.text;
        }
        // Text that only looks like a tag must survive in both: "<#12345>x" has to come out whole
        // from the runs and from the stripper.
        EXPECT_EQ(shown, Log::StripColorTags(test.text)) << test.what;
    }
}

TEST(ColorTagsTest, TagColoursTakeTheLabelsAlphaSoAFadingLabelFadesItsColouredWords) {
    const Rgba faded{1.0f, 1.0f, 1.0f, 0.5f};
    const std::vector<ColoredRun> runs = ParseColorTags("a<#FF0000>b<#00FF0080>c", faded);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f);
    // A tag's own alpha multiplies the label's instead of replacing it: 80 in hex is 128, so the
    // result is 0.5 × 128 / 255, about 0.251. The run before it has no alpha digits and keeps the
    // label's 0.5.
    EXPECT_NEAR(runs[2].color.a, 0.5f * 128.0f / 255.0f, 1e-6f);
}

}  // namespace
}  // namespace tw
