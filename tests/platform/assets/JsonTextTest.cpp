#include "platform/assets/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

std::string Nested(std::size_t depth, const std::string& inner = "true") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// A text nested deeper than any data file is refused before parsing, where the copy or print of the
// value would otherwise recurse until the stack ran out; brackets inside strings do not count.
TEST(JsonTextTest, NestingIsRefusedPastItsLimitAndNotFooledByStrings) {
    struct Case {
        const char* what;
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {"512 deep", Nested(512), true},
        {"513 deep", Nested(513), false},
        {"100000 deep", Nested(100000), false},
        {"brackets in a string", "{\"a\": \"" + std::string(2000, '[') + "\"}", true},
        {"an escaped quote keeps the string open", "[\"\\\"" + std::string(2000, '{') + "\"]", true},
        {"deep after a string with a backslash", "[\"\\\\\", " + Nested(600) + "]", false},
    };
    for (const Case& c : cases) {
        JsonTextError error;
        const auto json = ParseJsonText(c.text, error);
        EXPECT_EQ(json.has_value(), c.parses) << c.what << ": " << error.reason;
        if (!c.parses) {
            EXPECT_NE(error.reason.find("deep"), std::string::npos) << c.what;
            EXPECT_EQ(error.line, 1u) << c.what;
        }
    }
}

}  // namespace
}  // namespace tw
