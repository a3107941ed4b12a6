/*
 * Parses two command lines, one without the debug drawing flag and one with it, and checks that
 * the flag neither defaults to on nor disturbs the screenshot option beside it.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(DebugDrawFlagTest, TheOverlayIsOffUnlessTheCommandLineAsksForIt) {
    const ParsedCommandLine plain = ParseCommandLine({"--frames", "3"}, THRONGWAY_TEST_DATA_DIR);
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->debugDraw);
    const ParsedCommandLine asked = ParseCommandLine(
        {"--debug-draw", "--screenshot", "overlay.png", "--frames", "3"}, THRONGWAY_TEST_DATA_DIR);
    ASSERT_TRUE(asked.options) << asked.message;
    EXPECT_TRUE(asked.options->debugDraw);
    EXPECT_EQ(asked.options->screenshot, "overlay.png");
}

}  // namespace
}  // namespace tw
