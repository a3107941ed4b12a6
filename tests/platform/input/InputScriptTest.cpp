/*
 * Checks the JSON-lines input scripts from text to played frames. The loading tests read whole
 * files and single bad lines, and compare the entries, the error positions and the messages. The
 * writing tests send entries through FormatLine and back through Parse, so the two have to agree
 * on the fields tested. The playing tests hand a loaded script to a ScriptedInputSource, which
 * feeds an Input frame by frame as a game loop would.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tw {
namespace {

// Uses append paths that begin with a slash, so the value needs no trailing one.
const std::string DATA_DIR = THRONGWAY_TEST_DATA_DIR;

using Kind = InputScriptEntry::Kind;

// Schedules by frame alone: time and the fields that other kinds use keep their defaults. The
// tests compare entries whole with ==, so the loader has to leave those fields alike.
InputScriptEntry AtFrame(std::uint64_t frame, Kind kind) {
    InputScriptEntry entry;
    entry.frame = frame;
    entry.kind = kind;
    return entry;
}

// Button 0 is the default because FormatLine leaves it out of the line, and a line without
// "button" has to read back as 0.
InputScriptEntry Pointer(std::uint64_t frame, Kind kind, float x, float y, int button = 0) {
    InputScriptEntry entry = AtFrame(frame, kind);
    entry.position = {x, y};
    entry.pointerButton = button;
    return entry;
}

/* LOADING */

TEST(InputScriptLoadTest, ReadsEveryKindOfEntryAndSkipsCommentsAndBlankLines) {
    const InputScriptLoad load = InputScript::Load(DATA_DIR + "/input/session.jsonl");
    ASSERT_TRUE(load.Ok()) << load.Describe();
    const std::vector<InputScriptEntry>& entries = load.script.Entries();
    // The checks below pick entries by index, so a line added to or moved in session.jsonl shifts
    // them. Stopping here on a wrong count also keeps the indexing within bounds.
    ASSERT_EQ(entries.size(), 16u);

    InputScriptEntry tap = AtFrame(0, Kind::Tap);
    tap.name = "StartButton";
    EXPECT_EQ(entries[0], tap);
    EXPECT_EQ(entries[1], Pointer(3, Kind::PointerDown, 270.0f, 800.0f));
    EXPECT_EQ(entries[4], Pointer(6, Kind::PointerMove, 130.5f, 698.0f));
    EXPECT_EQ(entries[12], Pointer(13, Kind::PointerDown, 5.0f, 6.0f, 1));

    // Scheduled by time, so it is built without AtFrame and its frame field stays as constructed.
    InputScriptEntry shift;
    shift.time = 0.2;
    shift.kind = Kind::Key;
    shift.key = Key::LeftShift;
    shift.down = true;
    EXPECT_EQ(entries[7], shift);

    InputScriptEntry mouseX = AtFrame(11, Kind::Axis);
    mouseX.name = "Mouse X";
    // 0.1 has no exact binary form, so the value matches only if the loader narrows the parsed
    // number to the same nearest float.
    mouseX.value = -0.1f;
    EXPECT_EQ(entries[9], mouseX);

    InputScriptEntry jump = AtFrame(12, Kind::Button);
    jump.name = "Jump";
    jump.down = true;
    EXPECT_EQ(entries[10], jump);
}

TEST(InputScriptLoadTest, TakesWindowsLineEndsAndAByteOrderMark) {
    // The bytes EF BB BF are the UTF-8 byte order mark and must not count as part of the first
    // entry. The third line holds just a carriage return and has to pass as blank, and the last
    // line has no line end but must still be read.
    const InputScriptLoad load = InputScript::Parse(
        "\xEF\xBB\xBF{\"frame\": 1, \"tap\": \"A\"}\r\n# note\r\n\r\n{\"frame\": 2, \"tap\": \"B\"}",
        "crlf.jsonl");
    ASSERT_TRUE(load.Ok()) << load.Describe();
    ASSERT_EQ(load.script.Entries().size(), 2u);
    EXPECT_EQ(load.script.Entries()[1].name, "B");
}

struct BadLine {
    // Stands alone on its line, so it must hold no line break: that would shift the line number
    // and the count of errors.
    std::string line;
    std::string expected;  // part of the message
};

TEST(InputScriptLoadTest, ABadLineIsReportedWithItsFileLineAndWhatWasExpected) {
    // In the overflow case the number 1e999 takes up columns 45 to 49, so column 49 is its last
    // character. The value -3.4028236e38 fits a double with ease but lies just past the largest
    // float, about 3.4028235e38, so it is refused by the range check and not by the parser.
    const BadLine cases[] = {
        {R"({"frame": 1, "tap": "A")", "not valid JSON"},
        // Numbers beyond a double are refused by the parser itself, as an error rather than a throw.
        {R"({"frame": 1, "axis": "Horizontal", "value": 1e999})",
         "not valid JSON (column 49: number overflow parsing '1e999')"},
        {R"({"frame": 1e999, "tap": "A"})", "number overflow"},
        {"{\"frame\": 1, \"tap\": \"\xff\xfe\"}", "not valid JSON"},
        {R"([1, 2])", "expected a JSON object"},
        {R"("tap")", "expected a JSON object"},
        {R"({"tap": "A"})", "exactly one of \"frame\""},
        {R"({"frame": 1, "time": 2, "tap": "A"})", "exactly one of \"frame\""},
        {R"({"frame": -1, "tap": "A"})", "whole frame number"},
        {R"({"frame": 1.5, "tap": "A"})", "whole frame number"},
        {R"({"frame": "1", "tap": "A"})", "whole frame number"},
        {R"({"time": -0.5, "tap": "A"})", "\"time\" to be seconds"},
        {R"({"time": true, "tap": "A"})", "\"time\" to be seconds"},
        {R"({"frame": 1})", "exactly one of \"pointer\", \"key\", \"axis\", \"button\" and \"tap\""},
        {R"({"frame": 1, "key": "A", "tap": "B", "down": true})", "(found \"key\" and \"tap\")"},
        {R"({"frame": 1, "tap": "A", "colour": "red"})", "unknown field \"colour\" in \"tap\" entry"},
        {R"({"frame": 1, "pointer": "press", "x": 1, "y": 2})",
         "\"pointer\" to be \"down\", \"move\" or \"up\""},
        {R"({"frame": 1, "pointer": 0, "x": 1, "y": 2})", "\"pointer\" to be \"down\", \"move\" or \"up\""},
        {R"({"frame": 1, "pointer": "down", "y": 2})", "\"x\" to be a number"},
        {R"({"frame": 1, "pointer": "down", "x": "1", "y": 2})", "\"x\" to be a number"},
        {R"({"frame": 1, "pointer": "up", "x": 1, "y": 1e300})", "\"y\" to be a number within the range"},
        {R"({"frame": 1, "axis": "Vertical", "value": -3.4028236e38})",
         "\"value\" to be a number within the range"},
        {R"({"frame": 1, "pointer": "down", "x": 1, "y": 2, "button": 3})",
         "pointer button: 0 (primary), 1 or 2"},
        {R"({"frame": 1, "pointer": "down", "x": 1, "y": 2, "button": "Jump"})", "pointer button"},
        {R"({"frame": 1, "pointer": "move", "x": 1, "y": 2, "button": 0})", "unknown field \"button\""},
        {R"({"frame": 1, "pointer": "down", "x": 1, "y": 2, "down": true})", "unknown field \"down\""},
        {R"({"frame": 1, "key": "Shift", "down": true})",
         "key name such as \"A\", \"Digit1\", \"Space\" or \"LeftShift\", not \"Shift\""},
        {R"({"frame": 1, "key": 4, "down": true})", "key name"},
        {R"({"frame": 1, "key": "A"})", "\"down\" to be true or false"},
        {R"({"frame": 1, "key": "A", "down": 1})", "\"down\" to be true or false"},
        {R"({"frame": 1, "axis": "Horizontal"})", "\"value\" to be a number"},
        {R"({"frame": 1, "axis": "", "value": 1})", "\"axis\" to be a name"},
        {R"({"frame": 1, "axis": "Horizontal", "value": 1, "down": true})", "unknown field \"down\""},
        {R"({"frame": 1, "button": 7, "down": true})", "\"button\" to be a name"},
        {R"({"frame": 1, "button": "Jump", "value": 1})", "unknown field \"value\""},
        {R"({"frame": 1, "tap": ""})", "\"tap\" to be a name"},
    };
    for (const BadLine& bad : cases) {
        const InputScriptLoad load =
            InputScript::Parse("{\"frame\": 1, \"tap\": \"A\"}\n" + bad.line, "bad.jsonl");
        // One bad line gives one error and no follow-up errors. The checks below read errors[0],
        // so the test has to stop if there is none.
        ASSERT_EQ(load.errors.size(), 1u) << bad.line;
        EXPECT_EQ(load.errors[0].file, "bad.jsonl");
        EXPECT_EQ(load.errors[0].line, 2u) << bad.line;
        EXPECT_NE(load.errors[0].message.find(bad.expected), std::string::npos)
            << bad.line << "\n  gave: " << load.errors[0].message << "\n  wanted: " << bad.expected;
        EXPECT_TRUE(load.script.Entries().empty()) << "a file with a bad line loads nothing";
    }
}

// The fixed seed gives the same text on every run with the same standard library, so a failure can
// be repeated.
TEST(InputScriptLoadTest, AnyTextEitherLoadsOrIsReportedWithoutThrowing) {
    // Random bytes rich in the characters of numbers and JSON, with long digit runs, in lines.
    std::mt19937 random(5);
    // The 33 characters include one line break, so a line is about 32 characters long on average
    // and the text has some 60 000 of them. The byte FF never occurs in valid UTF-8.
    const std::string alphabet = "0123456789eE+-.{}[]\":, tapframe\n\xff";
    // The distribution includes both of its ends, hence size() - 1.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (int i = 0; i < 2'000'000; ++i) {
        text += alphabet[pick(random)];
    }
    // A frame of 400 nines with a five-digit exponent is far beyond both a double and a 64-bit
    // integer. The leading line break ends whatever the random text left unfinished, so this entry
    // stands on a line of its own.
    text += "\n{\"frame\": " + std::string(400, '9') + "e99999, \"tap\": \"A\"}\n";
    InputScriptLoad load;
    ASSERT_NO_THROW(load = InputScript::Parse(text, "junk.jsonl"));
    ASSERT_FALSE(load.Ok());
    EXPECT_EQ(load.errors.back().file, "junk.jsonl");
    EXPECT_GT(load.errors.back().line, 1u);
}

TEST(InputScriptLoadTest, EveryBadLineOfAFileIsReported) {
    const std::string path = DATA_DIR + "/input/bad_lines.jsonl";
    const InputScriptLoad load = InputScript::Load(path);
    ASSERT_EQ(load.errors.size(), 2u) << load.Describe();
    EXPECT_TRUE(load.script.Entries().empty());
    EXPECT_EQ(load.errors[0].Describe().rfind(path + ":3: ", 0), 0u) << load.errors[0].Describe();
    EXPECT_EQ(load.errors[1].Describe().rfind(path + ":5: unknown field \"speed\"", 0), 0u)
        << load.errors[1].Describe();
    // The errors come in file order, each followed by a line break, the last one included.
    EXPECT_EQ(load.Describe(), load.errors[0].Describe() + "\n" + load.errors[1].Describe() + "\n");
}

TEST(InputScriptLoadTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {DATA_DIR + "/input/no_such_file.jsonl", "no such file"},
        {DATA_DIR + "/input", "expected an input file, found a folder"},
    };
    // The description has no line number here, because the failure concerns the file as a whole. A
    // folder needs its own case: on Linux opening one for reading can succeed, and only the read
    // then fails.
    for (const auto& unreadable : cases) {
        const InputScriptLoad load = InputScript::Load(unreadable.path);
        ASSERT_EQ(load.errors.size(), 1u);
        EXPECT_EQ(load.errors[0].Describe(), unreadable.path + ": " + unreadable.message);
    }
}

/* WRITING */

TEST(InputScriptFormatTest, EveryEntryReadsBackExactly) {
    InputScriptEntry shift;
    shift.time = 1.5;
    shift.kind = Kind::Key;
    shift.key = Key::LeftShift;
    shift.down = true;
    InputScriptEntry scroll = AtFrame(7, Kind::Axis);
    scroll.name = "Mouse ScrollWheel";
    scroll.value = 0.1f;
    InputScriptEntry tiny = AtFrame(8, Kind::Axis);
    // Quote, backslash and tab all have to be escaped in a JSON string; written raw, they would
    // end the name early or make the line invalid.
    tiny.name = "odd \"name\" \\ \t";
    tiny.value = -1.17549435e-38f;
    InputScriptEntry huge = AtFrame(9, Kind::Axis);
    huge.name = "Vertical";
    // The largest float itself must pass the range check that refuses slightly bigger numbers.
    huge.value = std::numeric_limits<float>::max();
    // 2^64 - 1 is far above 2^53, up to which a double holds every whole number. A frame number
    // sent through a double would come back changed.
    InputScriptEntry release = AtFrame(std::numeric_limits<std::uint64_t>::max(), Kind::Button);
    release.name = "Jump";
    InputScriptEntry tap;
    tap.time = 0.1;
    tap.kind = Kind::Tap;
    tap.name = "StartButton";

    // The values need enough digits in the text to come back bit for bit. With six digits, for
    // example, 16777215 would be written as 16777200.
    const InputScriptEntry entries[] = {
        Pointer(30, Kind::PointerDown, 270.0f, 800.0f),
        Pointer(31, Kind::PointerMove, 0.3f, 1e-7f),
        Pointer(32, Kind::PointerUp, -5.25f, 16777215.0f, 2),
        shift,
        scroll,
        tiny,
        huge,
        release,
        tap,
    };
    std::string file;
    for (const InputScriptEntry& entry : entries) {
        file += InputScript::FormatLine(entry) + "\n";
    }
    // All lines are parsed as one file, so a name that broke its line would upset the count below
    // as well.
    const InputScriptLoad load = InputScript::Parse(file, "formatted.jsonl");
    ASSERT_TRUE(load.Ok()) << load.Describe() << file;
    ASSERT_EQ(load.script.Entries().size(), std::size(entries));
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        EXPECT_EQ(load.script.Entries()[i], entries[i]) << InputScript::FormatLine(entries[i]);
    }
}

// Whole floats are written without a decimal point, 270 and not 270.0. The button appears only
// when it is not the primary one: 1 is written, 0 is left out.
TEST(InputScriptFormatTest, LinesReadAsAPersonWouldWriteThem) {
    InputScriptEntry jump = AtFrame(41, Kind::Button);
    jump.name = "Jump";
    jump.down = true;
    EXPECT_EQ(InputScript::FormatLine(Pointer(30, Kind::PointerDown, 270.0f, 800.0f)),
              R"({"frame": 30, "pointer": "down", "x": 270, "y": 800})");
    EXPECT_EQ(InputScript::FormatLine(Pointer(30, Kind::PointerUp, 0.5f, 8.0f, 1)),
              R"({"frame": 30, "pointer": "up", "x": 0.5, "y": 8, "button": 1})");
    EXPECT_EQ(InputScript::FormatLine(jump), R"({"frame": 41, "button": "Jump", "down": true})");
}

/* PLAYING */

TEST(ScriptedInputSourceTest, EachEntryIsAppliedOnceWhenItFallsDue) {
    // Key A at frame 5 is listed before key B at frame 3, so an entry must wait for its own moment
    // and not for the lines above it. The text also starts with an empty line and indents its
    // entries, which the loader has to accept.
    const InputScriptLoad load = InputScript::Parse(R"(
        {"frame": 5, "key": "A", "down": true}
        {"frame": 3, "key": "B", "down": true}
        {"time": 0.06, "key": "C", "down": true}
        {"frame": 0, "axis": "Horizontal", "value": 0.5}
        {"frame": 4, "axis": "Horizontal", "value": 1}
        {"frame": 4, "axis": "Horizontal", "value": -1}
    )",
                                                    "timed.jsonl");
    ASSERT_TRUE(load.Ok()) << load.Describe();
    ScriptedInputSource source(load.script);
    Input input;
    double gameTime = 0.0;
    // As a float this is about 0.01999999955, so three frames add up to about 0.0599999987. Key C,
    // due at 0.06, is still expected in frame 3, which takes a small tolerance when times are
    // compared; a strict comparison would play it in frame 4.
    const float dt = 0.02f;
    // Frames start at 1, so the axis entry for frame 0 is already overdue at the first Apply. It
    // must be played then and not dropped, which gives 0.5 in frame 1.
    for (std::uint64_t frame = 1; frame <= 6; ++frame) {
        gameTime += dt;  // as the clock adds float frame times: 0.06 is a hair short by frame 3
        // Apply feeds the entries that are due and BeginFrame makes them readable. In the opposite
        // order each key would show its edge one frame late.
        source.Apply(frame, gameTime, input);
        input.BeginFrame();
        EXPECT_EQ(input.GetKeyDown(Key::A), frame == 5) << "frame " << frame;
        EXPECT_EQ(input.GetKeyDown(Key::B), frame == 3) << "frame " << frame;
        EXPECT_EQ(input.GetKeyDown(Key::C), frame == 3) << "frame " << frame;
        // The axis is overwritten after every frame; only entries falling due set it again, the later last.
        EXPECT_EQ(input.GetAxis("Horizontal"), frame == 1   ? 0.5f
                                               : frame == 4 ? -1.0f
                                                            : 9.0f)
            << "frame " << frame;
        // The last entry is due in frame 5, and the source counts as finished as soon as that one
        // has been applied.
        EXPECT_EQ(source.Finished(), frame >= 5);
        // No entry uses 9, so reading it in the next frame proves that no old entry was applied
        // again.
        input.SetAxis("Horizontal", 9.0f);
    }
}

TEST(ScriptedInputSourceTest, ATapBetweenTwoFramesIsPlayedOverTwoFrames) {
    const InputScriptLoad load = InputScript::Parse(R"(
        {"frame": 2, "pointer": "down", "x": 270, "y": 800}
        {"frame": 2, "pointer": "up", "x": 270, "y": 800}
        {"frame": 2, "tap": "StartButton"}
    )",
                                                    "tap.jsonl");
    ASSERT_TRUE(load.Ok()) << load.Describe();
    ScriptedInputSource source(load.script);
    Input input;
    std::vector<std::string> seen;
    for (std::uint64_t frame = 1; frame <= 4; ++frame) {
        source.Apply(frame, 0.0, input);
        input.BeginFrame();
        // Each frame becomes a short text such as "2 down tap", so one comparison covers the
        // edges, the taps and their frames. Taking the taps also removes them, so a frame asks
        // only once.
        seen.push_back(std::to_string(frame) + (input.GetPointerDown(0) ? " down" : "") +
                       (input.GetPointerUp(0) ? " up" : "") + (input.TakeButtonTaps().empty() ? "" : " tap"));
    }
    // Press and release both fall due in frame 2, but a button changes once per frame, so the
    // release shows in frame 3. The tap of StartButton does not wait with it, although its line
    // comes after the release.
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2 down tap", "3 up", "4"}));
    EXPECT_EQ(input.PointerPosition(), Vec2(270.0f, 800.0f));
}

}  // namespace
}  // namespace tw
